/*
 * Makes a loaded configuration agree with what the settings pages can show for the connected
 * modem, and checks it for values the command encoders cannot carry. The choice lists are built
 * from string IDs through res::Text, and the Tidy functions rewrite stored texts to the first or
 * fallback entry of those lists when no entry begins with them. The Problems functions change
 * nothing and each return a ValidationReport for one page. ConfigurationProblems runs all five and
 * hands back only the first report that is not empty, so problems are shown one page at a time.
 */
#include "protocol/configuration_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "link/device_lines.h"
#include "model/text_format.h"
#include "model/text_tools.h"
#include "protocol/command_encoders.h"
#include "protocol/validation_report.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

using namespace self_dial_limits;

namespace {

// Auto-answer rings accepted by ModemSettingsProblems; the setup string clamps to the same 1 to
// 255.
constexpr int32_t kRingsMin = 1;
constexpr int32_t kRingsMax = 255;
// Phone number 1 of a revision 3 modem fits the modem's stored-number slot.
constexpr std::size_t kRev3PhoneNumberLimit = 31;
// The fastest modem-to-modem speed a general-purpose modem carries.
constexpr long kGeneralPurposeSpeedLimit = 33600;
// The speed that replaces one the modem or the list does not have.
constexpr std::string_view kFallbackSpeed = "9600";

// These two models have no "None" flow control and use the modem-chip baud list.
bool IsLeasedLineOr56k(int32_t model) {
  return model == LeasedLine || model == Advanced56K;
}

// One text per ID, kept in the order of the IDs.
std::vector<std::string> TextsOf(const std::vector<int>& text_ids) {
  std::vector<std::string> texts;
  texts.reserve(text_ids.size());
  for (const int id : text_ids) {
    texts.push_back(res::Text(id));
  }
  return texts;
}

// Whether a list of these choices shows the text as chosen: an entry that begins with it, in any
// letter case ("hardware" picks "Hardware (RTS/CTS)"); an empty text picks nothing.
bool Offers(const std::vector<std::string>& choices, const std::string& text) {
  // A prefix test, so an empty stored text is never offered and always falls back in the callers.
  return !text.empty() &&
         std::any_of(choices.begin(), choices.end(), [&](const std::string& choice) {
           return StartsWithIgnoringCase(choice, text);
         });
}

// Example: a stored "56000" on a modem whose list ends at 33600 matches no entry and becomes
// "9600".
void OfferedSpeedOrFallback(const std::vector<std::string>& speeds, std::string& stored) {
  if (!Offers(speeds, stored)) {
    stored = std::string(kFallbackSpeed);
  }
}

// The decimal value of a speed text as far as it has digits ("56000" -> 56000, "" -> 0).
long SpeedValue(std::string_view text) {
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      break;
    }
    // Reading stops at the first non-digit, so "33600 bps" gives 33600; the value never grows past
    // 1000000000.
    value = std::min<long>(value * 10 + (c - '0'), 1000000000L);
  }
  return value;
}

// The baud text as a number; 0 when it is not one.
long BaudValue(const std::string& text) {
  long value = 0;
  // from_chars needs a digit or sign at the start: "9600x" gives 9600, while " 9600", "" and
  // out-of-range text give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end != text.data() ? value : 0;
}

// "8N1" for 8 data bits, "None" parity and 1 stop bit.
std::string Combination(const ComSettings& settings) {
  // Only the first letter of the parity text is used: "7", "Even", "1" gives "7E1"; an empty
  // parity gives "71".
  std::string combination = settings.data_bits;
  if (!settings.parity.empty()) {
    combination += settings.parity.front();
  }
  return combination + settings.stop_bits;
}

template <std::size_t N>
bool OneOf(const std::string& combination, const std::array<const char*, N>& forbidden) {
  return std::any_of(forbidden.begin(), forbidden.end(),
                     [&](const char* entry) { return combination == entry; });
}

// Self-dialing models also refuse 8E2, 8O2 and 7N1; every other model refuses only 8 data bits
// with space or mark parity.
constexpr std::array<const char*, 7> kSelfDialForbidden = {"8S1", "8S2", "8M1", "8M2",
                                                           "8E2", "8O2", "7N1"};
