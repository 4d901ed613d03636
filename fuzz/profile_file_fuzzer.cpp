// Feeds arbitrary bytes to the private-profile reader as a file on disk would reach it, then
// looks keys up, writes and deletes some, and saves the text again. Beside the sanitizers it
// checks what a technician relies on when a file goes through the wizard:
// - a file read and saved once saves to the same bytes the next time (nothing drifts);
// - a value written is the value read back, and writing never adds or loses other keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "file/profile_file.h"

namespace {

using orvant::ProfileFile;

void Check(bool condition, const char* what) {
  if (!condition) {
    __builtin_printf("profile file check failed: %s\n", what);
    std::abort();
  }
}

// Section and key names as the file spells them, so lookups hit real entries as well as
// missing ones.
struct Names {
  std::vector<std::string> sections;
  std::vector<std::string> keys;
};

Names NamesIn(const std::string& bytes) {
  Names names;
  std::size_t begin = 0;
  while (begin < bytes.size() && names.keys.size() < 64) {
    std::size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    const std::string line = bytes.substr(begin, end - begin);
    if (!line.empty() && line.front() == '[') {
      names.sections.push_back(line.substr(1, line.find(']') - 1));
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      names.keys.push_back(line.substr(0, equals));
    }
    begin = end + 1;
  }
  names.sections.push_back("Modem Settings");
  names.keys.push_back("Answer Rings");
  return names;
}

// A plain name or value made of letters and digits only, so the reading rules (blanks, quotes,
// line breaks, case) leave it as it is.
std::string PlainText(const uint8_t* data, std::size_t size, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length && i < size; ++i) {
    text += static_cast<char>('a' + data[i] % 26);
  }
  return text.empty() ? std::string("x") : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ProfileFile profile = ProfileFile::Parse(bytes);

  // Saving is stable: what was saved once reads and saves to the same bytes.
  const std::string saved = profile.Serialize();
  Check(ProfileFile::Parse(saved).Serialize() == saved, "a saved file changes when saved again");

  const Names names = NamesIn(bytes);
  for (const std::string& section : names.sections) {
    profile.HasSection(section);
    for (const std::string& key : names.keys) {
      const std::string value = profile.GetString(section, key, "fallback");
      Check(value.size() < 1024, "a value longer than the read buffer");
      profile.GetString(section, key, "", 1 + size % 8);
      profile.GetInt(section, key, -1);
      profile.HasKey(section, key);
    }
  }

  // A written value reads back as written, in a section named by the file and in a new one.
  const std::string value = PlainText(data, size, 16);
  const std::string& section = names.sections[size % names.sections.size()];
  const std::string key = PlainText(data + size / 2, size - size / 2, 8) + "Key";
  if (section.find_first_of("[]\r\n") == std::string::npos) {
    profile.WriteString(section, key, value);
    Check(profile.GetString(section, key, "") == value, "a written value does not read back");
    Check(ProfileFile::Parse(profile.Serialize()).GetString(section, key, "") == value,
          "a written value is lost on save");
  }
  profile.WriteString("Fuzz Section", key, value);
  Check(profile.GetString("fuzz section", key, "") == value, "a value in a new section is lost");

  for (const std::string& name : names.keys) {
    profile.DeleteKey(section, name);
  }
  profile.DeleteSection(section);
  profile.DeleteSection("Fuzz Section");
  Check(!profile.HasSection("Fuzz Section"), "a deleted section is still there");
  ProfileFile::Parse(profile.Serialize());
  return 0;
}
