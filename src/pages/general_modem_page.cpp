/*
 * Drives the general modem page. controls_ mirrors the sheet's current ModemSettings plus the
 * first self-dial phone number, and its enabled flags follow the shown boxes and the modem
 * identity. RefreshModemControls carries data from the sheet into the controls: tidy, show, decide
 * enabled, lock echo, then reselect the list texts. An edit comes back through
 * OnModemSettingChanged or OnSpeedModeClicked into CommitShownSettings, which writes the sheet,
 * marks it edited and refreshes. The speed and flow-control lists depend on the identity and are
 * rebuilt on activation and after detection.
 */
#include "pages/general_modem_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui.h"
#include "model/text_tools.h"
#include "pages/modem_write.h"
#include "pages/wizard_pages.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

constexpr int32_t kRingsMin = 1;
constexpr int32_t kRingsMax = 255;
constexpr int kSavePowerSecondsStep = 5;
constexpr int kSavePowerSecondsMax = 255;

ListControl RingsList() {
  ListControl list;
  // The entry index is rings minus kRingsMin, so index 0 is "1" and index 254 is "255".
  // ShowStoredValues and CommitShownSettings rely on this offset.
  for (int rings = kRingsMin; rings <= kRingsMax; ++rings) {
    list.entries.push_back(std::to_string(rings));
  }
  return list;
}

ListControl ListOfTexts(std::vector<std::string> texts) {
  ListControl list;
  list.entries = std::move(texts);
  return list;
}

ListControl SavePowerSecondsList() {
  ListControl list;
  // Multiples of 5 from 5 to 255, giving 51 entries.
  for (int seconds = kSavePowerSecondsStep; seconds <= kSavePowerSecondsMax;
       seconds += kSavePowerSecondsStep) {
    list.entries.push_back(std::to_string(seconds));
  }
  return list;
}

// A list's chosen text, or the stored one when nothing is chosen (a value from a file that the
// list does not offer stays as it was rather than turning into an empty text).
std::string ChosenOrStored(const ListControl& list, const std::string& stored) {
  return list.selected >= 0 ? list.SelectedText() : stored;
}

}  // namespace

void GeneralModemPage::OnFirstActivation() {
  FillModemLists();
  RefreshModemControls();
}

void GeneralModemPage::OnActivate() {
  WizardPage::OnActivate();
  FillModemLists();
  RefreshModemControls();
}

void GeneralModemPage::FillModemLists() {
  // The rings and power-save lists do not depend on the model, so they are built once. The other
  // three are rebuilt every time, which drops their selections until RefreshModemControls
  // reselects them.
  if (controls_.rings.entries.empty()) {
    controls_.rings = RingsList();
    controls_.save_power_seconds = SavePowerSecondsList();
  }
  controls_.flow_control = ListOfTexts(FlowControlChoices(sheet_.identity.model));
  controls_.auto_detect_maximum = ListOfTexts(SpeedChoices(sheet_.identity));
  controls_.fixed_speed = ListOfTexts(SpeedChoices(sheet_.identity));
}

void GeneralModemPage::RefreshModemControls() {
  // The lists are filled here if they do not exist yet, since the selections below index into
  // them.
  if (controls_.rings.entries.empty()) {
    FillModemLists();
  }
  ModemSettings& modem = sheet_.modem.current;
  // The sheet's settings are tidied in place before being shown, so the controls show the tidied
  // values.
  TidyModemSettings(modem, sheet_.identity, sheet_.rs485.current);
  ShowStoredValues();
  controls_.band = UpdateHeaderBand(sheet_.identity);
  // Order matters here. DecideEnabled reads the boxes ShowStoredValues just set, and the echo lock
  // must follow because DecideEnabled always re-enables the echo box.
  DecideEnabled();
  LockEchoForRs485Port();
  controls_.flow_control.SelectByText(modem.flow_control);
  controls_.auto_detect_maximum.SelectByText(modem.auto_detect_maximum);
  controls_.fixed_speed.SelectByText(modem.fixed_speed);
  controls_.save_power_seconds.SelectByText(modem.save_power_seconds);
}

void GeneralModemPage::ShowStoredValues() {
  const ModemSettings& modem = sheet_.modem.current;
  controls_.phone_number_1 = sheet_.self_dial.current.first_phone_number;
  controls_.rings.selected =
      modem.rings >= kRingsMin && modem.rings <= kRingsMax ? modem.rings - kRingsMin : -1;
  controls_.user_command = modem.user_command;
  controls_.auto_answer = modem.auto_answer != 0;
  controls_.ignore_dtr = modem.ignore_dtr != 0;
  controls_.ignore_carrier_detect = modem.ignore_carrier_detect != 0;
  controls_.disable_command_echo = modem.disable_command_echo != 0;
  controls_.disable_error_correction = modem.disable_error_correction != 0;
  controls_.disable_data_compression = modem.disable_data_compression != 0;
  controls_.save_power = modem.save_power != 0;
  controls_.auto_speed_checked = modem.auto_detect_speed != 0;
  // Exactly one of the two speed buttons is checked.
  controls_.fixed_speed_checked = modem.auto_detect_speed == 0;
}

