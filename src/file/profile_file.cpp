#include "file/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace orvant {
namespace {

// A UTF-8 byte order mark that some editors put before the first section header.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Names and values passed in for writing: a line break would split the line and turn the rest
// into lines of their own (a stray key or section), so only the text before it is kept.
std::string_view CleanForWrite(std::string_view text) {
  return Trim(text.substr(0, text.find_first_of("\r\n")));
}

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One pair of matching quotes around a value is not part of it.
std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The leading decimal integer of text, with an optional sign, clamped to the int range.
int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min(kLimit, magnitude * 10 + (text[i] - '0'));
  }
  if (negative) {
    return static_cast<int>(-magnitude);
  }
  return static_cast<int>(std::min<long long>(magnitude, INT_MAX));
}

bool NamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

// Where a view into text stands in it.
std::size_t OffsetIn(const std::string& text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

enum class LineKind { kOther, kSection, kKey };

struct LineInfo {
  LineKind kind = LineKind::kOther;
  std::string_view name;
  std::string_view value;
};

// What a line is: a section header "[name]", a key line "name=value", or anything else
// (blank lines, ";" comments, unknown text), which is kept but never matched.
LineInfo ClassifyLine(std::string_view line) {
  const std::string_view body = Trim(line);
  LineInfo info;
  if (body.empty() || body.front() == ';') {
    return info;
  }
  if (body.front() == '[') {
    const std::size_t close = body.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      info.kind = LineKind::kSection;
      info.name = Trim(body.substr(1, close - 1));
      return info;
    }
  }
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) {
    return info;
  }
  info.kind = LineKind::kKey;
  info.name = Trim(body.substr(0, equals));
  info.value = Trim(body.substr(equals + 1));
  return info;
}

// The line of text that starts at begin and ends at the '\n' at end; the first line drops a
// byte order mark so that the header after it is still found.
std::string_view LineAt(const std::string& text, std::size_t begin, std::size_t end) {
  std::string_view line(text.data() + begin, end - begin);
  if (begin == 0 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  return line;
}

SaveResult Failure(int error) {
  return SaveResult{false, std::generic_category().message(error)};
}

// What a save writes onto: the file itself, or the file a symbolic link leads to; whether that
// file exists already (and its state when it does); or why nothing may be written there.
struct SaveTarget {
  std::string path;
  bool exists = false;
  struct stat old {};
  std::string problem;  // non-empty: the save is refused, this says why
};

}  // namespace

std::string NotARegularFile(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISFIFO(mode)                 ? "a named pipe"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "something else";
  return std::string("It is ") + kind + ", not a regular file; it was left as it is";
}

namespace {

// Root writes into any file, but a file without any write permission is read-only to everyone
// (as the read-only attribute is on Windows); others need the permission itself.
std::optional<std::string> OverwriteProblem(const std::string& path, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return std::string("The file is read-only");
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::generic_category().message(errno);
  }
  return std::nullopt;
}

bool InMyGroups(gid_t group) {
  if (group == getegid()) {
    return true;
  }
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) !=
         groups.begin() + std::max(count, 0);
}

// The new file must belong to the old one's owner and group: only root can give a file away,
// and others can give it only a group of their own.
bool CanKeepOwner(const struct stat& info) {
  return geteuid() == 0 || (info.st_uid == geteuid() && InMyGroups(info.st_gid));
}

SaveTarget FindSaveTarget(const std::string& path) {
  SaveTarget target;
  target.path = path;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      target.problem = std::generic_category().message(errno);
    }
    return target;  // a new name
  }
  if (S_ISLNK(info.st_mode)) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error) {
      target.problem = "It is a symbolic link to a missing file; the link was left as it is";
      return target;
    }
    target.path = real.string();
    if (stat(target.path.c_str(), &info) != 0) {
      target.problem = std::generic_category().message(errno);
      return target;
    }
  }
  if (!S_ISREG(info.st_mode)) {
    target.problem = NotARegularFile(info.st_mode);
    return target;
  }
  if (std::optional<std::string> problem = OverwriteProblem(target.path, info)) {
    target.problem = *problem;
    return target;
  }
  if (!CanKeepOwner(info)) {
    target.problem =
        "The file belongs to another user or group, which a save here could not keep; it was left "
        "as it is";
    return target;
  }
  target.exists = true;
  target.old = info;
  return target;
}

