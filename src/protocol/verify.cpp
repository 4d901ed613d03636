/*
 * Reads back what the plan's modem can report and compares it, field by field, with what the
 * plan's command slots send. VerifyWrite picks the read-back by model and fills a ModemReadings;
 * any read failure ends in a Failed result carrying its reason. Otherwise CompareWithPlan decodes
 * the plan's self-dial or RS485 strings again and passes each field through a Comparison, which
 * puts it into either the verified list or the differences. Stored phone numbers are compared on
 * every model, and the settings no command can read are appended as not verifiable. The remaining
 * functions turn a result into text for the differences box and the history.
 */
#include "protocol/verify.h"

#include <functional>

#include "model/modem_model.h"
#include "model/text_format.h"
#include "model/text_tools.h"
#include "protocol/command_encoders.h"
#include "protocol/modem_writes.h"
#include "protocol/rs485_setup_string.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// The labels of the fields as the pages show them.
constexpr std::string_view kIdMessage = "ID Message";
constexpr std::string_view kAckMessage = "ACK Message";
constexpr std::string_view kSendIdDelay = "Send ID Delay";
constexpr std::string_view kResendIdDelay = "Resend ID Delay";
constexpr std::string_view kRetryDelay = "Self-Dial Retry Delay";
constexpr std::string_view kResendIdCount = "Resend ID Count";
constexpr std::string_view kRetryCount = "Self-Dial Retry Count";
constexpr std::string_view kEnableSelfDial = "Enable Self-Dial";
constexpr std::string_view kDialOrder = "Dial Order";
constexpr std::string_view kTransmitId = "Transmit an ID";
constexpr std::string_view kBlockComPort = "Block Com Port Till Connected";
constexpr std::string_view kContinuousConnection = "Continuous Connection Option";
constexpr std::string_view kBaudRate = "Baud Rate";
constexpr std::string_view kPortFormat = "Data Bits, Parity, Stop Bits";
constexpr std::string_view kCommunicationMode = "Communication Mode";
constexpr std::string_view kTermination = "End Station on Network (termination recommended)";
constexpr std::string_view kBiasing = "Master Station on Network (biasing recommended)";
constexpr std::string_view kFirstPhone = "First Phone #";
constexpr std::string_view kSecondPhone = "Second Phone #";

// 600 tenths of a second make a minute, so a retry delay of 1800 shows as "3.00 Min".
constexpr int32_t kTenthsPerMinute = 600;

using ShowValue = std::function<std::string(int32_t)>;

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

// Delays are held in tenths of a second: 25 shows as "2.5 Sec".
std::string Seconds(int32_t tenths) {
  return FormatText("%.1f Sec", tenths / 10.0);
}

// 1801 tenths gives 3.0017, printed as "3.00 Min", the same as 1800. This is why Comparison::Value
// adds the raw numbers when the texts match.
std::string Minutes(int32_t tenths) {
  return FormatText("%.2f Min", static_cast<double>(tenths) / kTenthsPerMinute);
}

std::string Number(int32_t value) {
  return std::to_string(value);
}

// A code outside the three dial orders is shown as "code N" rather than dropped, so an unexpected
// value read back still appears in a difference.
std::string DialOrder(int32_t mode) {
  switch (mode) {
    case kDialModeFirstOnly:
      return res::Text(ids::kDialFirstNumberOnly);
    case kDialModeSecondAfterRetries:
      return res::Text(ids::kDialSecondAfterRetries);
    case kDialModeAlternate:
      return res::Text(ids::kDialAlternate);
    default:
      return FormatText("code %d", static_cast<int>(mode));
  }
}

std::string IdMode(int32_t mode) {
  switch (mode) {
    case 0:
      return "off";
    case 1:
      return "on";
    case 2:
      return "on, waiting for the ACK Message";
    default:
      return FormatText("code %d", static_cast<int>(mode));
  }
}

// The baud rate text of a microcontroller's baud code; "code N" for a code that stands for none.
std::string BaudRate(int32_t code) {
  // Applies the code to a default ComSettings and encodes the resulting baud rate again. Only when
  // that round trip gives back the same code is the rate text shown; any other code shows as "code
  // N".
  ComSettings com;
  ApplyPortSettingCodes(com, code, 0);
  return BaudCode(com.baud_rate) == code ? com.baud_rate
                                         : FormatText("code %d", static_cast<int>(code));
}

