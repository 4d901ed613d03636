// Feeds arbitrary bytes to the configuration file reader (a .qmx file as the open page loads
// it), then writes what was read into a fresh file and reads that again: a configuration the
// wizard has loaded must save and load back to the same settings, whatever the file held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "file/configuration_file.h"
#include "file/profile_file.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    __builtin_printf("configuration file check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const orvant::Configuration factory;
  const orvant::Configuration loaded =
      orvant::ReadConfiguration(orvant::ProfileFile::Parse(bytes), factory);
  orvant::ConfigurationEntries(loaded);

  // Saved over the file it came from (other sections kept) and saved into an empty file.
  orvant::ProfileFile same_file = orvant::ProfileFile::Parse(bytes);
  orvant::WriteConfiguration(same_file, loaded);
  orvant::ProfileFile fresh;
  orvant::WriteConfiguration(fresh, loaded);

  // A loaded configuration, saved, loads as itself the second time round: the first load may
  // clean up what the file held (quotes, blanks, limits), later rounds change nothing.
  const orvant::Configuration again =
      orvant::ReadConfiguration(orvant::ProfileFile::Parse(fresh.Serialize()), factory);
  orvant::ProfileFile second;
  orvant::WriteConfiguration(second, again);
  const orvant::Configuration third =
      orvant::ReadConfiguration(orvant::ProfileFile::Parse(second.Serialize()), factory);
  Check(third == again, "a saved configuration reads back different");

  orvant::UnescapeLineBreaks(bytes);
  return 0;
}
