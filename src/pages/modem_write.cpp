/*
 * Connects the sheet to the protocol writes. It builds command slots and write plans from the
 * sheet and dispatches the write to the attached model's page, which runs that model's sequence
 * and sets its written flags. The full path runs validation, a slot rebuild, the model write and
 * the success message, stopping at the first failure.
 */
#include "pages/modem_write.h"

#include <optional>
#include <string>

#include "app/ui.h"
#include "model/modem_model.h"
#include "pages/wizard_pages.h"
#include "protocol/build_command_strings.h"
#include "res/messages.h"

namespace orvant {

void BuildCommandStrings(WizardPages& sheet) {
  BuildCommandStrings(sheet.CurrentConfiguration(), sheet.identity, sheet.command_slots);
}

WritePlan SheetWritePlan(const WizardPages& sheet) {
  WritePlan plan;
  plan.identity = sheet.identity;
  plan.com = sheet.com.current;
  // The slots are copied as they stand; callers that need fresh slots rebuild them first.
  plan.slots = sheet.command_slots;
  plan.leased_line = sheet.leased_line.current;
  plan.advanced = sheet.advanced.current;
  return plan;
}

namespace {

// The write of the model, or nothing for models 0 and unknown ones.
std::optional<bool> WriteOfModel(WizardPages& sheet) {
  switch (sheet.identity.model) {
    case GeneralPurpose:
      return sheet.general_modem_page.WriteGeneralPurposeModemConfiguration();
    case SelfDialing:
      return sheet.self_dial_page.WriteSelfDialModemConfiguration();
    case Rs485Port:
      return sheet.rs485_page.WriteRs485ModemConfiguration();
    case LeasedLine:
      return sheet.leased_line_page.WriteLeasedLineModemConfiguration();
    case Advanced56K:
      return sheet.advanced_page.WriteAdvancedModemConfiguration();
    default:
      // nullopt, unlike false, marks that no write ran at all.
      return std::nullopt;
  }
}

}  // namespace

bool WriteModelConfiguration(WizardPages& sheet) {
  const std::optional<bool> written = WriteOfModel(sheet);
  if (!written) {
    return false;
  }
  // Set only when a write ran, so for model 0 or an unknown model the flag keeps its earlier
  // value.
  sheet.last_write_failed = !*written;
  return *written;
}

bool ValidateAndWriteConfiguration(WizardPages& sheet) {
  if (!sheet.ValidateAllPages()) {
    return false;
  }
  // The slots are replaced only after every page validated, so a failed validation leaves them as
  // they were.
  sheet.command_slots = MakeWritePlan(sheet.CurrentConfiguration(), sheet.identity).slots;
  return WriteModelConfiguration(sheet);
}

bool WriteConfigurationToModem(WizardPages& sheet) {
  if (!ValidateAndWriteConfiguration(sheet)) {
    return false;
  }
  sheet.ui().ShowMessage(std::string(ConfigurationLoadedText(sheet.identity.model)));
  return true;
}

}  // namespace orvant