constexpr std::array<const char*, 4> kForbidden = {"8S1", "8S2", "8M1", "8M2"};

// The highest retry count the country allows when the modem is to retry at all.
int32_t RetryCountMax(const std::string& country, int32_t retry_count) {
  // With no retries the country cap does not apply and the general count maximum is used.
  if (retry_count <= 0) {
    return kCountMax;
  }
  // The country is compared exactly with the message texts, so another spelling or letter case
  // gets kCountMax.
  if (country == msg::kCountryUnitedStates || country == msg::kCountryCanada) {
    return kRetryCountMaxNorthAmerica;
  }
  if (country == msg::kCountryAustralia) {
    return kRetryCountMaxAustralia;
  }
  return kCountMax;
}

int32_t RetryDelayMin(const std::string& country, int32_t retry_count) {
  // The Australian minimum delay applies only when the modem retries.
  return retry_count > 0 && country == msg::kCountryAustralia ? kRetryDelayMinAustralia
                                                              : kRetryDelayMin;
}

bool InRange(int32_t value, int32_t min, int32_t max) {
  return value >= min && value <= max;
}

}  // namespace

// Revision texts match in any letter case.
bool IsRevision3(const ModemIdentity& identity) {
  return EqualsIgnoringCase(identity.revision, msg::kRevision3);
}

const std::vector<int>& ComBaudRateIds(int32_t model) {
  using namespace ids;
  // The lists are built once and returned by reference for the life of the program. The
  // microcontroller list runs 2400 to 57600, the same range ComSettingsProblems accepts for those
  // models.
  static const std::vector<int> microcontroller = {kBaud2400,  kBaud4800,  kBaud9600, kBaud14400,
                                                   kBaud19200, kBaud38400, kBaud57600};
  static const std::vector<int> modem_chip = {kBaud300,   kBaud1200,  kBaud2400,
                                              kBaud4800,  kBaud9600,  kBaud19200,
                                              kBaud38400, kBaud57600, kBaud115200};
  static const std::vector<int> any = {kBaud300,   kBaud1200,  kBaud2400,  kBaud4800,  kBaud9600,
                                       kBaud14400, kBaud19200, kBaud38400, kBaud57600, kBaud115200};
  // Any model not named here, including unknown numbers, gets the full list.
  switch (model) {
    case SelfDialing:
    case Rs485Port:
      return microcontroller;
    case LeasedLine:
    case Advanced56K:
      return modem_chip;
    default:
      return any;
  }
}

std::vector<std::string> FlowControlChoices(int32_t model) {
  std::vector<int> flow_ids;
  // For leased-line and advanced 56K modems the first entry is therefore Hardware, which
  // TidyModemSettings uses as their fallback.
  if (!IsLeasedLineOr56k(model)) {
    flow_ids.push_back(ids::kFlowNone);
  }
  flow_ids.push_back(ids::kFlowHardware);
  flow_ids.push_back(ids::kFlowSoftware);
  return TextsOf(flow_ids);
}

std::vector<std::string> SpeedChoices(const ModemIdentity& identity) {
  std::vector<int> speed_ids;
  // Takes every ID from kBaud300 through kBaud33600, so the list follows the ID numbering.
  for (int id = ids::kBaud300; id <= ids::kBaud33600; ++id) {
    speed_ids.push_back(id);
  }
  // Only advanced 56K modems whose revision is not kRevisionVersion128b get the faster speeds;
  // from below kBaud40000 only kBaud36000 is added.
  if (identity.model == Advanced56K &&
      !EqualsIgnoringCase(identity.revision, msg::kRevisionVersion128b)) {
    speed_ids.push_back(ids::kBaud36000);
    for (int id = ids::kBaud40000; id <= ids::kBaud56000; ++id) {
      speed_ids.push_back(id);
    }
  }
  return TextsOf(speed_ids);
}

