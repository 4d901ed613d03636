#include "wizard/modem_write.h"

#include <string>

#include "app/ui.h"
#include "config/build_command_strings.h"
#include "res/messages.h"
#include "wizard/modem_model.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

bool WriteModelConfiguration(CModemWizardSheet& sheet) {
  switch (sheet.identity.model) {
    case GeneralPurpose:
      return sheet.modem_page.WriteModemConfiguration(false);
    case SelfDialing:
      // The self-dial write (two self-dial passes around the general modem write) takes this
      // case's place when the self-dial page has it.
      sheet.ui().ShowMessage(std::string(msg::kWriteModelNotAvailable));
      return false;
    case Rs485Port:
      // The RS485/RS422 write (first port pass, general modem write, final port pass) takes
      // this case's place when the RS485/RS422 page has it.
      sheet.ui().ShowMessage(std::string(msg::kWriteModelNotAvailable));
      return false;
    case LeasedLine:
      return sheet.leased_line_page.WriteLeasedLineModemConfiguration();
    case Advanced56K:
      return sheet.advanced_page.WriteAdvancedModemConfiguration();
    default:
      return false;
  }
}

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

bool WriteConfigurationToModem(CModemWizardSheet& sheet) {
  if (!sheet.ValidateAllPages()) {
    return false;
  }
  BuildCommandStrings(sheet);
  if (!WriteModelConfiguration(sheet)) {
    return false;
  }
  sheet.ui().ShowMessage(std::string(ConfigurationLoadedText(sheet.identity.model)));
  return true;
}

}  // namespace orvant
