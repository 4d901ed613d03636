/*
 * Turns the pages' settings into the texts a write sends. AT lines for setup, serial rate, speed,
 * stored numbers and the user command each end with cmd::kLineEnd. The self-dial microcontroller
 * strings are hexadecimal fields closed by a checksum over their two-digit groups. Settings texts
 * are matched against the string table; a text that matches no entry gives an empty item or a
 * default code. BaudCode, FormatCode and ApplyPortSettingCodes map COM settings to numeric codes
 * and back through the same tables.
 */
#include "protocol/command_encoders.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>
#include <string_view>

#include "model/text_format.h"
#include "model/text_tools.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// Parity codes as ParityCode gives them.
constexpr uint8_t kParityCodeNone = 0;
// Mark and space follow as 3 and 4; kParityOrder in FormatCode indexes them in that order.
constexpr uint8_t kParityCodeOdd = 1;
constexpr uint8_t kParityCodeEven = 2;

constexpr int32_t kByteMax = 0xFF;
constexpr int32_t kWordMax = 0xFFFF;
// The auto-answer item clamps rings to this range, so 0 still answers after one ring and 300 is
// sent as 255.
constexpr int32_t kRingsMin = 1;
constexpr int32_t kRingsMax = 255;

// The leading decimal number of a text as the C library's atoi reads it (blanks, a sign, then
// digits; 0 when there are none), without overflow.
long LeadingNumber(std::string_view text) {
  // Examples: "  -12ab" gives -12, "9600 baud" gives 9600, and "" or "abc" gives 0.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Clamping at every step stops overflow: any longer run of digits stays at INT_MAX.
    value = std::min<long>(INT_MAX, value * 10 + (text[i] - '0'));
  }
  // The sign is applied after clamping, so the smallest result is -INT_MAX.
  return negative ? -value : value;
}

std::string AtLine(std::string body) {
  // An empty body becomes the line end alone; for example, an unknown revision's speed line
  // reaches the modem this way.
  body += cmd::kLineEnd;
  return body;
}

// --- setup line -------------------------------------------------------------------------------

std::string_view FlowControlItem(const std::string& flow_control) {
  // Matching ignores case; a text that matches none of the three names adds no flow-control item
  // to the setup line.
  if (EqualsIgnoringCase(flow_control, res::Text(ids::kFlowNone))) {
    return cmd::kSetupFlowNone;
  }
  if (EqualsIgnoringCase(flow_control, res::Text(ids::kFlowHardware))) {
    return cmd::kSetupFlowHardware;
  }
  if (EqualsIgnoringCase(flow_control, res::Text(ids::kFlowSoftware))) {
    return cmd::kSetupFlowSoftware;
  }
  return {};
}

bool UsesV92Registers(int32_t model) {
  return model == LeasedLine || model == Advanced56K;
}

std::string PowerSavingItem(const ModemSettings& modem, int32_t model) {
  const bool v92 = UsesV92Registers(model);
  // Zero chooses the off item. Any other value sends the prefix followed by the seconds text, with
  // line breaks removed but not otherwise checked.
  if (modem.save_power == 0) {
    return std::string(v92 ? cmd::kSetupPowerSaveOffV92 : cmd::kSetupPowerSaveOff);
  }
  return std::string(v92 ? cmd::kSetupPowerSavePrefixV92 : cmd::kSetupPowerSavePrefix) +
         WithoutLineBreaks(modem.save_power_seconds);
}

bool HasEightDataBits(const ComSettings& com) {
  // LeadingNumber accepts both "8" and "8 bits"; anything else counts as seven data bits in the
  // framing item and in FormatCode.
  return LeadingNumber(com.data_bits) == 8;
}
bool HasTwoStopBits(const ComSettings& com) {
  // Any nonzero stop-bits code counts as two stop bits.
  return StopBitsCode(com.stop_bits) != 0;
}