void TidyModemSettings(ModemSettings& modem, const ModemIdentity& identity,
                       const Rs485Settings& rs485) {
  const std::vector<std::string> flows = FlowControlChoices(identity.model);
  if (!Offers(flows, modem.flow_control)) {
    // A file's "None" on a leased-line or advanced 56K modem: the first entry is what the page
    // shows and so what the write sends.
    modem.flow_control = flows.front();
  }
  // Done after the flow fallback so that the RS485 rules win: half-duplex 2-wire turns command
  // echo off, full-duplex 4-wire turns it on, and any mode but disabled forces flow control to
  // None.
  if (identity.model == Rs485Port) {
    if (rs485.mode == res::Text(ids::kRs485Mode2WireRs485Half)) {
      modem.disable_command_echo = 1;
    }
    if (rs485.mode == res::Text(ids::kRs485Mode4WireRs422Full)) {
      modem.disable_command_echo = 0;
    }
    if (rs485.mode != res::Text(ids::kRs485ModeDisabled)) {
      modem.flow_control = res::Text(ids::kFlowNone);
    }
  }
  // Both stored speeds are checked against the same list and fall back to "9600".
  const std::vector<std::string> speeds = SpeedChoices(identity);
  OfferedSpeedOrFallback(speeds, modem.auto_detect_maximum);
  OfferedSpeedOrFallback(speeds, modem.fixed_speed);
}

void TidySelfDialSettings(SelfDialSettings& self_dial) {
  // The order matters: an empty first number clears the second, and the next test then also sets
  // the dial order to first number only.
  if (self_dial.first_phone_number.empty()) {
    self_dial.second_phone_number.clear();
  }
  if (self_dial.second_phone_number.empty()) {
    self_dial.dial_order = res::Text(ids::kDialFirstNumberOnly);
  }
  // Without an acknowledgement the resend count is set to 1, the value the page shows for it.
  if (self_dial.ack_message.empty()) {
    self_dial.resend_id_count = 1;
  }
}

// Rewrites the same speeds that ModemSettingsProblems reports with its speed-reset messages;
// TidyConfiguration does not call it.
void ResetSpeedsAboveGeneralPurposeLimit(ModemSettings& modem, const ModemIdentity& identity) {
  if (identity.model != GeneralPurpose) {
    return;
  }
  if (SpeedValue(modem.fixed_speed) > kGeneralPurposeSpeedLimit) {
    modem.fixed_speed = std::string(kFallbackSpeed);
  }
  if (SpeedValue(modem.auto_detect_maximum) > kGeneralPurposeSpeedLimit) {
    modem.auto_detect_maximum = std::string(kFallbackSpeed);
  }
}

// Modem settings are tidied for every model, self-dial settings only for self-dialing modems.
void TidyConfiguration(Configuration& config, const ModemIdentity& identity) {
  TidyModemSettings(config.modem, identity, config.rs485);
  if (identity.model == SelfDialing) {
    TidySelfDialSettings(config.self_dial);
  }
}

ValidationReport ComSettingsProblems(const ComSettings& settings, int32_t model) {
  ValidationReport report;
  // Valid devices are 0 to kComPortCount - 1.
  if (settings.device < 0 || settings.device >= kComPortCount) {
    report.Add(SettingsField::ComDevice, msg::kComInvalidPort);
  }
  const long baud = BaudValue(settings.baud_rate);
  // Self-dialing and RS485 models need a rate from 2400 to 57600; other models only need the text
  // to read as a nonzero number.
  const bool microcontroller = model == SelfDialing || model == Rs485Port;
  if (microcontroller && (baud < 2400 || baud > 57600)) {
    report.Add(SettingsField::ComBaudRate, msg::kComInvalidBaudRate);
  } else if (!microcontroller && baud == 0) {
    report.Add(SettingsField::ComBaudRate, msg::kComNoBaudRate);
  }
  const std::string combination = Combination(settings);
  // At most one data format message is added: self-dialing models check only their own list, and
  // the 7N1 test is reached only when the shorter list did not match.
  if (model == SelfDialing) {
    if (OneOf(combination, kSelfDialForbidden)) {
      report.Add(SettingsField::ComDataFormat, msg::kComInvalidCombinationsSelfDial);
    }
  } else if (OneOf(combination, kForbidden)) {
    report.Add(SettingsField::ComDataFormat, msg::kComInvalidCombinations);
  } else if ((model == LeasedLine || model == Advanced56K) && combination == "7N1") {
    report.Add(SettingsField::ComDataFormat, msg::kComInvalidCombination7N1);
  }
  return report;
}

