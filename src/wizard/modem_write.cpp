/*
 * Writing a configuration runs in a fixed order: every page is validated, the command strings are
 * built from the sheet, and only then is the write handed to the page of the model in the sheet's
 * identity. WriteConfigurationToModem adds a message naming the loaded configuration, and shows it
 * only when the write succeeded.
 */
#include "wizard/modem_write.h"

#include <string>

#include "app/ui.h"
#include "config/build_command_strings.h"
#include "res/messages.h"
#include "wizard/modem_model.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

// Any model outside the five, such as NoModel, answers false without writing anything.
bool WriteModelConfiguration(CModemWizardSheet& sheet) {
  switch (sheet.identity.model) {
    case GeneralPurpose:
      return sheet.modem_page.WriteGeneralPurposeModemConfiguration();
    case SelfDialing:
      return sheet.self_dial_page.WriteSelfDialModemConfiguration();
    case Rs485Port:
      return sheet.rs485_page.WriteRs485ModemConfiguration();
    case LeasedLine:
      return sheet.leased_line_page.WriteLeasedLineModemConfiguration();
    case Advanced56K:
      return sheet.advanced_page.WriteAdvancedModemConfiguration();
    default:
      return false;
  }
}

// WriteConfigurationToModem never shows the empty text: it asks for a text only after a write
// succeeded, and a write succeeds only for one of the five models.
std::string_view ConfigurationLoadedText(int32_t model) {
  switch (model) {
    case GeneralPurpose:
      return msg::kGeneralPurposeConfigurationLoaded;
    case SelfDialing:
      return msg::kSelfDialingConfigurationLoaded;
    case Rs485Port:
      return msg::kRs485ConfigurationLoaded;
    case LeasedLine:
      return msg::kLeasedLineConfigurationLoaded;
    case Advanced56K:
      return msg::kCallbackSecurityConfigurationLoaded;
    default:
      return {};
  }
}

bool ValidateAndWriteConfiguration(CModemWizardSheet& sheet) {
  if (!sheet.ValidateAllPages()) {
    return false;
  }
  // Built only after every page passed validation, so a failing page stops the run before any
  // command string is built.
  BuildCommandStrings(sheet);
  return WriteModelConfiguration(sheet);
}

bool WriteConfigurationToModem(CModemWizardSheet& sheet) {
  if (!ValidateAndWriteConfiguration(sheet)) {
    return false;
  }
  sheet.ui().ShowMessage(std::string(ConfigurationLoadedText(sheet.identity.model)));
  return true;
}

void PrepareConfigurationAsShown(CModemWizardSheet& sheet) {
  sheet.SetActivePage(PageId::Modem);
  if (sheet.identity.model == SelfDialing) {
    sheet.self_dial_page.RefreshSelfDialControls();
  }
}

}  // namespace orvant