// Character framing of the leased-line and advanced 56K modems. Eight data bits with mark or
// space parity have no framing item; the COM page does not let such a combination through.
std::string_view FramingItem(const ComSettings& com) {
  const uint8_t parity = ParityCode(com.parity);
  // No parity gives one item whatever the data and stop bits are.
  if (parity == kParityCodeNone) {
    return cmd::kFramingNoParity;
  }
  if (HasEightDataBits(com)) {
    if (parity == kParityCodeEven) {
      return cmd::kFraming8Even;
    }
    // Eight bits with mark or space falls to an empty view, which adds nothing to the setup line.
    return parity == kParityCodeOdd ? cmd::kFraming8Odd : std::string_view();
  }
  if (parity == kParityCodeEven) {
    return cmd::kFraming7Even;
  }
  if (parity == kParityCodeOdd) {
    return cmd::kFraming7Odd;
  }
  // Only seven bits with mark or space parity looks at the stop bits.
  return HasTwoStopBits(com) ? cmd::kFraming7MarkSpaceTwoStop : cmd::kFraming7MarkSpaceOneStop;
}

// --- speed line -------------------------------------------------------------------------------

// One speed of a speed table: the line in fixed-speed mode and in auto-detect mode. An empty
// line means the table's line for any other speed.
struct SpeedRow {
  long speed;
  std::string_view fixed;
  std::string_view automatic;
};

// Revisions 1 and 2 have rows for 300 and 1200 only; at 1200 both modes share one line.
constexpr std::array<SpeedRow, 2> kRev1Rows = {{
    {300, cmd::kSpeedRev1Fixed300, cmd::kSpeedRev1Auto300},
    {1200, cmd::kSpeedRev1At1200, cmd::kSpeedRev1At1200},
}};

constexpr std::array<SpeedRow, 2> kRev2Rows = {{
    {300, cmd::kSpeedRev2Fixed300, cmd::kSpeedRev2Auto300},
    {1200, cmd::kSpeedRev2At1200, cmd::kSpeedRev2At1200},
}};

// At 33600 revision 3 has only an automatic line; a fixed 33600 gets the format line, because
// TableLine treats an empty view as no row.
constexpr std::array<SpeedRow, 7> kRev3Rows = {{
    {300, cmd::kSpeedRev3At300, cmd::kSpeedRev3At300},
    {1200, cmd::kSpeedRev3Fixed1200, cmd::kSpeedRev3Auto1200},
    {2400, cmd::kSpeedRev3Fixed2400, cmd::kSpeedRev3Auto2400},
    {4800, cmd::kSpeedRev3Fixed4800, cmd::kSpeedRev3Auto4800},
    {9600, cmd::kSpeedRev3Fixed9600, cmd::kSpeedRev3Auto9600},
    {14400, cmd::kSpeedRev3Fixed14400, cmd::kSpeedRev3Auto14400},
    {33600, {}, cmd::kSpeedRev3Auto33600},
}};

// Up to 9600 the V.92 table sends the same line in both modes.
constexpr std::array<SpeedRow, 9> kV92Rows = {{
    {300, cmd::kSpeedV92At300, cmd::kSpeedV92At300},
    {1200, cmd::kSpeedV92At1200, cmd::kSpeedV92At1200},
    {2400, cmd::kSpeedV92At2400, cmd::kSpeedV92At2400},
    {4800, cmd::kSpeedV92At4800, cmd::kSpeedV92At4800},
    {9600, cmd::kSpeedV92At9600, cmd::kSpeedV92At9600},
    {14400, cmd::kSpeedV92Fixed14400, cmd::kSpeedV92Auto14400},
    {19200, cmd::kSpeedV92Fixed19200, cmd::kSpeedV92Auto19200},
    {28800, cmd::kSpeedV92Fixed28800, cmd::kSpeedV92Auto28800},
    {33600, cmd::kSpeedV92Fixed33600, cmd::kSpeedV92Auto33600},
}};

// The speed range the page asks for: min and max texts, max as a number, and the mode.
struct SpeedRange {
  std::string min;
  std::string max;
  long max_value = 0;
  bool automatic = false;
};

SpeedRange SpeedRangeOf(const ModemSettings& modem) {
  SpeedRange range;
  range.automatic = modem.auto_detect_speed != 0;
  // Auto mode takes its max from auto_detect_maximum and its min from the table's 300 text. Fixed
  // mode uses fixed_speed for both: "9600" gives min = max = "9600" and max_value 9600.
  range.max = WithoutLineBreaks(range.automatic ? modem.auto_detect_maximum : modem.fixed_speed);
  range.min = range.automatic ? res::Text(ids::kBaud300) : range.max;
  // Only max_value is matched against the tables; min is used only by the format fallbacks.
  range.max_value = LeadingNumber(range.max);
  return range;
}

