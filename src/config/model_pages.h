#pragma once

#include "wizard/wizard_page.h"

namespace orvant {

// The general modem page: the AT settings every model has.
class CModemPage : public WizardPage {
 public:
  explicit CModemPage(CModemWizardSheet& sheet) : WizardPage(sheet, PageId::Modem) {}
};

// The self-dial page (model 2).
class CModem2Page : public ModelPage {
 public:
  explicit CModem2Page(CModemWizardSheet& sheet);
};

// The RS485/RS422 port page (model 3).
class CModem3Page : public ModelPage {
 public:
  explicit CModem3Page(CModemWizardSheet& sheet);
};

// The leased-line page (model 4).
class CModem4Page : public ModelPage {
 public:
  explicit CModem4Page(CModemWizardSheet& sheet);
};

// The advanced features page (model 5).
class CModem5Page : public ModelPage {
 public:
  explicit CModem5Page(CModemWizardSheet& sheet);
};

}  // namespace orvant
