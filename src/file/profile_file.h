#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvant {

// Outcome of writing a file to disk: ok, or the reason it failed.
struct SaveResult {
  bool ok = true;
  std::string error;  // the reason in plain words (e.g. "No space left on device")
};

// An INI ("private profile") file held in memory, with the reading and writing rules that
// Windows applies to such files, so files written there read here and the other way round:
// - section and key names compare without regard to case; the first match wins;
// - leading and trailing blanks of names and values are dropped on write and on read;
// - one pair of surrounding quotes ("..." or '...') is removed from a value on read;
// - lines without "=" inside a section are not keys; comment lines (";") and unknown lines
//   are kept as they are;
// - writing an existing key replaces its value in place; a new key goes after the last key of
//   its section; a new section goes at the end of the file;
// - deleting a section removes its header and all its lines;
// - line ends are CR LF on write, CR LF or LF (or a lone CR) on read; bytes are 8-bit and
//   never changed.
// Saving writes a temporary file in the same folder and renames it over the old one, so a
// crash or a full disk never leaves a half-written file.
class ProfileFile {
 public:
  ProfileFile() = default;

  // Reads the file; a missing or unreadable file gives an empty profile.
  static ProfileFile Load(const std::string& path);
  static ProfileFile Parse(const std::string& bytes);

  // The value of key in section, or fallback when absent. The result is cut to
  // buffer_size - 1 characters, like a Windows read into a buffer of that size.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback, std::size_t buffer_size = 1024) const;
  // The leading decimal integer of the value ("12abc" gives 12, "-3" gives -3), or fallback
  // when the key is absent or its value is empty (as Windows reads "key="); a value without
  // leading digits gives 0. Never overflows: values beyond the 32-bit range are clamped.
  int GetInt(const std::string& section, const std::string& key, int fallback) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  bool HasSection(const std::string& section) const;

  // Text from a line break on in a name or value is dropped, so a write never adds lines.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void DeleteKey(const std::string& section, const std::string& key);
  void DeleteSection(const std::string& section);

  // The file's bytes as they would be saved (CR LF line ends).
  std::string Serialize() const;
  // Atomic save (temporary file in the same folder, then rename). Reports why it failed.
  SaveResult Save(const std::string& path) const;

 private:
  // Where a section stands in text_: its header line, the first line after the header, and the
  // start of the next section's header (or the end of the file).
  struct SectionSpan {
    std::size_t header = 0;
    std::size_t body = 0;
    std::size_t end = 0;
  };
  // A key line found in a section, or where a new key of that section goes.
  struct KeyLookup {
    bool found = false;
    std::size_t line_begin = 0;  // the key line (when found)
    std::size_t line_end = 0;    // the '\n' that ends the key line (when found)
    std::string_view name;       // the key's name as the file spells it (when found)
    std::string_view value;      // the raw value, blanks dropped (when found)
    std::size_t insert_at = 0;   // after the section's last key line, or after its header
  };

  // Where every section and key stands, built on the first lookup after a change, so that a
  // file of millions of lines is read once rather than once per lookup. Positions only, so a
  // copy of the profile stays valid.
  struct KeyEntry {
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    std::size_t name_begin = 0;
    std::size_t name_size = 0;
    std::size_t value_begin = 0;
    std::size_t value_size = 0;
  };
  struct SectionEntry {
    SectionSpan span;
    std::size_t name_begin = 0;
    std::size_t name_size = 0;
    std::vector<KeyEntry> keys;
  };
  struct Index {
    std::vector<SectionEntry> sections;
  };
  const Index& GetIndex() const;
  std::string_view NameAt(std::size_t begin, std::size_t size) const {
    return std::string_view(text_).substr(begin, size);
  }
  void Changed() { index_.reset(); }

  const SectionEntry* FindSection(std::string_view section) const;
  KeyLookup FindKey(const SectionEntry& section, std::string_view key) const;
  std::optional<std::string_view> FindValue(const std::string& section,
                                            const std::string& key) const;

  // The file's lines, each ended by a single '\n' (whatever the line ends were on disk). One
  // flat buffer keeps a file of millions of short lines as small as the file itself.
  std::string text_;
  mutable std::optional<Index> index_;
};

// Reads one value from a profile file on disk (convenience for one-off reads such as
// "quillon.ini").
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& fallback,
                              std::size_t buffer_size = 1024);

// The largest profile file read: a configuration holds a few kilobytes, so anything near this
// size is not one, and reading it whole would only fill the memory.
inline constexpr std::size_t kLargestProfileFile = 16 * 1024 * 1024;

// The whole content of a regular file of at most `largest` bytes; nothing when there is no such
// file, it cannot be read, it is larger, or it is not a regular file (a named pipe, a device or
// a folder is never opened in a way that could hang).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t largest);

// Why an existing file cannot be read as a profile (the system's reason; a folder, a named pipe,
// a device; a file larger than kLargestProfileFile), or nothing when it can, or when there is no
// file at all.
std::optional<std::string> ReadabilityProblem(const std::string& path);

// Why a save to path would be refused before anything is written, or nothing when it may go
// ahead: path must name a regular file that the user may write (one without any write
// permission is read-only, even to root), or a new name in a folder the user may write into,
// directly or through a symbolic link. A device, a named pipe, a folder or a symbolic link to a
// missing file is never replaced.
std::optional<std::string> SaveProblem(const std::string& path);

// Why a save (or a log) refuses to write over something that is not a regular file: "It is a
// device, not a regular file; it was left as it is" (a folder, a named pipe, a socket ...).
std::string NotARegularFile(mode_t mode);

// Writes a file atomically: a temporary file in the same folder, flush, rename over the old one.
// Refuses what SaveProblem refuses. The new file keeps the owner, the group and the access mode
// of the file it replaces; when that cannot be done the old file stays and the save fails.
SaveResult WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace orvant