// The table's own line for this speed and mode, if it has one.
std::optional<std::string_view> TableLine(std::span<const SpeedRow> rows, const SpeedRange& range) {
  // Rows are matched by number, so only the max speed decides whether the table has a line.
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const SpeedRow& r) { return r.speed == range.max_value; });
  if (row == rows.end()) {
    return std::nullopt;
  }
  const std::string_view line = range.automatic ? row->automatic : row->fixed;
  if (line.empty()) {
    return std::nullopt;
  }
  return line;
}

// Revisions 1 and 2 fill their line for any other speed with min and max.
std::string TwoFieldSpeedLine(std::span<const SpeedRow> rows, const SpeedRange& range,
                              std::string_view fixed_format, std::string_view auto_format) {
  if (const auto line = TableLine(rows, range)) {
    return std::string(*line);
  }
  // Example: revision 1, fixed at 2400, has no row, so the fixed format is filled with min "2400"
  // and max "2400".
  return FormatText(range.automatic ? auto_format : fixed_format, range.min.c_str(),
                    range.max.c_str());
}

std::string Rev3SpeedLine(const SpeedRange& range) {
  if (const auto line = TableLine(kRev3Rows, range)) {
    return std::string(*line);
  }
  // The revision 3 format takes min and max twice each, in that order.
  return FormatText(range.automatic ? cmd::kSpeedRev3AutoFormat : cmd::kSpeedRev3FixedFormat,
                    range.min.c_str(), range.max.c_str(), range.min.c_str(), range.max.c_str());
}

std::string V92SpeedLine(const SpeedRange& range) {
  if (const auto line = TableLine(kV92Rows, range)) {
    return std::string(*line);
  }
  // The V.92 format takes the max speed alone.
  return FormatText(range.automatic ? cmd::kSpeedV92AutoFormat : cmd::kSpeedV92FixedFormat,
                    range.max.c_str());
}

// The speed line without its line end; empty for a revision the tables do not know.
std::string SpeedLine(const SpeedRange& range, const ModemIdentity& identity) {
  // The model is checked first, so a V.92-register model ignores the revision text.
  if (UsesV92Registers(identity.model)) {
    return V92SpeedLine(range);
  }
  if (EqualsIgnoringCase(identity.revision, msg::kRevision1)) {
    return TwoFieldSpeedLine(kRev1Rows, range, cmd::kSpeedRev1FixedFormat,
                             cmd::kSpeedRev1AutoFormat);
  }
  if (EqualsIgnoringCase(identity.revision, msg::kRevision2)) {
    return TwoFieldSpeedLine(kRev2Rows, range, cmd::kSpeedRev2FixedFormat,
                             cmd::kSpeedRev2AutoFormat);
  }
  if (EqualsIgnoringCase(identity.revision, msg::kRevision3)) {
    return Rev3SpeedLine(range);
  }
  // BuildSpeedString then sends the line end alone.
  return {};
}

// --- microcontroller strings ------------------------------------------------------------------

int32_t ClampToField(int32_t value, int32_t field_max) {
  // A negative value becomes 0 and a larger one the field's max, so a byte field stays within two
  // hex digits.
  return std::clamp(value, 0, field_max);
}

// "I" or "K" strings: letter, count, the message's bytes in the fixed positions, checksum.
std::string MessageString(std::string_view letter, const std::string& message, int32_t count) {
  std::string text(letter);
  // The count comes first as two hex digits, followed by exactly kSelfDialMessagePositions message
  // bytes.
  text += FormatText("%2.2X", ClampToField(count, kByteMax));
  for (std::size_t i = 0; i < kSelfDialMessagePositions; ++i) {
    // Positions past the end of the message are sent as 00, so the string always has the same
    // length.
    const unsigned byte = i < message.size() ? static_cast<unsigned char>(message[i]) : 0U;
    text += FormatText("%2.2X", byte);
  }
  // No line end is added here.
  AppendChecksum(text, false);
  return text;
}

// The count of message bytes that the string carries. A longer message (only a file can hold
// one) is cut to the 32 positions, so the count never claims bytes that are not sent and a
// 33-character acknowledgement cannot pass for "any acknowledgement" (0x21).
int32_t CarriedLength(const std::string& message) {
  // Example: a 40-character message gives a count of 32 and only its first 32 bytes are sent.
  return static_cast<int32_t>(std::min(message.size(), kSelfDialMessagePositions));
}

