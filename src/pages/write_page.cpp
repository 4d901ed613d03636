#include "pages/write_page.h"

#include <optional>

#include "app/paths.h"
#include "app/ui.h"
#include "file/configuration_file.h"
#include "file/profile_file.h"
#include "history/job_record.h"
#include "pages/file_preview.h"
#include "pages/modem_write.h"
#include "pages/wizard_job_record.h"
#include "pages/wizard_pages.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// "quillon.ini", written by the tools' set-up, and the key it keeps the projects folder under.
constexpr const char* kToolsIniName = "quillon.ini";
constexpr const char* kInstallationSection = "Installation Directory";
constexpr const char* kSaveDirectoryKey = "Path";
constexpr std::size_t kPathBufferSize = 1024;

}  // namespace

std::string SaveButtonCaption(const std::string& current_file_path) {
  std::string caption(msg::kSaveConfigurationFile);
  if (!current_file_path.empty()) {
    caption += std::string(msg::kSaveButtonFileNameOpen) + FileNameOf(current_file_path) +
               std::string(msg::kSaveButtonFileNameClose);
  }
  return caption;
}

std::string SaveAsInitialName(const std::string& current_file_path,
                              const std::string& save_directory) {
  if (!current_file_path.empty()) {
    return current_file_path;
  }
  if (save_directory.empty()) {
    return {};
  }
  return save_directory + res::Text(ids::kProjectsFilePattern);
}

std::string ReadSaveDirectory() {
  return ReadProfileString(ConfigFilePath(kToolsIniName), kInstallationSection, kSaveDirectoryKey,
                           "", kPathBufferSize);
}

void WritePage::OnActivate() {
  WizardPage::OnActivate();
  RefreshWritePage();
}

void WritePage::RefreshWritePage() {
  controls_.band = UpdateHeaderBand(sheet_.identity);
  controls_.write_enabled = WriteEnabled();
  controls_.save_caption = SaveButtonCaption(sheet_.app.current_file_path);
}

void WritePage::AfterDetection() {
  RefreshWritePage();
  sheet_.general_modem_page.FillModemLists();
  sheet_.general_modem_page.RefreshModemControls();
  sheet_.self_dial_page.RefreshSelfDialControls();
  sheet_.rs485_page.RefreshRs485Controls();
  sheet_.leased_line_page.RefreshLeasedLineControls();
  sheet_.advanced_page.RefreshAdvancedControls();
}

bool WritePage::WriteEnabled() const {
  return sheet_.identity.detected != 0;
}

bool WritePage::OnSaveConfigurationFile() {
  if (sheet_.app.current_file_path.empty()) {
    return OnSaveConfigurationFileAs();
  }
  return SaveConfiguration(sheet_, sheet_.app.current_file_path);
}

bool WritePage::OnSaveConfigurationFileAs() {
  const std::optional<FileChoice> choice = sheet_.ui().ChooseFile(
      SaveConfigurationRequest(SaveAsInitialName(sheet_.app.current_file_path, ReadSaveDirectory()),
                               sheet_.app.description));
  if (!choice || choice->path.empty()) {
    return false;
  }
  sheet_.app.current_file_path =
      WithDefaultExtension(choice->path, msg::kConfigurationFileExtension);
  sheet_.app.description = choice->description;
  const bool saved = SaveConfiguration(sheet_, sheet_.app.current_file_path);
  RefreshWritePage();
  return saved;
}

void WritePage::OnRunTerminalEmulator() {
  sheet_.RunTerminalDialog();
}

bool WritePage::OnWriteConfiguration() {
  // The button is disabled without a detected modem; a click that slips through sends nothing.
  if (!WriteEnabled()) {
    return false;
  }
  const bool written = WriteConfigurationToModem(sheet_);
  RecordWizardJob(sheet_, job_words::kWrite, written);
  RefreshWritePage();
  return written;
}

}  // namespace orvant
