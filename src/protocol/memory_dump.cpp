#include "protocol/memory_dump.h"

#include "model/text_format.h"
#include "model/text_tools.h"
#include "res/commands.h"

namespace orvant {

namespace {

constexpr std::size_t kFirmwareMajorPosition = 162;
constexpr std::size_t kFirmwareMinorPosition = 164;

// The self-dial microcontroller: the ID and acknowledgement messages (32 bytes each), then the
// setup record (three 4-digit delays and six bytes).
constexpr std::size_t kIdPosition = 6;
constexpr std::size_t kAckPosition = 72;
constexpr std::size_t kSendIdDelayPosition = 138;
constexpr std::size_t kResendIdDelayPosition = 142;
constexpr std::size_t kRetryDelayPosition = 146;
constexpr std::size_t kResendIdCountPosition = 150;
constexpr std::size_t kRetryCountPosition = 152;
constexpr std::size_t kDialFlagsPosition = 154;
constexpr std::size_t kIdModePosition = 156;
constexpr std::size_t kBaudCodePosition = 158;
constexpr std::size_t kFormatCodePosition = 160;
// A self-dial dump must reach past the firmware bytes to be taken for settings.
constexpr std::size_t kSelfDialDumpLength = 166;

// The port microcontroller: the six setup fields, two characters each.
constexpr std::size_t kRs485ModePosition = 34;
constexpr std::size_t kRs485OptionPosition = 36;
constexpr std::size_t kRs485ConstantPosition = 38;
constexpr std::size_t kRs485BaudCodePosition = 40;
constexpr std::size_t kRs485FormatCodePosition = 42;
constexpr std::size_t kRs485BlockPosition = 44;
constexpr std::size_t kRs485DumpLength = 46;

// A setup string holds its fields as the memory dump does, one place further left for each
// field's first character: the "S" string's first field (position 1) is the dump's position
// 138, the message of an "I" string (position 3) the dump's 6, the "C" string's mode (1) the
// dump's 34.
constexpr std::size_t kSelfDialSetupStringShift = kSendIdDelayPosition - 1;
constexpr std::size_t kIdStringShift = kIdPosition - 3;
constexpr std::size_t kAckStringShift = kAckPosition - 3;
constexpr std::size_t kRs485StringShift = kRs485ModePosition - 1;
// Lengths of the strings with their letter and checksum.
constexpr std::size_t kSelfDialSetupStringLength = 1 + 2 * (12 + 1);
constexpr std::size_t kMessageStringLength = 1 + 2 * (1 + kSelfDialMessagePositions + 1);
constexpr std::size_t kRs485StringLength = 1 + 2 * (6 + 1);
constexpr std::size_t kRs485StringLengthNoBlock = 1 + 2 * (5 + 1);

// The field of `width` characters at `position` of text, read as a hexadecimal number; 0 when
// it does not lie wholly inside the text; its digits up to the first other character.
uint32_t HexField(std::string_view text, std::size_t position, std::size_t width) {
  if (position > text.size() || width > text.size() - position) {
    return 0;
  }
  uint32_t value = 0;
  for (const char c : text.substr(position, width)) {
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      break;
    }
    value = value * 16U + static_cast<uint32_t>(digit);
  }
  return value;
}

// Reads fields by their position in the memory dump from a dump or from a setup string.
struct FieldReader {
  std::string_view text;
  std::size_t shift = 0;  // how far left of its dump position a field stands in the text
  int32_t operator()(std::size_t position, std::size_t width) const {
    return static_cast<int32_t>(HexField(text, position - shift, width));
  }
};

// A message of the self-dial memory: its bytes other than 0, in order, without trailing blanks.
std::string MemoryMessage(const FieldReader& field, std::size_t position) {
  std::string text;
  for (std::size_t k = 0; k < kSelfDialMessagePositions; ++k) {
    const auto byte = static_cast<char>(field(position + 2 * k, 2));
    if (byte != 0) {
      text += byte;
    }
  }
  return WithoutTrailingBlanks(std::move(text));
}

SelfDialSetupRecord SetupRecordOf(const FieldReader& field) {
  SelfDialSetupRecord setup;
  setup.send_id_delay = field(kSendIdDelayPosition, 4);
  setup.resend_id_delay = field(kResendIdDelayPosition, 4);
  setup.retry_delay = field(kRetryDelayPosition, 4);
  setup.resend_id_count = field(kResendIdCountPosition, 2);
  setup.retry_count = field(kRetryCountPosition, 2);
  setup.dial_flags = field(kDialFlagsPosition, 2);
  setup.id_mode = field(kIdModePosition, 2);
  setup.baud_code = field(kBaudCodePosition, 2);
  setup.format_code = field(kFormatCodePosition, 2);
  return setup;
}

Rs485Memory Rs485FieldsOf(const FieldReader& field) {
  Rs485Memory memory;
  memory.mode_code = field(kRs485ModePosition, 2);
  memory.option_bits = field(kRs485OptionPosition, 2);
  memory.baud_code = field(kRs485BaudCodePosition, 2);
  memory.format_code = field(kRs485FormatCodePosition, 2);
  memory.block_byte = field(kRs485BlockPosition, 2);
  memory.constant = field(kRs485ConstantPosition, 2);
  return memory;
}

bool IsString(std::string_view text, std::string_view letter, std::size_t length) {
  return text.size() == length && text.starts_with(letter);
}

}  // namespace