// A group of one or two characters read as a hexadecimal number, stopping at the first
// character that is not a hexadecimal digit.
int HexGroupValue(std::string_view group) {
  // Examples: "1F" gives 31, "A" gives 10, and "G1" gives 0 because the first character already
  // stops the loop.
  int value = 0;
  for (const char c : group) {
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      break;
    }
    value = value * 16 + digit;
  }
  return value;
}

// The texts that a format code stands for: data bits, parity, stop bits (string ids).
struct FormatTexts {
  int data_bits;
  int parity;
  int stop_bits;
};

// The index is the format code: 0 and 1 are eight bits without parity, 2 to 5 eight bits with
// parity, 6 seven bits without parity and two stop bits, 7 to 10 seven bits with one stop bit, and
// 11 to 14 seven bits with two stop bits.
constexpr std::array<FormatTexts, 15> kFormatTexts = {{
    {ids::kDataBits8, ids::kParityNone, ids::kStopBits1},
    {ids::kDataBits8, ids::kParityNone, ids::kStopBits2},
    {ids::kDataBits8, ids::kParityEven, ids::kStopBits1},
    {ids::kDataBits8, ids::kParityOdd, ids::kStopBits1},
    {ids::kDataBits8, ids::kParityMark, ids::kStopBits1},
    {ids::kDataBits8, ids::kParitySpace, ids::kStopBits1},
    {ids::kDataBits7, ids::kParityNone, ids::kStopBits2},
    {ids::kDataBits7, ids::kParityEven, ids::kStopBits1},
    {ids::kDataBits7, ids::kParityOdd, ids::kStopBits1},
    {ids::kDataBits7, ids::kParityMark, ids::kStopBits1},
    {ids::kDataBits7, ids::kParitySpace, ids::kStopBits1},
    {ids::kDataBits7, ids::kParityEven, ids::kStopBits2},
    {ids::kDataBits7, ids::kParityOdd, ids::kStopBits2},
    {ids::kDataBits7, ids::kParityMark, ids::kStopBits2},
    {ids::kDataBits7, ids::kParitySpace, ids::kStopBits2},
}};

// Baud rates by code 0 to 7.
constexpr std::array<int, 8> kBaudCodeIds = {ids::kBaud2400,  ids::kBaud4800,  ids::kBaud9600,
                                             ids::kBaud14400, ids::kBaud19200, ids::kBaud38400,
                                             ids::kBaud57600, ids::kBaud115200};
constexpr int32_t kDefaultBaudCode = 2;  // 9600

}  // namespace

// --- AT lines ---------------------------------------------------------------------------------

std::string BuildModemSetupString(const ModemSettings& modem, const ComSettings& com,
                                  int32_t model) {
  // Items follow the AT prefix in a fixed order; each flag that is zero adds nothing.
  std::string line(cmd::kAtPrefix);
  if (modem.disable_command_echo != 0) {
    line += cmd::kSetupEchoOff;
  }
  if (modem.ignore_dtr != 0) {
    line += cmd::kSetupIgnoreDtr;
  }
  if (modem.ignore_carrier_detect != 0) {
    line += cmd::kSetupIgnoreCarrier;
  }
  if (modem.disable_error_correction != 0) {
    line += cmd::kSetupNoErrorCorrection;
  }
  if (modem.disable_data_compression != 0) {
    line += cmd::kSetupNoCompression;
  }
  line += FlowControlItem(modem.flow_control);
  if (modem.auto_answer != 0) {
    line += cmd::kSetupAutoAnswerPrefix;
    line += FormatText("%d", std::clamp(modem.rings, kRingsMin, kRingsMax));
  }
  line += PowerSavingItem(modem, model);
  // Only V.92-register models end the setup line with a framing item.
  if (UsesV92Registers(model)) {
    line += FramingItem(com);
  }
  return AtLine(std::move(line));
}

