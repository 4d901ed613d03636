#include "pages/general_modem_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui.h"
#include "model/text_tools.h"
#include "pages/modem_write.h"
#include "pages/validation_report.h"
#include "pages/wizard_pages.h"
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
// Phone number 1 of a revision 3 modem fits the modem's stored-number slot.
constexpr std::size_t kRev3PhoneNumberLimit = 31;
// The fastest modem-to-modem speed a general-purpose modem carries.
constexpr long kGeneralPurposeSpeedLimit = 33600;
// The speed that replaces one the modem or the list does not have.
constexpr std::string_view kFallbackSpeed = "9600";

// The decimal value of a speed text as far as it has digits ("56000" -> 56000, "" -> 0).
long SpeedValue(std::string_view text) {
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      break;
    }
    value = std::min<long>(value * 10 + (c - '0'), 1000000000L);
  }
  return value;
}

bool IsLeasedLineOr56k(int32_t model) {
  return model == LeasedLine || model == Advanced56K;
}

ListControl RingsList() {
  ListControl list;
  for (int rings = kRingsMin; rings <= kRingsMax; ++rings) {
    list.entries.push_back(std::to_string(rings));
  }
  return list;
}

ListControl SavePowerSecondsList() {
  ListControl list;
  for (int seconds = kSavePowerSecondsStep; seconds <= kSavePowerSecondsMax;
       seconds += kSavePowerSecondsStep) {
    list.entries.push_back(std::to_string(seconds));
  }
  return list;
}

ListControl FlowControlList(int32_t model) {
  std::vector<int> flow_ids;
  if (!IsLeasedLineOr56k(model)) {
    flow_ids.push_back(ids::kFlowNone);
  }
  flow_ids.push_back(ids::kFlowHardware);
  flow_ids.push_back(ids::kFlowSoftware);
  return ListFromIds(flow_ids);
}

// 300 to 33600; an advanced 56K modem other than version 1.28b also gets 36000 to 56000
// (38400 is a line speed only).
ListControl SpeedList(const ModemIdentity& identity) {
  std::vector<int> speed_ids;
  for (int id = ids::kBaud300; id <= ids::kBaud33600; ++id) {
    speed_ids.push_back(id);
  }
  if (identity.model == Advanced56K &&
      !EqualsIgnoringCase(identity.revision, msg::kRevisionVersion128b)) {
    speed_ids.push_back(ids::kBaud36000);
    for (int id = ids::kBaud40000; id <= ids::kBaud56000; ++id) {
      speed_ids.push_back(id);
    }
  }
  return ListFromIds(speed_ids);
}

// Selects the stored text; when the list has no such entry it selects "9600" and the stored
// text becomes "9600".
void SelectSpeedOrFallback(ListControl& list, std::string& stored) {
  list.SelectByText(stored);
  if (list.selected < 0) {
    list.SelectByText(std::string(kFallbackSpeed));
    stored = std::string(kFallbackSpeed);
  }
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
  if (controls_.rings.entries.empty()) {
    controls_.rings = RingsList();
    controls_.save_power_seconds = SavePowerSecondsList();
  }
  controls_.flow_control = FlowControlList(sheet_.identity.model);
  controls_.auto_detect_maximum = SpeedList(sheet_.identity);
  controls_.fixed_speed = SpeedList(sheet_.identity);
}

void GeneralModemPage::RefreshModemControls() {
  if (controls_.rings.entries.empty()) {
    FillModemLists();
  }
  ShowStoredValues();
  controls_.band = UpdateHeaderBand(sheet_.identity);
  DecideEnabled();
  ModemSettings& modem = sheet_.modem.current;
  controls_.flow_control.SelectByText(modem.flow_control);
  if (controls_.flow_control.selected < 0 && !controls_.flow_control.entries.empty()) {
    // A flow control the list lacks (a file's "None" on a leased-line or advanced 56K modem)
    // gives way to the first entry, which is then also what the write sends.
    controls_.flow_control.selected = 0;
    modem.flow_control = controls_.flow_control.SelectedText();
  }
  ApplyRs485PortRules();
  SelectStoredSpeeds();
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
  controls_.fixed_speed_checked = modem.auto_detect_speed == 0;
}

