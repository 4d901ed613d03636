#pragma once

#include <string>
#include <string_view>

#include "pages/header_band.h"
#include "pages/wizard_page.h"

namespace orvant {

// The check box under the write button.
inline constexpr std::string_view kVerifyAfterWritingCaption = "Verify after writing";

// What the write page's controls show: the save button's caption (57603; a second line with
// the file's name after a carriage return), whether "Write Configuration to the Modem"
// takes clicks, the check box "Verify after writing" under it, and the header band.
struct WritePageControls {
  std::string save_caption;
  bool write_enabled = false;
  bool verify_after_writing = false;  // the check box "Verify after writing"
  HeaderBand band;
  bool operator==(const WritePageControls&) const = default;
};

// The last page: save the configuration to its file or under a new name, write it into the
// modem, run the terminal. Its Finish ends the wizard after the exit question.
class WritePage : public WizardPage {
 public:
  // Reads the remembered "Verify after writing" (see write_choices.h).
  explicit WritePage(WizardPages& sheet);

  // What the view draws.
  const WritePageControls& Controls() const { return controls_; }

  void OnActivate() override;
  // Redraws the header band, the write button's state and the save button's caption.
  void RefreshWritePage();

  // "Write Configuration to the Modem" is offered exactly while a modem is detected.
  bool WriteEnabled() const;

  // "Save Configuration File": saves to the current file, or asks for one (as "Save
  // Configuration File As") when there is none yet. Answers whether the file was written.
  bool OnSaveConfigurationFile();
  // "Save Configuration File As": the file dialog with the description, then the save.
  // Cancelling changes nothing. Answers whether the file was written.
  bool OnSaveConfigurationFileAs();
  // "Run Terminal Emulator".
  void OnRunTerminalEmulator();
  // "Write Configuration to the Modem": every page validated (a failing page is shown
  // instead), the command strings built, the model's write sent. With "Verify after writing"
  // on, a write that went through is then verified (see VerifyWrite): the success box comes
  // only when the modem holds what was sent; otherwise one message names each field that
  // differs (or why the read-back failed) and the written flags stay as they were before the
  // write. Answers whether the modem took (and, verified, holds) the whole configuration.
  bool OnWriteConfiguration();
  // The check box "Verify after writing": the choice is remembered in the wizard's settings
  // file; a save that fails is said and the choice still holds for this run.
  void OnVerifyAfterWritingChanged(bool on);

 protected:
  WizardButtons Buttons() const override { return {true, false, true}; }
  // After a detection from the header band: this page follows the new identity, and the five
  // model-related pages show their configuration again, so that what their refresh tidies for
  // the detected model (a speed it lacks, what an RS485/RS422 port in use forbids ...) is
  // what a write then sends.
  void AfterDetection() override;

 private:
  // The write, then its verify; see OnWriteConfiguration.
  bool WriteAndVerify();

  WritePageControls controls_;
};

// The save button's caption: "Save Configuration File", and for a current file a second line
// with its name in brackets.
std::string SaveButtonCaption(const std::string& current_file_path);

// Where "Save Configuration File As" starts: the current file; else "*.qmx" in the Projects
// folder of the folder that "quillon.ini" names for saving (key "Path"); else nothing.
std::string SaveAsInitialName(const std::string& current_file_path,
                              const std::string& save_directory);
// The folder the tools' set-up named for saving projects: section "Installation Directory",
// key "Path" of "quillon.ini" (start-up reads "Path32" of the same section); empty when unset.
std::string ReadSaveDirectory();

}  // namespace orvant