std::string BuildSerialRateString(const ComSettings& com, int32_t model) {
  // Other models get an empty string, without even a line end.
  if (!UsesV92Registers(model)) {
    return {};
  }
  std::string line(cmd::kAtPrefix);
  // At 57600, compared as text with the table's entry, the line is only the prefix and the line
  // end; any other rate text is sent as given between the rate prefix and the save item.
  if (com.baud_rate != res::Text(ids::kBaud57600)) {
    line += cmd::kSerialRatePrefix;
    line += WithoutLineBreaks(com.baud_rate);
    line += cmd::kSerialRateSave;
  }
  return AtLine(std::move(line));
}

std::string BuildSpeedString(const ModemSettings& modem, const ModemIdentity& identity) {
  return AtLine(SpeedLine(SpeedRangeOf(modem), identity));
}

std::string BuildPhoneString(const SelfDialSettings& self_dial, int slot) {
  if (slot == 0) {
    // Slot 0 sends the first number; any other slot value sends the second.
    return AtLine(std::string(cmd::kStoredNumber0Prefix) +
                  WithoutLineBreaks(self_dial.first_phone_number));
  }
  return AtLine(std::string(cmd::kStoredNumber1Prefix) +
                WithoutLineBreaks(self_dial.second_phone_number));
}

std::string BuildUserCommandString(const ModemSettings& modem) {
  std::string command = WithoutLineBreaks(modem.user_command);
  // A command that already starts with the prefix, in any case, is kept as it is; otherwise the
  // prefix goes in front, so an empty user command becomes the prefix alone.
  if (!StartsWithIgnoringCase(command, cmd::kAtPrefix)) {
    command.insert(0, cmd::kAtPrefix);
  }
  return AtLine(std::move(command));
}

// --- self-dial microcontroller ----------------------------------------------------------------

int32_t SelfDialDialMode(const SelfDialSettings& self_dial) {
  if (self_dial.self_dial_enabled == 0) {
    return kDialModeDisabled;
  }
  // These comparisons are exact, unlike the flow-control match; any other text means alternate
  // dialling.
  if (self_dial.dial_order == res::Text(ids::kDialFirstNumberOnly)) {
    return kDialModeFirstOnly;
  }
  if (self_dial.dial_order == res::Text(ids::kDialSecondAfterRetries)) {
    return kDialModeSecondAfterRetries;
  }
  return kDialModeAlternate;
}

SelfDialSetupRecord MakeSelfDialSetupRecord(const SelfDialSettings& self_dial,
                                            const ComSettings& com, int32_t firmware,
                                            bool with_block) {
  SelfDialSetupRecord record;
  record.send_id_delay = self_dial.send_id_delay;
  record.resend_id_delay = self_dial.resend_id_delay;
  record.retry_delay = self_dial.retry_delay;
  record.resend_id_count = self_dial.resend_id_count;
  record.retry_count = self_dial.retry_count;
  record.dial_flags = SelfDialDialMode(self_dial);
  // The two flags need firmware of at least the named level; older firmware never receives them,
  // whatever the page says.
  if (firmware >= kFirmwareContinuousConnect && self_dial.continuous_connection != 0) {
    record.dial_flags |= kDialFlagContinuousConnection;
  }
  // The non-blocking variant differs from the blocking one only in this flag.
  if (firmware >= kFirmwareSelfDialBlockComPort && self_dial.block_com_port != 0 && with_block) {
    record.dial_flags |= kDialFlagBlockComPort;
  }
  if (self_dial.transmit_id != 0) {
    // id_mode stays 0 without ID transmission; it is 1 with an empty acknowledgement and 2 with
    // one.
    record.id_mode = self_dial.ack_message.empty() ? 1 : 2;
  }
  record.baud_code = BaudCode(com.baud_rate);
  record.format_code = FormatCode(com);
  return record;
}

std::string EncodeSelfDialSetupRecord(const SelfDialSetupRecord& record) {
  std::string text = FormatText(
      cmd::kSelfDialSetupFormat, ClampToField(record.send_id_delay, kWordMax),
      ClampToField(record.resend_id_delay, kWordMax), ClampToField(record.retry_delay, kWordMax),
      ClampToField(record.resend_id_count, kByteMax), ClampToField(record.retry_count, kByteMax),
      ClampToField(record.dial_flags, kByteMax), ClampToField(record.id_mode, kByteMax),
      ClampToField(record.baud_code, kByteMax), ClampToField(record.format_code, kByteMax));
  // Like the message strings, the setup string gets no line end.
  AppendChecksum(text, false);
  return text;
}