void GeneralModemPage::DecideEnabled() {
  const int32_t model = sheet_.identity.model;
  const bool rs485_port_in_use =
      model == Rs485Port && sheet_.rs485.current.mode != res::Text(ids::kRs485ModeDisabled);
  controls_.save_power_seconds_enabled = controls_.save_power;
  controls_.disable_command_echo_enabled = true;
  // An RS485/RS422 port in use carries no handshake lines from the modem.
  controls_.flow_control_enabled = !rs485_port_in_use;
  controls_.ignore_dtr_enabled = !rs485_port_in_use;
  controls_.ignore_carrier_detect_enabled =
      model == GeneralPurpose || model == LeasedLine || model == Advanced56K;
  controls_.disable_data_compression_enabled = !controls_.disable_error_correction;
  controls_.rings_enabled = controls_.auto_answer;
  controls_.auto_detect_maximum_enabled = controls_.auto_speed_checked;
  controls_.fixed_speed_enabled = controls_.fixed_speed_checked;
}

// The port microcontroller of an RS485/RS422 modem needs the echo one way or the other and no
// flow control while its port is in use; what a file held gives way.
void GeneralModemPage::ApplyRs485PortRules() {
  if (sheet_.identity.model != Rs485Port) {
    return;
  }
  ModemSettings& modem = sheet_.modem.current;
  const std::string& mode = sheet_.rs485.current.mode;
  if (mode == res::Text(ids::kRs485Mode2WireRs485Half)) {
    controls_.disable_command_echo = true;
    controls_.disable_command_echo_enabled = false;
    modem.disable_command_echo = 1;
  }
  if (mode == res::Text(ids::kRs485Mode4WireRs422Full)) {
    controls_.disable_command_echo = false;
    controls_.disable_command_echo_enabled = false;
    modem.disable_command_echo = 0;
  }
  if (mode != res::Text(ids::kRs485ModeDisabled)) {
    modem.flow_control = res::Text(ids::kFlowNone);
    controls_.flow_control.SelectByText(modem.flow_control);
  }
}

// A speed the list does not offer (a shorter list for this model, or a file's value) is
// replaced by "9600" in the configuration itself.
void GeneralModemPage::SelectStoredSpeeds() {
  ModemSettings& modem = sheet_.modem.current;
  SelectSpeedOrFallback(controls_.auto_detect_maximum, modem.auto_detect_maximum);
  SelectSpeedOrFallback(controls_.fixed_speed, modem.fixed_speed);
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
  RefreshModemControls();
}

void GeneralModemPage::OnSpeedModeClicked(SpeedButton clicked) {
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
  RefreshModemControls();
  CommitShownSettings();
}

bool GeneralModemPage::ValidateModemPage() {
  ValidationReport report;
  ModemSettings& modem = sheet_.modem.current;
  const ModemIdentity& identity = sheet_.identity;
  if (EqualsIgnoringCase(identity.revision, msg::kRevision3) &&
      sheet_.self_dial.current.first_phone_number.size() > kRev3PhoneNumberLimit) {
    report.Add(msg::kModemPhone1TooLong);
  }
  if (identity.model == GeneralPurpose) {
    if (SpeedValue(modem.fixed_speed) > kGeneralPurposeSpeedLimit) {
      report.Add(msg::kModemFixedSpeedReset);
      modem.fixed_speed = std::string(kFallbackSpeed);
    }
    if (SpeedValue(modem.auto_detect_maximum) > kGeneralPurposeSpeedLimit) {
      report.Add(msg::kModemAutodetectSpeedReset);
      modem.auto_detect_maximum = std::string(kFallbackSpeed);
    }
  }
  if (modem.rings < kRingsMin || modem.rings > kRingsMax) {
    report.Add(msg::kModemRingsOutOfRange);
  }
  report.AddIfControlCharacters(msg::kFieldPhoneNumber1,
                                sheet_.self_dial.current.first_phone_number);
  report.AddIfControlCharacters(msg::kFieldPhoneNumber2,
                                sheet_.self_dial.current.second_phone_number);
  report.AddIfControlCharacters(msg::kFieldUserCommand, modem.user_command);
  return report.ShowIfFailed(sheet_.ui());
}

bool GeneralModemPage::WriteGeneralPurposeModemConfiguration() {
  if (!WriteGeneralPurpose(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  return true;
}

}  // namespace orvant
