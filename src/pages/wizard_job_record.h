#pragma once

#include <optional>
#include <string>

namespace orvant {

class WizardPages;

// Records a job the wizard ran on the sheet's modem in the job history: the port the COM page
// names, the modem as detected, the configuration file the sheet last opened or saved (with the
// SHA-256 of its bytes on disk) and how the job ended. A history that cannot be written is
// said once in the program's run; the job's own result stays as it was.
// What a write adds to its row: why it failed, its verify, the commands it sent.
struct WizardJobDetails {
  std::string message;
  std::optional<std::string> verify;         // see VerifyHistoryText
  std::optional<std::string> sent_commands;  // see WrittenCommandLines
};
void RecordWizardJob(WizardPages& sheet, const std::string& job, bool succeeded,
                     const WizardJobDetails& details = {});

}  // namespace orvant