std::string BuildSelfDialSetupString(const SelfDialSettings& self_dial, const ComSettings& com,
                                     const ModemIdentity& identity, bool with_block) {
  return EncodeSelfDialSetupRecord(
      MakeSelfDialSetupRecord(self_dial, com, identity.firmware, with_block));
}

std::string BuildSelfDialIdString(const SelfDialSettings& self_dial) {
  return MessageString(cmd::kSelfDialIdLetter, self_dial.id_message,
                       CarriedLength(self_dial.id_message));
}

std::string BuildSelfDialAckString(const SelfDialSettings& self_dial) {
  const std::string& ack = self_dial.ack_message;
  // The any-acknowledgement text, matched ignoring case, sends the special count in place of the
  // length; the bytes sent are still those of the text.
  const int32_t count = EqualsIgnoringCase(ack, msg::kAnyAcknowledgement) ? kAnyAcknowledgementCount
                                                                          : CarriedLength(ack);
  return MessageString(cmd::kSelfDialAckLetter, ack, count);
}

// --- shared -----------------------------------------------------------------------------------

void AppendChecksum(std::string& text, bool add_line_end) {
  unsigned sum = 0;
  // The first character, the string's letter, is left out of the sum, and the rest is read two
  // characters at a time. Example: for a text whose part after the letter is "0241", the groups
  // are 0x02 and 0x41, so "43" is appended. An odd length leaves a last group of one character.
  const std::string_view fields =
      std::string_view(text).substr(std::min<std::size_t>(1, text.size()));
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    sum += static_cast<unsigned>(HexGroupValue(fields.substr(i, 2)));
  }
  // Only the low byte is kept: a sum of 0x1A5 appends "A5".
  text += FormatText("%2.2X", sum % 256U);
  if (add_line_end) {
    text += cmd::kLineEnd;
  }
}

int32_t BaudCode(const std::string& baud_rate) {
  // Rates are compared as numbers, so text after the digits does not matter; a rate in no entry
  // gives the default code.
  const long rate = LeadingNumber(baud_rate);
  for (std::size_t code = 0; code < kBaudCodeIds.size(); ++code) {
    if (LeadingNumber(res::Text(kBaudCodeIds[code])) == rate) {
      return static_cast<int32_t>(code);
    }
  }
  return kDefaultBaudCode;
}

int32_t FormatCode(const ComSettings& com) {
  const uint8_t parity = ParityCode(com.parity);
  const bool two_stop = HasTwoStopBits(com);
  // Place of each parity code (none, odd, even, mark, space) in the code's order even, odd,
  // mark, space.
  constexpr std::array<int32_t, 5> kParityOrder = {0, 1, 0, 2, 3};
  if (HasEightDataBits(com)) {
    if (parity == kParityCodeNone) {
      // Example: eight bits, no parity, two stop bits gives 1; eight bits with odd parity gives 2
      // + 1 = 3.
      return two_stop ? 1 : 0;
    }
    return 2 + kParityOrder[parity];
  }
  if (parity == kParityCodeNone) {
    // Seven bits without parity is always 6; the one-stop-bit variant has no code of its own.
    return 6;
  }
  // Example: seven bits, even parity, two stop bits gives 11 + 0 = 11; odd parity with one stop
  // bit gives 8.
  return (two_stop ? 11 : 7) + kParityOrder[parity];
}

void ApplyPortSettingCodes(ComSettings& com, int32_t baud_code, int32_t format_code) {
  // An out-of-range code falls back to the default baud code and format 0, so every code yields
  // texts from the tables.
  const bool known_baud = baud_code >= 0 && baud_code < static_cast<int32_t>(kBaudCodeIds.size());
  com.baud_rate =
      res::Text(kBaudCodeIds[static_cast<std::size_t>(known_baud ? baud_code : kDefaultBaudCode)]);
  const bool known_format =
      format_code >= 0 && format_code < static_cast<int32_t>(kFormatTexts.size());
  const FormatTexts& texts = kFormatTexts[static_cast<std::size_t>(known_format ? format_code : 0)];
  com.data_bits = res::Text(texts.data_bits);
  com.parity = res::Text(texts.parity);
  com.stop_bits = res::Text(texts.stop_bits);
}

}  // namespace orvant