std::optional<MemoryDump> MemoryDump::Find(std::string_view reply) {
  const std::size_t start = reply.find(cmd::kReplyMemoryMarker);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  return MemoryDump(reply.substr(start));
}

uint32_t MemoryDump::Field(std::size_t position, std::size_t width) const {
  return HexField(text_, position, width);
}

int32_t MemoryDump::Firmware() const {
  return static_cast<int32_t>(Field(kFirmwareMajorPosition, 2) * 256U +
                              Field(kFirmwareMinorPosition, 2));
}

SelfDialSetupRecord ReadSelfDialSetupRecord(const MemoryDump& dump) {
  return SetupRecordOf(FieldReader{dump.Text()});
}

std::optional<SelfDialMemory> ParseSelfDialMemory(std::string_view reply) {
  const auto dump = MemoryDump::Find(reply);
  if (!dump || dump->Length() < kSelfDialDumpLength) {
    return std::nullopt;
  }
  SelfDialMemory memory;
  const FieldReader field{dump->Text()};
  memory.id_message = MemoryMessage(field, kIdPosition);
  memory.ack_message = MemoryMessage(field, kAckPosition);
  memory.setup = ReadSelfDialSetupRecord(*dump);
  memory.firmware = dump->Firmware();
  return memory;
}

Rs485Memory ReadRs485Memory(const MemoryDump& dump) {
  return Rs485FieldsOf(FieldReader{dump.Text()});
}

std::optional<Rs485Memory> ParseRs485Memory(std::string_view reply) {
  const auto dump = MemoryDump::Find(reply);
  if (!dump || dump->Length() < kRs485DumpLength) {
    return std::nullopt;
  }
  return ReadRs485Memory(*dump);
}

std::string EncodeRs485Memory(const Rs485Memory& memory) {
  std::string text =
      FormatText(cmd::kRs485SetupFormat, memory.mode_code, memory.option_bits, memory.constant,
                 memory.baud_code, memory.format_code, memory.block_byte);
  AppendChecksum(text, false);
  return text;
}

std::optional<SelfDialSetupRecord> DecodeSelfDialSetupString(std::string_view text) {
  if (!IsString(text, cmd::kSelfDialSetupLetter, kSelfDialSetupStringLength)) {
    return std::nullopt;
  }
  return SetupRecordOf(FieldReader{text, kSelfDialSetupStringShift});
}

std::optional<std::string> DecodeSelfDialMessageString(std::string_view text) {
  if (IsString(text, cmd::kSelfDialIdLetter, kMessageStringLength)) {
    return MemoryMessage(FieldReader{text, kIdStringShift}, kIdPosition);
  }
  if (IsString(text, cmd::kSelfDialAckLetter, kMessageStringLength)) {
    return MemoryMessage(FieldReader{text, kAckStringShift}, kAckPosition);
  }
  return std::nullopt;
}

std::optional<Rs485SetupFields> DecodeRs485SetupString(std::string_view text) {
  const bool with_block = IsString(text, cmd::kRs485SetupLetter, kRs485StringLength);
  if (!with_block && !IsString(text, cmd::kRs485SetupLetter, kRs485StringLengthNoBlock)) {
    return std::nullopt;
  }
  Rs485SetupFields setup{Rs485FieldsOf(FieldReader{text, kRs485StringShift}), with_block};
  if (!with_block) {
    setup.fields.block_byte = 0;  // where the five-field string has its checksum
  }
  return setup;
}

}  // namespace orvant
