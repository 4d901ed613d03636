#pragma once

#include "wizard/wizard_page.h"

namespace orvant {

// The last page: save, write, terminal. Its Finish ends the wizard after the exit question.
class CWritePage : public WizardPage {
 public:
  explicit CWritePage(CModemWizardSheet& sheet) : WizardPage(sheet, PageId::Write) {}

  // "Write Configuration to the Modem" is offered exactly while a modem is detected.
  bool WriteEnabled() const;

 protected:
  WizardButtons Buttons() const override { return {true, false, true}; }
};

}  // namespace orvant