void GeneralModemPage::DecideEnabled() {
  const int32_t model = sheet_.identity.model;
  // The RS485 port counts as in use for any mode text other than the disabled one.
  const bool rs485_port_in_use =
      model == Rs485Port && sheet_.rs485.current.mode != res::Text(ids::kRs485ModeDisabled);
  controls_.save_power_seconds_enabled = controls_.save_power;
  controls_.disable_command_echo_enabled = true;
  // An RS485/RS422 port in use carries no handshake lines from the modem.
  controls_.flow_control_enabled = !rs485_port_in_use;
  controls_.ignore_dtr_enabled = !rs485_port_in_use;
  // Only these three models offer the carrier-detect box.
  controls_.ignore_carrier_detect_enabled =
      model == GeneralPurpose || model == LeasedLine || model == Advanced56K;
  // Each dependent control follows the box shown: compression while error correction is on, the
  // rings list while auto-answer is on, and each speed list while its button is checked.
  controls_.disable_data_compression_enabled = !controls_.disable_error_correction;
  controls_.rings_enabled = controls_.auto_answer;
  controls_.auto_detect_maximum_enabled = controls_.auto_speed_checked;
  controls_.fixed_speed_enabled = controls_.fixed_speed_checked;
}

// While the port of an RS485/RS422 modem runs two-wire RS485 or four-wire RS422, its
// microcontroller decides the echo (the tidy rules have set it): the box cannot be changed.
void GeneralModemPage::LockEchoForRs485Port() {
  if (sheet_.identity.model != Rs485Port) {
    return;
  }
  const std::string& mode = sheet_.rs485.current.mode;
  if (mode == res::Text(ids::kRs485Mode2WireRs485Half) ||
      mode == res::Text(ids::kRs485Mode4WireRs422Full)) {
    controls_.disable_command_echo_enabled = false;
  }
}

void GeneralModemPage::OnModemSettingChanged(const GeneralModemPageControls& shown) {
  controls_ = shown;
  CommitShownSettings();
}

void GeneralModemPage::CommitShownSettings() {
  sheet_.self_dial.current.first_phone_number =
      UpperCase(WithoutLineBreaks(controls_.phone_number_1));
  ModemSettings& modem = sheet_.modem.current;
  modem.auto_answer = controls_.auto_answer ? 1 : 0;
  // Without a rings selection, the stored count is kept.
  if (controls_.rings.selected >= 0) {
    modem.rings = controls_.rings.selected + kRingsMin;
  }
  modem.ignore_dtr = controls_.ignore_dtr ? 1 : 0;
  modem.ignore_carrier_detect = controls_.ignore_carrier_detect ? 1 : 0;
  modem.disable_error_correction = controls_.disable_error_correction ? 1 : 0;
  // Without error correction the modem cannot compress either.
  modem.disable_data_compression =
      controls_.disable_data_compression || controls_.disable_error_correction ? 1 : 0;
  modem.disable_command_echo = controls_.disable_command_echo ? 1 : 0;
  modem.flow_control = ChosenOrStored(controls_.flow_control, modem.flow_control);
  modem.save_power = controls_.save_power ? 1 : 0;
  modem.save_power_seconds = ChosenOrStored(controls_.save_power_seconds, modem.save_power_seconds);
  modem.auto_detect_speed = controls_.auto_speed_checked ? 1 : 0;
  modem.auto_detect_maximum =
      ChosenOrStored(controls_.auto_detect_maximum, modem.auto_detect_maximum);
  modem.fixed_speed = ChosenOrStored(controls_.fixed_speed, modem.fixed_speed);
  modem.user_command = WithoutLineBreaks(controls_.user_command);
  sheet_.modem.MarkEdited();
  // Refreshing after the write shows the tidied result and recomputes the enabled flags. For
  // example, checking auto-answer enables the rings list at once.
  RefreshModemControls();
}

void GeneralModemPage::OnSpeedModeClicked(SpeedButton clicked) {
  // Both flags come from the one click, so the two buttons are never both checked at the commit.
  controls_.auto_speed_checked = clicked == SpeedButton::AutoDetect;
  controls_.fixed_speed_checked = clicked == SpeedButton::Fixed;
  CommitShownSettings();
}

void GeneralModemPage::OnRestoreModemDefaults() {
  sheet_.modem.RestoreFactoryDefaults();
  RefreshModemControls();
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

void GeneralModemPage::AfterDetection() {
  FillModemLists();
  // Refresh reselects the stored texts in the lists rebuilt for the new identity. The commit then
  // writes those selections back into the sheet.
  RefreshModemControls();
  CommitShownSettings();
}

bool GeneralModemPage::ValidateModemPage() {
  ModemSettings& modem = sheet_.modem.current;
  // The report is built from the values as they stand, before the reset below changes them.
  const ValidationReport problems =
      ModemSettingsProblems(modem, sheet_.self_dial.current, sheet_.identity);
  // Speeds the modem cannot carry are reset at once; the report says so.
  ResetSpeedsAboveGeneralPurposeLimit(modem, sheet_.identity);
  return sheet_.PassOrReport(problems);
}

bool GeneralModemPage::WriteGeneralPurposeModemConfiguration() {
  if (!WriteGeneralPurpose(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  // Both written flags are set only after a successful write. On failure they keep their previous
  // values.
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  return true;
}

}  // namespace orvant
