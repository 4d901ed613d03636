/*
 * Path and text helpers for the configuration file dialogs, and FilePreview, which drives the
 * dialog's description box. OpenConfigurationRequest or SaveConfigurationRequest builds a
 * FileDialogRequest, and FilePreview's later answers all follow its open flag. While opening, a
 * selection loads the stored description and only existing regular files are accepted. While
 * saving, typed text becomes the description and Choice adds the default extension. The
 * description converters move line breaks between CR LF and plain line feeds.
 */
#include "pages/file_preview.h"

#include <sys/stat.h>

#include <utility>

#include "file/configuration_file.h"
#include "res/messages.h"

namespace orvant {

namespace {

// Splits text at each "sep"; the part after the last separator is kept even when empty.
std::vector<std::string_view> SplitAt(std::string_view text, char sep) {
  // Example: "a|b|" gives "a", "b" and "". A text without sep comes back as its single part.
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (std::size_t end = text.find(sep); end != std::string_view::npos;
       end = text.find(sep, begin)) {
    parts.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  parts.push_back(text.substr(begin));
  return parts;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t begin = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, begin)) {
    out.append(text.substr(begin, at - begin));
    out.append(to);
    begin = at + from.size();
  }
  out.append(text.substr(begin));
  return out;
}

FileDialogRequest ConfigurationRequest(bool open, const std::string& initial_name) {
  FileDialogRequest request;
  request.open = open;
  request.default_extension = std::string(msg::kConfigurationFileExtension);
  request.initial_name = initial_name;
  request.filter = std::string(msg::kConfigurationFileFilter);
  return request;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilterEntry> entries;
  const std::vector<std::string_view> parts = SplitAt(filter, '|');
  // Parts are taken in label/patterns pairs. "Files|*.qmx||" splits into "Files", "*.qmx", "" and
  // "", so the first pair becomes an entry and the empty label at index 2 stops the loop.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) {
      break;  // "||" ends the filter
    }
    FileFilterEntry entry{std::string(parts[i]), {}};
    for (std::string_view pattern : SplitAt(parts[i + 1], ';')) {
      if (!pattern.empty()) {
        entry.patterns.emplace_back(pattern);
      }
    }
    // Empty patterns from ";;" or a trailing ";" are skipped, and an entry left with none is
    // dropped.
    if (!entry.patterns.empty()) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

InitialLocation SplitInitialName(const std::string& initial_name) {
  const std::size_t slash = initial_name.rfind('/');
  if (slash == std::string::npos) {
    return {"", initial_name};
  }
  // A slash at position 0 keeps "/" as the folder rather than an empty one. "dir/" gives folder
  // "dir" and an empty name.
  return {slash == 0 ? "/" : initial_name.substr(0, slash), initial_name.substr(slash + 1)};
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  const std::string name = FileNameOf(path);
  // Any dot in the file name counts as an extension, so ".hidden" stays unchanged. Dots in the
  // folder part are ignored: "/a.b/plant" with "qmx" becomes "/a.b/plant.qmx".
  if (extension.empty() || name.empty() || name.find('.') != std::string::npos) {
    return path;
  }
  return path + "." + std::string(extension);
}

std::string NearestExistingFolder(const std::string& folder) {
  std::string candidate = folder;
  while (!candidate.empty()) {
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return candidate;
    }
    if (candidate == "/") {
      break;
    }
    // Trailing slashes are dropped before cutting, so "/a/b/" climbs to "/a". Example: "/a/b/c"
    // tries "/a/b", then "/a", then "/", because a separator at 0 keeps the root.
    while (candidate.size() > 1 && candidate.back() == '/') {
      candidate.pop_back();
    }
    const std::size_t separator = candidate.find_last_of('/');
    if (separator == std::string::npos) {
      // A relative path runs out here. "proj/sub" tries "proj", then answers empty.
      break;
    }
    candidate.erase(separator == 0 ? 1 : separator);
  }
  return {};
}

bool RegularFileExists(const std::string& path) {
  struct stat info {};
  // The empty check comes first, so stat is never asked about an empty name. stat follows symbolic
  // links.
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileDialogRequest OpenConfigurationRequest(const std::string& initial_name) {
  return ConfigurationRequest(true, initial_name);
}

FileDialogRequest SaveConfigurationRequest(const std::string& initial_name,
                                           const std::string& description) {
  FileDialogRequest request = ConfigurationRequest(false, initial_name);
  request.description = description;
  return request;
}

std::string DescriptionToEditText(std::string_view description) {
  return ReplaceAll(description, "\r\n", "\n");
}

std::string DescriptionFromEditText(std::string_view text) {
  // CR LF pairs are first collapsed so they are not doubled: "a\r\nb\nc" becomes "a\nb\nc" and
  // then "a\r\nb\r\nc".
  return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

FilePreview::FilePreview(FileDialogRequest request)
    : request_(std::move(request)), description_(request_.open ? "" : request_.description) {}

void FilePreview::OnSelectionChanged(const std::string& path) {
  if (!request_.open) {
    return;
  }
  // A folder or missing path clears the box instead of keeping the previous file's description.
  description_ = RegularFileExists(path) ? ReadConfigurationDescription(path) : std::string();
}

void FilePreview::OnDescriptionEdited(const std::string& text) {
  if (!request_.open) {
    description_ = text;
  }
}

bool FilePreview::Acceptable(const std::string& path) const {
  return request_.open ? RegularFileExists(path) : !FileNameOf(path).empty();
}

FileChoice FilePreview::Choice(const std::string& path) const {
  if (request_.open) {
    return {path, {}};
  }
  return {WithDefaultExtension(path, request_.default_extension), description_};
}

}  // namespace orvant
