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

int32_t Field(const MemoryDump& dump, std::size_t position, std::size_t width) {
  return static_cast<int32_t>(dump.Field(position, width));
}

// A message of the self-dial memory: its bytes other than 0, in order, without trailing blanks.
std::string MemoryMessage(const MemoryDump& dump, std::size_t position) {
  std::string text;
  for (std::size_t k = 0; k < kSelfDialMessagePositions; ++k) {
    const auto byte = static_cast<char>(dump.Field(position + 2 * k, 2));
    if (byte != 0) {
      text += byte;
    }
  }
  return WithoutTrailingBlanks(std::move(text));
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
  if (position > text_.size() || width > text_.size() - position) {
    return 0;
  }
  uint32_t value = 0;
  for (const char c : text_.substr(position, width)) {
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      break;
    }
    value = value * 16U + static_cast<uint32_t>(digit);
  }
  return value;
}

int32_t MemoryDump::Firmware() const {
  return static_cast<int32_t>(Field(kFirmwareMajorPosition, 2) * 256U +
                              Field(kFirmwareMinorPosition, 2));
}

SelfDialSetupRecord ReadSelfDialSetupRecord(const MemoryDump& dump) {
  SelfDialSetupRecord setup;
  setup.send_id_delay = Field(dump, kSendIdDelayPosition, 4);
  setup.resend_id_delay = Field(dump, kResendIdDelayPosition, 4);
  setup.retry_delay = Field(dump, kRetryDelayPosition, 4);
  setup.resend_id_count = Field(dump, kResendIdCountPosition, 2);
  setup.retry_count = Field(dump, kRetryCountPosition, 2);
  setup.dial_flags = Field(dump, kDialFlagsPosition, 2);
  setup.id_mode = Field(dump, kIdModePosition, 2);
  setup.baud_code = Field(dump, kBaudCodePosition, 2);
  setup.format_code = Field(dump, kFormatCodePosition, 2);
  return setup;
}

std::optional<SelfDialMemory> ParseSelfDialMemory(std::string_view reply) {
  const auto dump = MemoryDump::Find(reply);
  if (!dump || dump->Length() < kSelfDialDumpLength) {
    return std::nullopt;
  }
  SelfDialMemory memory;
  memory.id_message = MemoryMessage(*dump, kIdPosition);
  memory.ack_message = MemoryMessage(*dump, kAckPosition);
  memory.setup = ReadSelfDialSetupRecord(*dump);
  memory.firmware = dump->Firmware();
  return memory;
}

Rs485Memory ReadRs485Memory(const MemoryDump& dump) {
  Rs485Memory memory;
  memory.mode_code = Field(dump, kRs485ModePosition, 2);
  memory.option_bits = Field(dump, kRs485OptionPosition, 2);
  memory.baud_code = Field(dump, kRs485BaudCodePosition, 2);
  memory.format_code = Field(dump, kRs485FormatCodePosition, 2);
  memory.block_byte = Field(dump, kRs485BlockPosition, 2);
  memory.constant = Field(dump, kRs485ConstantPosition, 2);
  return memory;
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

}  // namespace orvant
