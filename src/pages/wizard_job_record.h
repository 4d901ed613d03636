#pragma once

#include <string>

namespace orvant {

class WizardPages;

// Records a job the wizard ran on the sheet's modem in the job history: the port the COM page
// names, the modem as detected, the configuration file the sheet last opened or saved (with the
// SHA-256 of its bytes on disk) and how the job ended. A history that cannot be written is
// said once in the program's run; the job's own result stays as it was.
void RecordWizardJob(WizardPages& sheet, const std::string& job, bool succeeded);

}  // namespace orvant