ValidationReport ModemSettingsProblems(const ModemSettings& modem,
                                       const SelfDialSettings& self_dial,
                                       const ModemIdentity& identity) {
  ValidationReport report;
  // Applied to every revision 3 modem whatever its model, and whether or not self-dial is on.
  if (IsRevision3(identity) && self_dial.first_phone_number.size() > kRev3PhoneNumberLimit) {
    report.Add(SettingsField::FirstPhoneNumber, msg::kModemPhone1TooLong);
  }
  if (identity.model == GeneralPurpose) {
    if (SpeedValue(modem.fixed_speed) > kGeneralPurposeSpeedLimit) {
      report.Add(SettingsField::FixedSpeed, msg::kModemFixedSpeedReset);
    }
    if (SpeedValue(modem.auto_detect_maximum) > kGeneralPurposeSpeedLimit) {
      report.Add(SettingsField::AutoDetectMaximum, msg::kModemAutodetectSpeedReset);
    }
  }
  // Rings are checked for every model.
  if (modem.rings < kRingsMin || modem.rings > kRingsMax) {
    report.Add(SettingsField::Rings, msg::kModemRingsOutOfRange);
  }
  // Phone numbers and the user command go into AT lines, so each field is checked separately and
  // reported under its own field name.
  report.AddIfControlCharacters(SettingsField::FirstPhoneNumber, msg::kFieldPhoneNumber1,
                                self_dial.first_phone_number);
  report.AddIfControlCharacters(SettingsField::SecondPhoneNumber, msg::kFieldPhoneNumber2,
                                self_dial.second_phone_number);
  report.AddIfControlCharacters(SettingsField::UserCommand, msg::kFieldUserCommand,
                                modem.user_command);
  return report;
}

ValidationReport SelfDialSettingsProblems(const SelfDialSettings& settings,
                                          const ModemIdentity& identity,
                                          const std::string& country) {
  ValidationReport report;
  // Other models return an empty report, so no self-dial check can block them.
  if (identity.model != SelfDialing) {
    return report;
  }
  const bool enabled = settings.self_dial_enabled != 0;
  const bool rev3 = IsRevision3(identity);
  const auto rev3_length = static_cast<std::size_t>(kPhoneMaxLengthRev3);
  // The phone checks apply only while self-dial is enabled.
  if (enabled && settings.first_phone_number.empty()) {
    report.Add(SettingsField::FirstPhoneNumber, msg::kSelfDialNoPhoneNumber);
  }
  if (enabled && rev3 && settings.first_phone_number.size() > rev3_length) {
    report.Add(SettingsField::FirstPhoneNumber, msg::kSelfDialFirstPhoneTooLong);
  }
  if (enabled && rev3 && settings.second_phone_number.size() > rev3_length) {
    report.Add(SettingsField::SecondPhoneNumber, msg::kSelfDialSecondPhoneTooLong);
  }
  // These firmware checks run even with self-dial disabled; a firmware of 0 (not read) fails both
  // when the option is set.
  if (settings.continuous_connection != 0 && identity.firmware < kFirmwareContinuousConnect) {
    report.Add(SettingsField::ContinuousConnection, msg::kSelfDialContinuousNeedsFirmware);
  }
  if (settings.block_com_port != 0 && identity.firmware < kFirmwareSelfDialBlockComPort) {
    report.Add(SettingsField::SelfDialBlockComPort, msg::kSelfDialBlockNeedsFirmware);
  }
  // Values the page's fields would refuse (from a file): they would not fit the "S", "I" and
  // "K" strings as they stand.
  if (!InRange(settings.send_id_delay, kDelayMin, kDelayMax)) {
    report.Add(SettingsField::SendIdDelay, msg::kSelfDialSendIdDelayOutOfRange);
  }
  if (!InRange(settings.resend_id_delay, kDelayMin, kDelayMax)) {
    report.Add(SettingsField::ResendIdDelay, msg::kSelfDialResendIdDelayOutOfRange);
  }
  // Without an acknowledgement the count does not matter and the page shows 1 for it.
  const bool unused_count = settings.resend_id_count == 0 && settings.ack_message.empty();
  if (!unused_count && !InRange(settings.resend_id_count, kCountMin, kCountMax)) {
    report.Add(SettingsField::ResendIdCount, msg::kSelfDialResendIdCountOutOfRange);
  }
  // The upper limit depends on the count itself: a count of 0 is checked against kCountMax, a
  // positive count against the country cap. The message shows the limit that was applied.
  const int32_t retry_max = RetryCountMax(country, settings.retry_count);
  if (!InRange(settings.retry_count, kRetryCountMin, retry_max)) {
    report.Add(SettingsField::RetryCount,
               FormatText(msg::kSelfDialRetryCountOutOfRange, retry_max));
  }
  // The lower limit in tenths of a second is shown in minutes to one decimal; for example, 900
  // tenths with 600 tenths per minute is shown as "1.5".
  const int32_t delay_min = RetryDelayMin(country, settings.retry_count);
  if (!InRange(settings.retry_delay, delay_min, kRetryDelayMax)) {
    const double minutes = static_cast<double>(delay_min) / static_cast<double>(kTenthsPerMinute);
    report.Add(SettingsField::RetryDelay,
               FormatText(msg::kSelfDialRetryDelayOutOfRange, FormatText("%.1f", minutes).c_str()));
  }
  // Lengths are counted in bytes of the stored text.
  if (settings.id_message.size() > static_cast<std::size_t>(kMessageMaxLength)) {
    report.Add(SettingsField::IdMessage, msg::kSelfDialIdMessageTooLong);
  }
  if (settings.ack_message.size() > static_cast<std::size_t>(kMessageMaxLength)) {
    report.Add(SettingsField::AckMessage, msg::kSelfDialAckMessageTooLong);
  }
  return report;
}