// The new file takes the owner, the group and the access mode of the file it replaces.
int KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat mine {};
  if (fstat(fd, &mine) != 0) {
    return errno;
  }
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0) {
    return errno;
  }
  return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// A temporary name in the folder, short whatever the length of the target's name, so that a
// file with the longest legal name can still be saved.
std::string TemporaryNameIn(const std::string& folder) {
  return (folder == "/" ? std::string() : folder) + "/.orvant-save-XXXXXX";
}

// The access mode a newly created file gets: 0666 less the process's umask (0644 usually).
mode_t NewFileMode() {
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
      break;
    }
  }
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. A failure here does not undo the save, so it is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestProfileFile);
  return bytes ? Parse(*bytes) : ProfileFile();
}

ProfileFile ProfileFile::Parse(const std::string& bytes) {
  ProfileFile profile;
  std::string& text = profile.text_;
  text.reserve(bytes.size() + 1);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t line_end = bytes.find_first_of("\r\n", pos);
    if (line_end == std::string::npos) {
      text.append(bytes, pos);
      text.push_back('\n');
      break;
    }
    text.append(bytes, pos, line_end - pos);
    text.push_back('\n');
    pos = line_end + 1;
    if (bytes[line_end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') {
      ++pos;
    }
  }
  return profile;
}

const ProfileFile::Index& ProfileFile::GetIndex() const {
  if (index_) {
    return *index_;
  }
  Index& index = index_.emplace();
  for (std::size_t begin = 0; begin < text_.size();) {
    const std::size_t end = text_.find('\n', begin);
    const LineInfo info = ClassifyLine(LineAt(text_, begin, end));
    if (info.kind == LineKind::kSection) {
      if (!index.sections.empty()) {
        index.sections.back().span.end = begin;
      }
      index.sections.push_back(SectionEntry{SectionSpan{begin, end + 1, text_.size()},
                                            OffsetIn(text_, info.name),
                                            info.name.size(),
                                            {}});
    } else if (info.kind == LineKind::kKey && !index.sections.empty()) {
      index.sections.back().keys.push_back(KeyEntry{begin, end, OffsetIn(text_, info.name),
                                                    info.name.size(), OffsetIn(text_, info.value),
                                                    info.value.size()});
    }
    begin = end + 1;
  }
  return index;
}

const ProfileFile::SectionEntry* ProfileFile::FindSection(std::string_view section) const {
  for (const SectionEntry& entry : GetIndex().sections) {
    if (NamesEqual(NameAt(entry.name_begin, entry.name_size), section)) {
      return &entry;
    }
  }
  return nullptr;
}

ProfileFile::KeyLookup ProfileFile::FindKey(const SectionEntry& section,
                                            std::string_view key) const {
  KeyLookup lookup;
  lookup.insert_at = section.keys.empty() ? section.span.body : section.keys.back().line_end + 1;
  for (const KeyEntry& entry : section.keys) {
    if (NamesEqual(NameAt(entry.name_begin, entry.name_size), key)) {
      lookup.found = true;
      lookup.line_begin = entry.line_begin;
      lookup.line_end = entry.line_end;
      lookup.name = NameAt(entry.name_begin, entry.name_size);
      lookup.value = NameAt(entry.value_begin, entry.value_size);
      return lookup;
    }
  }
  return lookup;
}

std::optional<std::string_view> ProfileFile::FindValue(const std::string& section,
                                                       const std::string& key) const {
  const SectionEntry* found = FindSection(Trim(section));
  if (found == nullptr) {
    return std::nullopt;
  }
  const KeyLookup lookup = FindKey(*found, Trim(key));
  if (!lookup.found) {
    return std::nullopt;
  }
  return lookup.value;
}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& fallback, std::size_t buffer_size) const {
  if (buffer_size == 0) {
    return {};
  }
  const std::optional<std::string_view> value = FindValue(section, key);
  const std::string_view result = value ? StripQuotes(*value) : std::string_view(fallback);
  return std::string(result.substr(0, buffer_size - 1));
}

int ProfileFile::GetInt(const std::string& section, const std::string& key, int fallback) const {
  const std::optional<std::string_view> value = FindValue(section, key);
  if (!value) {
    return fallback;
  }
  const std::string_view text = StripQuotes(*value);
  return text.empty() ? fallback : ParseLeadingInt(text);
}

bool ProfileFile::HasKey(const std::string& section, const std::string& key) const {
  return FindValue(section, key).has_value();
}