// "8, None, 1" as the RS485/RS422 page's port line shows a format code.
std::string PortFormat(int32_t code) {
  // The same round trip for the format, with a fixed baud code passed only to fill the other
  // argument; only the format part is checked.
  ComSettings com;
  ApplyPortSettingCodes(com, 2, code);
  return FormatCode(com) == code ? com.data_bits + ", " + com.parity + ", " + com.stop_bits
                                 : FormatText("code %d", static_cast<int>(code));
}

// Only 0 to 3 are named, because Rs485ModeOfCode gives the RS422 text for every other code and
// would hide an unknown one.
std::string Rs485Mode(int32_t code) {
  return code >= 0 && code <= 3 ? Rs485ModeOfCode(code)
                                : FormatText("code %d", static_cast<int>(code));
}

// The block byte as the page shows it; a byte other than the one a write sends is named.
std::string Rs485Block(int32_t byte) {
  // 0 and the block byte itself show as plain off and on. Any other byte shows on or off by
  // whether it shares a bit with the block byte, followed by the byte in hex: 0x08 gives "on
  // (08)".
  if (byte == 0 || byte == kRs485BlockByte) {
    return OnOff(byte != 0);
  }
  return FormatText("%s (%2.2X)", OnOff((byte & kRs485BlockByte) != 0).c_str(),
                    static_cast<unsigned>(byte));
}

// Adds each field to the verified fields or to the differences.
class Comparison {
 public:
  // Holds a reference to the result, so the result must outlive the comparison. Every field passed
  // in lands in exactly one of its two lists.
  explicit Comparison(VerifyResult& result) : result_(result) {}

  // Values that differ but look alike on the page ("3.00 Min" for 1800 and 1801 tenths) are
  // shown with the numbers the modem holds.
  void Value(std::string_view field, int32_t sent, int32_t read, const ShowValue& show) {
    std::string sent_text = show(sent);
    std::string read_text = show(read);
    // Whether the field matches is decided on the numbers, not the texts, so 1800 against 1801 is
    // still a difference even though both show "3.00 Min".
    if (sent != read && sent_text == read_text) {
      sent_text += FormatText(" (%d)", static_cast<int>(sent));
      read_text += FormatText(" (%d)", static_cast<int>(read));
    }
    Text(field, sent_text, read_text, sent == read);
  }
  void Bit(std::string_view field, int32_t sent, int32_t read, int32_t bit) {
    // Both values are masked to the one bit, and "on" means that bit is set, so no other bit of
    // the byte affects the field. For bit 0x02, the values 0x03 and 0x02 both read "on" and match.
    Value(field, sent & bit, read & bit, [bit](int32_t value) { return OnOff(value == bit); });
  }
  void Text(std::string_view field, const std::string& sent, const std::string& read) {
    Text(field, sent, read, sent == read);
  }

 private:
  // A match records only the label; a difference records the label with both shown texts.
  void Text(std::string_view field, const std::string& sent, const std::string& read, bool same) {
    if (same) {
      result_.verified.emplace_back(field);
    } else {
      result_.differences.push_back({std::string(field), sent, read});
    }
  }
  VerifyResult& result_;
};

void CompareSelfDialRecord(const SelfDialSetupRecord& sent, const SelfDialSetupRecord& read,
                           Comparison& compare) {
  compare.Value(kSendIdDelay, sent.send_id_delay, read.send_id_delay, Seconds);
  compare.Value(kResendIdDelay, sent.resend_id_delay, read.resend_id_delay, Seconds);
  compare.Value(kRetryDelay, sent.retry_delay, read.retry_delay, Minutes);
  compare.Value(kResendIdCount, sent.resend_id_count, read.resend_id_count, Number);
  compare.Value(kRetryCount, sent.retry_count, read.retry_count, Number);
  const int32_t sent_mode = sent.dial_flags & kDialFlagModeMask;
  const int32_t read_mode = read.dial_flags & kDialFlagModeMask;
  // Self-dial on or off is compared as a yes/no of the mode. The dial order is compared only when
  // both sides have self-dial on, so a disabled modem does not also report a dial-order
  // difference.
  compare.Value(kEnableSelfDial, sent_mode != kDialModeDisabled, read_mode != kDialModeDisabled,
                [](int32_t on) { return OnOff(on != 0); });
  if (sent_mode != kDialModeDisabled && read_mode != kDialModeDisabled) {
    compare.Value(kDialOrder, sent_mode, read_mode, DialOrder);
  }
  compare.Bit(kBlockComPort, sent.dial_flags, read.dial_flags, kDialFlagBlockComPort);
  compare.Bit(kContinuousConnection, sent.dial_flags, read.dial_flags,
              kDialFlagContinuousConnection);
  compare.Value(kTransmitId, sent.id_mode, read.id_mode, IdMode);
  compare.Value(kBaudRate, sent.baud_code, read.baud_code, BaudRate);
  compare.Value(kPortFormat, sent.format_code, read.format_code, PortFormat);
}

