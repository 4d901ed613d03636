/*
 * Drives the last wizard page through a WritePageControls snapshot that the view draws; the
 * snapshot is rebuilt on activation, after detection and after each save or write. A save goes
 * through SaveConfiguration, and the Ui's file chooser supplies a path when there is no current
 * file. A write without verify calls WriteConfigurationToModem and records the job. With verify
 * on, the write validates and sends, reads the modem back through VerifyWrite, and on any mismatch
 * puts back the six pages' written flags captured before the write. The verify choice is read from
 * and saved to the settings file through write_choices.
 */
#include "pages/write_page.h"

#include <array>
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
#include "pages/write_choices.h"
#include "protocol/verify.h"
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

constexpr std::string_view kVerifyDifferent =
    "Verify after writing: the modem does not hold what was written.\n\n";
constexpr std::string_view kVerifyFailed = "Verify after writing: ";

// The written flags of the six configuration pages.
std::array<int32_t*, 6> WrittenFlags(WizardPages& sheet) {
  // Pointers rather than copies let PutBackWrittenFlags assign through the same list;
  // TakeWrittenFlags and PutBackWrittenFlags both rely on this one page order, so position n
  // always means the same page.
  return {&sheet.com.written,   &sheet.modem.written,       &sheet.self_dial.written,
          &sheet.rs485.written, &sheet.leased_line.written, &sheet.advanced.written};
}

std::array<int32_t, 6> TakeWrittenFlags(WizardPages& sheet) {
  // A snapshot by value, so later changes to the records do not reach it.
  std::array<int32_t, 6> flags{};
  const std::array<int32_t*, 6> places = WrittenFlags(sheet);
  for (std::size_t n = 0; n < flags.size(); ++n) {
    flags[n] = *places[n];
  }
  return flags;
}

void PutBackWrittenFlags(WizardPages& sheet, const std::array<int32_t, 6>& flags) {
  const std::array<int32_t*, 6> places = WrittenFlags(sheet);
  for (std::size_t n = 0; n < flags.size(); ++n) {
    *places[n] = flags[n];
  }
}

// The one message of a verify that did not verify.
std::string VerifyProblemText(const VerifyResult& verify) {
  // Failed means the read-back itself did not work: only its message is shown, between the prefix
  // and a full stop. The other outcome that is not Verified lists the differing fields under the
  // longer heading.
  if (verify.outcome == VerifyOutcome::Failed) {
    return std::string(kVerifyFailed) + verify.message + ".";
  }
  return std::string(kVerifyDifferent) + VerifyDifferencesText(verify);
}

}  // namespace

WritePage::WritePage(WizardPages& sheet) : WizardPage(sheet) {
  // The settings file is read once here; later changes live in controls_ and are saved as they
  // happen.
  controls_.verify_after_writing = ReadVerifyAfterWriting();
}

std::string SaveButtonCaption(const std::string& current_file_path) {
  std::string caption(msg::kSaveConfigurationFile);
  // Without a current file the caption is the bare save text; otherwise what FileNameOf gives of
  // the path goes between the open and close texts.
  if (!current_file_path.empty()) {
    caption += std::string(msg::kSaveButtonFileNameOpen) + FileNameOf(current_file_path) +
               std::string(msg::kSaveButtonFileNameClose);
  }
  return caption;
}

std::string SaveAsInitialName(const std::string& current_file_path,
                              const std::string& save_directory) {
  // Preference order: the current file, then the projects pattern after the save directory, then
  // an empty name.
  if (!current_file_path.empty()) {
    return current_file_path;
  }
  if (save_directory.empty()) {
    return {};
  }
  // The pattern is appended as it stands; no separator is added here.
  return save_directory + res::Text(ids::kProjectsFilePattern);
}

std::string ReadSaveDirectory() {
  // The empty default turns a missing file or key into "", which SaveAsInitialName treats as no
  // save directory; kPathBufferSize bounds the text read.
  return ReadProfileString(ConfigFilePath(kToolsIniName), kInstallationSection, kSaveDirectoryKey,
                           "", kPathBufferSize);
}

