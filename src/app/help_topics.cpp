#include "app/help_topics.h"

#include "app/help.h"

namespace orvant {
namespace {

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char ToLowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Removes up to three leading blanks; false when the line is indented by four or more (a code
// line, neither a heading nor a fence).
bool StripIndent(std::string_view& line) {
  std::size_t blanks = 0;
  while (blanks < line.size() && line[blanks] == ' ') {
    ++blanks;
  }
  if (blanks > 3) {
    return false;
  }
  line.remove_prefix(blanks);
  return true;
}

// The fence marker ("```" or "~~~", or longer) that opens or closes a fenced code block, or "".
std::string_view FenceMarker(std::string_view line) {
  if (!StripIndent(line) || line.size() < 3 || (line[0] != '`' && line[0] != '~')) {
    return {};
  }
  std::size_t length = 0;
  while (length < line.size() && line[length] == line[0]) {
    ++length;
  }
  return length >= 3 ? line.substr(0, length) : std::string_view();
}

// Whether line closes the fenced code block opened by open_fence: a run of the same character,
// at least as long, and nothing after it.
bool ClosesFence(std::string_view line, std::string_view open_fence) {
  const std::string_view fence = FenceMarker(line);
  if (fence.empty() || fence[0] != open_fence[0] || fence.size() < open_fence.size()) {
    return false;
  }
  return TrimBlanks(line).find_first_not_of(fence[0]) == std::string_view::npos;
}

// The text of an ATX heading line ("## Title ##" gives "Title"); false when the line is none.
bool HeadingText(std::string_view line, std::string_view& text) {
  if (!StripIndent(line)) {
    return false;
  }
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') {
    ++level;
  }
  if (level == 0 || level > 6) {
    return false;
  }
  line.remove_prefix(level);
  if (!line.empty() && line.front() != ' ' && line.front() != '\t' && line.front() != '\r') {
    return false;
  }
  line = TrimBlanks(line);
  // An optional closing run of "#" after a blank.
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == '#') {
    --end;
  }
  if (end == 0 || line[end - 1] == ' ' || line[end - 1] == '\t') {
    line = TrimBlanks(line.substr(0, end));
  }
  text = line;
  return true;
}

}  // namespace

HelpTopic HelpTopicFor(unsigned help_command, unsigned data) {
  if (help_command == kHelpCommandContext && data == kSoftwareLicenceHelpContext) {
    return HelpTopic{HelpDocument::kLicence, ""};
  }
  if (help_command == kHelpCommandContext && data == kTerminalHelpContext) {
    return HelpTopic{HelpDocument::kUserGuide, std::string(kGuideTerminalAnchor)};
  }
  return HelpTopic{HelpDocument::kUserGuide, ""};
}

std::string HeadingAnchor(std::string_view heading_text) {
  std::string anchor;
  for (const char character : heading_text) {
    const auto c = static_cast<unsigned char>(character);
    if (IsAsciiAlphanumeric(c) || c >= 0x80 || c == '-' || c == '_') {
      anchor += ToLowerAscii(c);
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::string HeadingAnchorNamer::Next(std::string_view heading_text) {
  const std::string base = HeadingAnchor(heading_text);
  std::string anchor = base;
  for (int suffix = 1; used_.count(anchor) != 0; ++suffix) {
    anchor = base + "-" + std::to_string(suffix);
  }
  used_.insert(anchor);
  return anchor;
}

std::vector<std::string> MarkdownHeadingAnchors(std::string_view markdown) {
  std::vector<std::string> anchors;
  HeadingAnchorNamer namer;
  std::string open_fence;
  while (!markdown.empty()) {
    const std::size_t end = markdown.find('\n');
    const std::string_view line = markdown.substr(0, end);
    markdown.remove_prefix(end == std::string_view::npos ? markdown.size() : end + 1);

    const std::string_view fence = FenceMarker(line);
    if (!open_fence.empty()) {
      if (ClosesFence(line, open_fence)) {
        open_fence.clear();
      }
      continue;
    }
    if (!fence.empty()) {
      open_fence = std::string(fence);
      continue;
    }
    std::string_view text;
    if (HeadingText(line, text)) {
      anchors.push_back(namer.Next(text));
    }
  }
  return anchors;
}

}  // namespace orvant