// The self-dial strings of the plan against the memory (an empty memory when none was read).
void CompareSelfDial(const CommandSlots& slots, const SelfDialMemory& read, Comparison& compare) {
  // A slot that does not decode is left out, so that field appears in neither list.
  if (const auto id = DecodeSelfDialMessageString(slots.self_dial_id)) {
    compare.Text(kIdMessage, *id, read.id_message);
  }
  if (const auto ack = DecodeSelfDialMessageString(slots.self_dial_ack)) {
    compare.Text(kAckMessage, *ack, read.ack_message);
  }
  // The final pass sends the blocking string: the memory keeps it.
  if (const auto sent = DecodeSelfDialSetupString(slots.self_dial_setup_blocking)) {
    CompareSelfDialRecord(*sent, read.setup, compare);
  }
}

void CompareRs485(const CommandSlots& slots, const Rs485Memory& read, Comparison& compare) {
  // Without a decodable final-pass string, nothing of the RS485 memory is compared.
  const auto sent = DecodeRs485SetupString(slots.rs485_setup_final_pass);
  if (!sent) {
    return;
  }
  const Rs485Memory& fields = sent->fields;
  compare.Value(kCommunicationMode, fields.mode_code, read.mode_code, Rs485Mode);
  compare.Bit(kTermination, fields.option_bits, read.option_bits, kRs485OptionTermination);
  compare.Bit(kBiasing, fields.option_bits, read.option_bits, kRs485OptionBiasing);
  // The block byte is compared only when the sent string carried one; BuildRs485SetupString adds
  // it only from firmware kFirmwareRs485BlockByte on.
  if (sent->has_block_byte) {
    compare.Value(kBlockComPort, fields.block_byte, read.block_byte, Rs485Block);
  }
  compare.Value(kBaudRate, fields.baud_code, read.baud_code, BaudRate);
  compare.Value(kPortFormat, fields.format_code, read.format_code, PortFormat);
}

// The number a stored-number line sends ("AT&Z0=5551234\r\n" -> "5551234"), as "AT&V" can show
// it (without trailing blanks); nothing when the slot sends no stored number.
std::optional<std::string> SentNumber(const std::string& slot, std::string_view prefix) {
  // A slot with another prefix means the plan sends no number in it.
  if (!slot.starts_with(prefix)) {
    return std::nullopt;
  }
  std::string number = slot.substr(prefix.size());
  if (number.ends_with(cmd::kLineEnd)) {
    number.resize(number.size() - cmd::kLineEnd.size());
  }
  // Trailing blanks are dropped to match how "AT&V" shows the number: "555 1234  " compares as
  // "555 1234".
  return WithoutTrailingBlanks(std::move(number));
}

// The stored-number read is made only when this is true for at least one of the two slots.
bool SendsStoredNumbers(const WritePlan& plan) {
  return SentNumber(plan.slots.phone_number_0, cmd::kStoredNumber0Prefix) ||
         SentNumber(plan.slots.phone_number_1, cmd::kStoredNumber1Prefix);
}