void WritePage::OnActivate() {
  // The base activation runs first, then this page's own controls are rebuilt.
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
  // The lists are filled before the controls refresh, so the refresh chooses from lists that match
  // the newly detected model.
  sheet_.general_modem_page.FillModemLists();
  sheet_.general_modem_page.RefreshModemControls();
  sheet_.self_dial_page.RefreshSelfDialControls();
  sheet_.rs485_page.RefreshRs485Controls();
  sheet_.leased_line_page.RefreshLeasedLineControls();
  sheet_.advanced_page.RefreshAdvancedControls();
}

bool WritePage::WriteEnabled() const {
  // detected is an integer flag; any nonzero value counts as detected.
  return sheet_.identity.detected != 0;
}

bool WritePage::OnSaveConfigurationFile() {
  // With no current file a plain save acts as Save As, so the first save always asks for a path.
  if (sheet_.app.current_file_path.empty()) {
    return OnSaveConfigurationFileAs();
  }
  return SaveConfiguration(sheet_, sheet_.app.current_file_path);
}

bool WritePage::OnSaveConfigurationFileAs() {
  const std::optional<FileChoice> choice = sheet_.ui().ChooseFile(
      SaveConfigurationRequest(SaveAsInitialName(sheet_.app.current_file_path, ReadSaveDirectory()),
                               sheet_.app.description));
  // A cancelled dialog or an empty path returns before anything changes, so the path, the
  // description and the caption stay as they were.
  if (!choice || choice->path.empty()) {
    return false;
  }
  // The path and description are taken before the save, so they are kept even when the save fails;
  // the refresh then shows the new name in the caption either way.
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
  if (!controls_.verify_after_writing) {
    const bool written = WriteConfigurationToModem(sheet_);
    // The history receives the sent command lines only for a successful write; the plan is rebuilt
    // from the sheet after the write.
    const WizardJobDetails details{
        "", std::nullopt,
        written ? std::optional(WrittenCommandLines(SheetWritePlan(sheet_))) : std::nullopt};
    RecordWizardJob(sheet_, job_words::kWrite, written, details);
    RefreshWritePage();
    return written;
  }
  const bool verified = WriteAndVerify();
  RefreshWritePage();
  return verified;
}

bool WritePage::WriteAndVerify() {
  // Taken before the write, so a verify that fails can undo whatever the write did to the flags.
  const std::array<int32_t, 6> flags_before = TakeWrittenFlags(sheet_);
  if (!ValidateAndWriteConfiguration(sheet_)) {
    // A page that fails validation, or a write that fails, ends here as a failed job and skips the
    // verify.
    RecordWizardJob(sheet_, job_words::kWrite, false);
    return false;
  }
  const WritePlan plan = SheetWritePlan(sheet_);
  // Services() starts a fresh job step for the read-back, which checks against the same plan the
  // history records.
  const VerifyResult verify = VerifyWrite(sheet_.Services(), plan);
  WizardJobDetails details{"", VerifyHistoryText(verify), WrittenCommandLines(plan)};
  const bool verified = verify.outcome == VerifyOutcome::Verified;
  if (verified) {
    sheet_.ui().ShowMessage(std::string(ConfigurationLoadedText(sheet_.identity.model)));
  } else {
    // Putting the flags back keeps the pages from counting as written while the modem does not
    // hold them.
    PutBackWrittenFlags(sheet_, flags_before);
    // The text shown and the text stored in the job history are one and the same.
    details.message = VerifyProblemText(verify);
    sheet_.ui().ShowMessage(details.message);
  }
  RecordWizardJob(sheet_, job_words::kWrite, verified, details);
  return verified;
}

void WritePage::OnVerifyAfterWritingChanged(bool on) {
  // The choice takes effect at once; a failed save only shows an error and leaves the choice as
  // set for this run.
  controls_.verify_after_writing = on;
  if (const std::string problem = SaveVerifyAfterWriting(on); !problem.empty()) {
    sheet_.ui().ShowError("The choice \"Verify after writing\" could not be saved: " + problem);
  }
}

}  // namespace orvant
