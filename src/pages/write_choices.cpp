/*
 * Keeps the write page's "Verify after writing" choice in the wizard's settings file. Reading
 * treats any nonzero integer as on. Saving loads the existing profile first, so its other sections
 * survive, then writes "1" or "0".
 */
#include "pages/write_choices.h"

#include "app/paths.h"
#include "file/profile_file.h"

namespace orvant {

namespace {

constexpr const char* kWritePageSection = "Write Page";
constexpr const char* kVerifyAfterWritingKey = "Verify After Writing";

}  // namespace

bool ReadVerifyAfterWriting() {
  const ProfileFile file = ProfileFile::Load(ConfigFilePath(kWizardSettingsFileName));
  return file.GetInt(kWritePageSection, kVerifyAfterWritingKey, 0) != 0;
}

std::string SaveVerifyAfterWriting(bool on) {
  // Without the folder the file cannot be written, so this stops early and names the folder.
  if (!MakeConfigDirectory()) {
    return "the settings folder " + ConfigDirectory() + " could not be created";
  }
  const std::string path = ConfigFilePath(kWizardSettingsFileName);
  ProfileFile file = ProfileFile::Load(path);
  file.WriteString(kWritePageSection, kVerifyAfterWritingKey, on ? "1" : "0");
  const SaveResult saved = file.Save(path);
  return saved.ok ? std::string() : path + ": " + saved.error;
}

}  // namespace orvant