void CompareStoredNumbers(const CommandSlots& slots, const ModemReadings& read,
                          VerifyResult& result, Comparison& compare) {
  // When the reply had no line of numbers, both numbers compare against empty strings, so a sent
  // number shows up as a difference.
  const StoredPhoneNumbers held = read.stored_numbers.value_or(StoredPhoneNumbers{});
  const auto compare_number = [&](std::string_view field, const std::string& slot,
                                  std::string_view prefix, const std::string& number) {
    const std::optional<std::string> sent = SentNumber(slot, prefix);
    if (!sent) {
      return;
    }
    // When the numbers could not be asked for, each sent number goes to not verifiable, with the
    // reason, instead of being compared.
    if (!read.stored_numbers_unreadable.empty()) {
      result.not_verifiable.push_back(std::string(field) + " (" + read.stored_numbers_unreadable +
                                      ")");
      return;
    }
    compare.Text(field, *sent, number);
  };
  compare_number(kFirstPhone, slots.phone_number_0, cmd::kStoredNumber0Prefix, held.first);
  compare_number(kSecondPhone, slots.phone_number_1, cmd::kStoredNumber1Prefix, held.second);
}

// What the plan sends that no command of the modem reads back: the AT settings beyond the
// stored numbers, and the leased-line and callback security settings.
std::vector<std::string> NotVerifiable(const WritePlan& plan) {
  // The three AT items are listed for every model, whether or not the plan fills their slots.
  std::vector<std::string> items = {std::string(msg::kItemModemSetup),
                                    std::string(msg::kItemModemSpeed),
                                    std::string(msg::kItemUserCommand)};
  if (plan.identity.model == LeasedLine) {
    items.emplace_back(msg::kItemLeasedLineMode);
    items.emplace_back(msg::kItemBlockComPort);
  }
  if (plan.identity.model == Advanced56K) {
    items.emplace_back(msg::kItemCallbackSecurityEnable);
    // The location password and callback number are listed only when callback security is on.
    if (plan.advanced.callback_security != 0) {
      items.emplace_back(msg::kItemLocationPassword);
      items.emplace_back(msg::kItemCallbackPhoneNumber);
    }
    items.emplace_back(msg::kItemBlockComPort);
  }
  return items;
}

// Leased-line and Advanced56K modems get the AT job config with the flag set; every other model
// gets it without.
SerialPortConfig AtReadConfig(const WritePlan& plan) {
  const int32_t model = plan.identity.model;
  return AtJobPortConfig(plan.com, model == LeasedLine || model == Advanced56K);
}

// Asks "AT&V" for the stored numbers when the plan sends any. Answers why it failed, or "".
std::string ReadNumbersForVerify(const JobServices& services, const WritePlan& plan,
                                 ModemReadings& read) {
  if (!SendsStoredNumbers(plan)) {
    return {};
  }
  const StoredNumbersReading numbers = ReadStoredPhoneNumbers(services, AtReadConfig(plan));
  // A failed job ends the verify with this reason. A reply without the number line is not a
  // failure; it leaves stored_numbers empty.
  if (numbers.failure != 0) {
    return "the stored phone numbers could not be read";
  }
  read.stored_numbers = numbers.numbers;
  return {};
}

// The self-dial memory, then the stored numbers while the first pass has the block bit off,
// then the second pass, which puts the block bit back as the first pass found it (it runs also
// when the numbers could not be read, so the modem is not left unblocked).
std::string ReadSelfDialForVerify(const JobServices& services, const WritePlan& plan,
                                  ModemReadings& read) {
  // Starts from the plan's COM settings and identity. The self-dial settings the first pass takes
  // into it are not used afterwards.
  SelfDialReadBack into{plan.com, SelfDialSettings{}, plan.identity, std::nullopt};
  if (ReadSelfDialPass(services, into, true) != 0 || !into.memory) {
    return "the self-dial microcontroller's memory could not be read";
  }
  read.self_dial = into.memory;
  // The numbers are read between the passes, while the first pass has left the block bit cleared.
  std::string failure = ReadNumbersForVerify(services, plan, read);
  // The second pass always runs. Its failure is reported only when no earlier reason is set, so
  // the first failure is the one returned.
  if (ReadSelfDialPass(services, into, false) != 0 && failure.empty()) {
    failure = "the self-dial microcontroller's block setting could not be put back";
  }
  return failure;
}

