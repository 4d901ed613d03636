#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvant {

// The terminal dialog's help context: the help number of the terminal dialog.
constexpr unsigned kTerminalHelpContext = 0x20000 + 109;

// The documents that the wizard's own help window shows when no help file lies beside the
// program: the user guide (Markdown) and the licence (plain text).
enum class HelpDocument { kUserGuide, kLicence };

// A place to show: a document and the anchor of one of its headings ("" is the document's
// start).
struct HelpTopic {
  HelpDocument document = HelpDocument::kUserGuide;
  std::string anchor;
  bool operator==(const HelpTopic&) const = default;
};

// Anchors of the user guide's sections that help requests lead to.
inline constexpr std::string_view kGuideTerminalAnchor = "the-terminal";

// Where a help request leads in the wizard's own documents: the help index (the open page's
// "Run On-line Modem Documentation") to the guide's start with its contents, the licence context
// to the licence, the terminal's context to the guide's terminal section, and any other
// context to the guide's start.
HelpTopic HelpTopicFor(unsigned help_command, unsigned data);

// The anchor of a Markdown heading, as repository web views make it: the heading's text in lower
// case, with every character dropped that is neither a letter, a digit, a blank, "-" nor "_",
// and blanks turned into "-". Bytes of UTF-8 sequences count as letters and stay.
std::string HeadingAnchor(std::string_view heading_text);

// Hands out the anchors of a document's headings in document order: a heading whose anchor was
// handed out before gets "-1", "-2" ... appended, so every anchor names one heading.
class HeadingAnchorNamer {
 public:
  std::string Next(std::string_view heading_text);

 private:
  std::set<std::string> used_;
};

// The anchors of every heading ("#" to "######" at a line's start) of a Markdown text, in order;
// lines inside fenced code blocks ("```" or "~~~") are not headings.
std::vector<std::string> MarkdownHeadingAnchors(std::string_view markdown);

}  // namespace orvant