ValidationReport LeasedLineSettingsProblems(const LeasedLineSettings& settings, int32_t model) {
  ValidationReport report;
  // Only leased-line modems check the mode, which must lie from kStandardDialupMode to
  // kLeasedLineSlaveMode.
  if (model == LeasedLine && (settings.leased_line_mode < kStandardDialupMode ||
                              settings.leased_line_mode > kLeasedLineSlaveMode)) {
    report.Add(SettingsField::LeasedLineMode, msg::kLeasedLineUnknownMode);
  }
  return report;
}

ValidationReport AdvancedSettingsProblems(const AdvancedSettings& settings, int32_t model) {
  ValidationReport report;
  if (model != Advanced56K) {
    return report;
  }
  // A validation password is always required. The location password and callback number are
  // required only when callback security is on.
  if (settings.validation_password.empty()) {
    report.Add(SettingsField::ValidationPassword, msg::kAdvancedNoValidationPassword);
  }
  if (settings.callback_security != 0 && settings.location_password.empty()) {
    report.Add(SettingsField::LocationPassword, msg::kAdvancedNoLocationPassword);
  }
  if (settings.callback_security != 0 && settings.callback_phone_number.empty()) {
    report.Add(SettingsField::CallbackPhoneNumber, msg::kAdvancedNoCallbackPhone);
  }
  report.AddIfControlCharacters(SettingsField::ValidationPassword, msg::kFieldValidationPassword,
                                settings.validation_password);
  report.AddIfControlCharacters(SettingsField::NewPassword, msg::kFieldNewPassword,
                                settings.new_password);
  report.AddIfControlCharacters(SettingsField::LocationPassword, msg::kFieldLocationPassword,
                                settings.location_password);
  report.AddIfControlCharacters(SettingsField::CallbackPhoneNumber, msg::kFieldCallbackPhoneNumber,
                                settings.callback_phone_number);
  return report;
}

ValidationReport ConfigurationProblems(const Configuration& config, const ModemIdentity& identity) {
  const int32_t model = identity.model;
  // All five reports are built before the loop, but only the first non-empty one in this page
  // order is returned; when all are empty, an empty report is returned.
  for (const ValidationReport& problems :
       {ComSettingsProblems(config.com, model),
        ModemSettingsProblems(config.modem, config.self_dial, identity),
        SelfDialSettingsProblems(config.self_dial, identity, config.country),
        LeasedLineSettingsProblems(config.leased_line, model),
        AdvancedSettingsProblems(config.advanced, model)}) {
    if (!problems.Empty()) {
      return problems;
    }
  }
  return {};
}

}  // namespace orvant