// The port microcontroller's memory, then the stored numbers unless the port microcontroller
// keeps the COM port from the modem (its block setting on).
std::string ReadRs485ForVerify(const JobServices& services, const WritePlan& plan,
                               ModemReadings& read) {
  read.rs485 = ReadBackRs485(services, plan.com.device);
  if (!read.rs485) {
    return "the RS485/RS422 port microcontroller's memory could not be read";
  }
  // The port counts as blocked only on firmware with the block byte, and only when the byte read
  // shares a bit with the block byte. In that case "AT&V" is not sent, and the numbers become not
  // verifiable instead of failing the verify.
  const bool blocked = plan.identity.firmware >= kFirmwareRs485BlockByte &&
                       (read.rs485->block_byte & kRs485BlockByte) != 0;
  if (blocked && SendsStoredNumbers(plan)) {
    read.stored_numbers_unreadable =
        "the port microcontroller blocks the COM port until a connection stands";
    return {};
  }
  return ReadNumbersForVerify(services, plan, read);
}

}  // namespace

// The separator goes only between differences, never before the first one.
std::string JoinedDifferences(const VerifyResult& result, std::string_view separator) {
  std::string text;
  for (const FieldDifference& difference : result.differences) {
    if (!text.empty()) {
      text += separator;
    }
    text += DifferenceText(difference);
  }
  return text;
}

// A missing memory is compared as a default-constructed one, so the sent fields are checked
// against its default values instead of being skipped.
VerifyResult CompareWithPlan(const WritePlan& plan, const ModemReadings& read) {
  VerifyResult result;
  Comparison compare(result);
  if (plan.identity.model == SelfDialing) {
    CompareSelfDial(plan.slots, read.self_dial.value_or(SelfDialMemory{}), compare);
  } else if (plan.identity.model == Rs485Port) {
    CompareRs485(plan.slots, read.rs485.value_or(Rs485Memory{}), compare);
  }
  CompareStoredNumbers(plan.slots, read, result, compare);
  for (std::string& item : NotVerifiable(plan)) {
    result.not_verifiable.push_back(std::move(item));
  }
  // Not-verifiable items never change the outcome; only differences make it Different.
  result.outcome = result.differences.empty() ? VerifyOutcome::Verified : VerifyOutcome::Different;
  return result;
}

VerifyResult VerifyWrite(const JobServices& services, const WritePlan& plan) {
  ModemReadings read;
  std::string failure;
  // Every model other than self-dialing and RS485 has only its stored numbers read, and only when
  // the plan sends any.
  switch (plan.identity.model) {
    case SelfDialing:
      failure = ReadSelfDialForVerify(services, plan, read);
      break;
    case Rs485Port:
      failure = ReadRs485ForVerify(services, plan, read);
      break;
    default:
      failure = ReadNumbersForVerify(services, plan, read);
      break;
  }
  if (!failure.empty()) {
    VerifyResult result;
    result.outcome = VerifyOutcome::Failed;
    result.message = failure;
    return result;
  }
  return CompareWithPlan(plan, read);
}

// Failed breaks out of the switch to the final return, which also answers for any value outside
// the three.
std::string_view VerifyOutcomeWord(VerifyOutcome outcome) {
  switch (outcome) {
    case VerifyOutcome::Verified:
      return "verified";
    case VerifyOutcome::Different:
      return "different";
    case VerifyOutcome::Failed:
      break;
  }
  return "failed";
}

std::string DifferenceText(const FieldDifference& difference) {
  return difference.field + ": sent \"" + difference.sent + "\", read \"" + difference.read + "\"";
}

std::string VerifyDifferencesText(const VerifyResult& result) {
  // Failed is checked first: a failed result has no differences and would otherwise read
  // "verified".
  if (result.outcome == VerifyOutcome::Failed) {
    return result.message;
  }
  if (result.differences.empty()) {
    return "verified";
  }
  return JoinedDifferences(result, "\n");
}

std::string VerifyHistoryText(const VerifyResult& verify) {
  switch (verify.outcome) {
    case VerifyOutcome::Verified:
      return "verified";
    case VerifyOutcome::Different:
      break;
    case VerifyOutcome::Failed:
      return "failed: " + verify.message;
  }
  // Different breaks out of the switch to here; the differences are joined with "; " so the
  // history keeps them on one line.
  return "different: " + JoinedDifferences(verify, "; ");
}

}  // namespace orvant
