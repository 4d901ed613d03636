#pragma once

#include <string>

#include "wizard/wizard_page.h"

namespace orvant {

struct ComSettings;

// The COM parameters page: the PC-side serial settings. Its Next starts the automatic
// detection when the open page left the model to it.
class CComPage : public WizardPage {
 public:
  explicit CComPage(CModemWizardSheet& sheet) : WizardPage(sheet, PageId::Com) {}

  bool OnWizardNext() override;
  bool Validate() override { return ValidateComPage(); }

  // Takes the shown settings into the current configuration; an edit clears the page's flags.
  void CommitComSettings();
  // Checks the baud rate and the character format against what the model can carry; shows one
  // report and answers false when something is wrong.
  bool ValidateComPage();
};

// The report lines for these settings on that model (empty when they are fine).
std::string ComSettingsProblems(const ComSettings& settings, int32_t model);

}  // namespace orvant