bool ProfileFile::HasSection(const std::string& section) const {
  return FindSection(Trim(section)) != nullptr;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  const std::string_view section_name = CleanForWrite(section);
  const std::string_view key_name = CleanForWrite(key);
  const std::string_view clean_value = CleanForWrite(value);

  const SectionEntry* found = FindSection(section_name);
  if (found == nullptr) {
    text_.append("[").append(section_name).append("]\n");
    text_.append(key_name).append("=").append(clean_value).append("\n");
    Changed();
    return;
  }
  const KeyLookup lookup = FindKey(*found, key_name);
  Changed();
  if (lookup.found) {
    // The key keeps the spelling it has in the file; only its line is rewritten.
    std::string line(lookup.name);
    line.append("=").append(clean_value);
    text_.replace(lookup.line_begin, lookup.line_end - lookup.line_begin, line);
    return;
  }
  std::string line(key_name);
  line.append("=").append(clean_value).append("\n");
  text_.insert(lookup.insert_at, line);
}

void ProfileFile::DeleteKey(const std::string& section, const std::string& key) {
  const SectionEntry* found = FindSection(Trim(section));
  if (found == nullptr) {
    return;
  }
  const KeyLookup lookup = FindKey(*found, Trim(key));
  if (lookup.found) {
    text_.erase(lookup.line_begin, lookup.line_end + 1 - lookup.line_begin);
    Changed();
  }
}

void ProfileFile::DeleteSection(const std::string& section) {
  const SectionEntry* found = FindSection(Trim(section));
  if (found != nullptr) {
    text_.erase(found->span.header, found->span.end - found->span.header);
    Changed();
  }
}

std::string ProfileFile::Serialize() const {
  std::string bytes;
  bytes.reserve(text_.size() + text_.size() / 16 + 16);
  for (std::size_t begin = 0; begin < text_.size();) {
    const std::size_t end = text_.find('\n', begin);
    bytes.append(text_, begin, end - begin).append("\r\n");
    begin = end + 1;
  }
  return bytes;
}

SaveResult ProfileFile::Save(const std::string& path) const {
  return WriteFileAtomically(path, Serialize());
}

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& fallback,
                              std::size_t buffer_size) {
  return ProfileFile::Load(path).GetString(section, key, fallback, buffer_size);
}

std::optional<std::string> SaveProblem(const std::string& path) {
  if (path.empty()) {
    return std::generic_category().message(ENOENT);
  }
  const SaveTarget target = FindSaveTarget(path);
  if (!target.problem.empty()) {
    return target.problem;
  }
  const std::string folder = FolderOf(target.path);
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return std::generic_category().message(errno);
  }
  return std::nullopt;
}

SaveResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (path.empty()) {
    return Failure(ENOENT);
  }
  const SaveTarget target = FindSaveTarget(path);
  if (!target.problem.empty()) {
    return SaveResult{false, target.problem};
  }
  std::string temp = TemporaryNameIn(FolderOf(target.path));
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    return Failure(errno);
  }
  int error = target.exists ? KeepOwnerAndMode(fd, target.old)
                            : (fchmod(fd, NewFileMode()) == 0 ? 0 : errno);
  if (error != 0) {
    close(fd);
    unlink(temp.c_str());
    return SaveResult{false, "The new file could not keep the old one's owner and access mode (" +
                                 std::generic_category().message(error) +
                                 "); the old file was left as it is"};
  }
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && rename(temp.c_str(), target.path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlink(temp.c_str());
    return Failure(error);
  }
  SyncFolder(FolderOf(target.path));
  return {};
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t largest) {
  // O_NONBLOCK keeps a FIFO at that path from hanging the open; it has no effect on files.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > largest) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // A file that grows while it is read stops at the limit all the same.
    if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > largest) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

std::optional<std::string> ReadabilityProblem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return std::nullopt;  // nothing there
    }
    return std::generic_category().message(errno);
  }
  struct stat info {};
  const int error = fstat(fd, &info) == 0 ? 0 : errno;
  close(fd);
  if (error != 0) {
    return std::generic_category().message(error);
  }
  if (S_ISDIR(info.st_mode)) {
    return std::string("It is a folder, not a file");
  }
  if (!S_ISREG(info.st_mode)) {
    return std::string("It is not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestProfileFile) {
    return "The file is too large (" + std::to_string(info.st_size) +
           " bytes; a configuration file is never larger than " +
           std::to_string(kLargestProfileFile / (1024 * 1024)) + " MB)";
  }
  return std::nullopt;
}

}  // namespace orvant
