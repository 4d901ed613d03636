#include "sim/simulated_microcontroller.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "model/text_tools.h"
#include "protocol/command_encoders.h"
#include "protocol/rs485_setup_string.h"

namespace orvant {
namespace {

constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

// Factory settings of the self-dial record: ID delays 2.0 s, retry delay 2 minutes, one resend,
// two retries, self-dial off, no ID, 9600 baud 8N1.
constexpr uint8_t kSelfDialFactorySetup[memory_map::kSetupRecordLength] = {
    0x00, 0x14, 0x00, 0x14, 0x04, 0xB0, 0x01, 0x02, 0x00, 0x00, 0x02, 0x00};
// Factory settings of the port: disabled, no options, the constant 0x16, 9600 baud 8N1, no block.
constexpr uint8_t kPortFactorySetup[] = {0x00, 0x00, 0x16, 0x02, 0x00, 0x00};
// Bytes of memory that hold no setting read as erased.
constexpr uint8_t kErased = 0xFF;
constexpr std::size_t kUsedMemory = memory_map::kFirmwareMinor + 1;

// The highest codes the setup strings may carry.
constexpr uint8_t kHighestDialMode = 3;
constexpr uint8_t kHighestIdMode = 2;
constexpr uint8_t kHighestBaudCode = 7;
constexpr uint8_t kHighestFormatCode = 14;
constexpr uint8_t kHighestPortMode = 3;
constexpr uint8_t kPortOptionBits = 0x03;
constexpr uint8_t kPortConstant = 0x16;
// Bits of the dial flags that no setting uses.
constexpr uint8_t kUnusedDialFlags = 0x30;
// The longest string accepted for a letter the microcontroller does not know.
constexpr std::size_t kLongestUnknownCommand = 80;

// Where a field that a fault may spoil lies: the microcontroller, the command letter that stores
// it, its byte (the last byte of a 16-bit delay), and the values it may take: the bits of `mask`
// count up to `count` values. A spoiled field holds the next value after the one sent (wrapping
// round), so it stays a value the microcontroller takes when a read-back writes it back; the
// port's block byte is kept off instead (a block wrongly kept on would hold the COM port from
// the modem for the rest of the write).
struct MemoryField {
  std::string_view name;
  MicrocontrollerKind kind;
  char letter;
  std::size_t address;
  uint8_t mask = 0xFF;
  unsigned count = 256;
  bool kept_off = false;
};
constexpr MicrocontrollerKind kSelfDial = MicrocontrollerKind::SelfDial;
constexpr MicrocontrollerKind kPort = MicrocontrollerKind::Port;
constexpr std::size_t kSetup = memory_map::kSetupRecord;
constexpr MemoryField kMemoryFields[] = {
    {"id-message", kSelfDial, 'I', memory_map::kIdBytes},
    {"ack-message", kSelfDial, 'K', memory_map::kAckBytes},
    {"send-id-delay", kSelfDial, 'S', kSetup + 1},
    {"resend-id-delay", kSelfDial, 'S', kSetup + 3},
    {"retry-delay", kSelfDial, 'S', kSetup + 5},
    {"resend-id-count", kSelfDial, 'S', kSetup + 6},
    {"retry-count", kSelfDial, 'S', kSetup + 7},
    {"dial-flags", kSelfDial, 'S', memory_map::kDialFlags, 0x0F, 4},
    {"id-mode", kSelfDial, 'S', kSetup + 9, 0xFF, 3},
    {"baud", kSelfDial, 'S', kSetup + 10, 0xFF, 8},
    {"format", kSelfDial, 'S', kSetup + 11, 0xFF, 15},
    {"mode", kPort, 'C', memory_map::kPortSetup, 0xFF, 4},
    {"options", kPort, 'C', memory_map::kPortSetup + 1, 0x03, 4},
    {"baud", kPort, 'C', memory_map::kPortSetup + 3, 0xFF, 8},
    {"format", kPort, 'C', memory_map::kPortSetup + 4, 0xFF, 15},
    {"block", kPort, 'C', memory_map::kPortBlock, 0xFF, 256, true},
};

// The field's next value after the one in the byte.
uint8_t NextValue(const MemoryField& field, uint8_t byte) {
  const unsigned next = ((byte & field.mask) + 1U) % field.count;
  return static_cast<uint8_t>((byte & ~field.mask) | next);
}

bool IsUpperHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The field bytes without their checksum, when the checksum byte at the end is right.
bool ChecksumMatches(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2) {
    return false;
  }
  const unsigned sum = std::accumulate(bytes.begin(), bytes.end() - 1, 0u);
  return (sum & 0xFF) == bytes.back();
}

}  // namespace

std::vector<uint8_t> DecodeHexFields(std::string_view fields) {
  if (fields.size() % 2 != 0) {
    return {};
  }
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    if (!IsUpperHexDigit(fields[i]) || !IsUpperHexDigit(fields[i + 1])) {
      return {};
    }
    bytes.push_back(
        static_cast<uint8_t>(HexDigitValue(fields[i]) * 16 + HexDigitValue(fields[i + 1])));
  }
  return bytes;
}

SimulatedMicrocontroller::SimulatedMicrocontroller(MicrocontrollerKind kind, int32_t firmware,
                                                   std::vector<std::string> stored_wrongly)
    : kind_(kind),
      firmware_(firmware),
      stored_wrongly_(std::move(stored_wrongly)),
      frame_deadline_ms_(kNoDeadline) {
  memory_.fill(0x00);
  for (std::size_t address = kUsedMemory; address < memory_.size(); ++address) {
    memory_[address] = kErased;
  }
  if (kind_ == MicrocontrollerKind::SelfDial) {
    std::copy(std::begin(kSelfDialFactorySetup), std::end(kSelfDialFactorySetup),
              memory_.begin() + memory_map::kSetupRecord);
  } else {
    std::copy(std::begin(kPortFactorySetup), std::end(kPortFactorySetup),
              memory_.begin() + memory_map::kPortSetup);
  }
  memory_[memory_map::kFirmwareMajor] = static_cast<uint8_t>(firmware_ >> 8);
  memory_[memory_map::kFirmwareMinor] = static_cast<uint8_t>(firmware_ & 0xFF);
}

std::string_view SimulatedMicrocontroller::OkToken() const {
  return kind_ == MicrocontrollerKind::SelfDial ? "OKSD" : "OKMP";
}

std::string_view SimulatedMicrocontroller::ErrorToken() const {
  return kind_ == MicrocontrollerKind::SelfDial ? "ERRORSD" : "ERRORMP";
}

std::string SimulatedMicrocontroller::Ok() const {
  return std::string(OkToken()) + "\r\n";
}

std::string SimulatedMicrocontroller::Error() const {
  return std::string(ErrorToken()) + "\r\n";
}

void SimulatedMicrocontroller::PowerOn() {
  listening_ = false;
  frame_.clear();
  frame_deadline_ms_ = kNoDeadline;
}

bool SimulatedMicrocontroller::TakesFields(char letter) const {
  if (kind_ == MicrocontrollerKind::SelfDial) {
    return letter == 'I' || letter == 'K' || letter == 'S';
  }
  return letter == 'C';
}

std::size_t SimulatedMicrocontroller::FullLength(char letter) const {
  switch (letter) {
    case '@':
    case 'M':
    case 'X':
    case 'R':
      return 1;
    case 'I':
    case 'K':
      // Count, 32 message bytes, checksum.
      return TakesFields(letter) ? 1 + 2 * (1 + memory_map::kMessageLength + 1) : 0;
    case 'S':
      return TakesFields(letter) ? 1 + 2 * (memory_map::kSetupRecordLength + 1) : 0;
    case 'C':
      // Five fields before V1.03, six (with the block byte) from then on, and the checksum.
      return 1 + 2 * ((firmware_ >= kFirmwareRs485BlockByte ? 6 : 5) + 1);
    default:
      return 0;
  }
}

void SimulatedMicrocontroller::Feed(char byte, int64_t now_ms, std::vector<std::string>& complete) {
  if (!frame_.empty()) {
    if (IsUpperHexDigit(byte)) {
      frame_ += byte;
      frame_deadline_ms_ = now_ms + kCommandGapMs;
      const std::size_t full = FullLength(frame_[0]);
      if (frame_.size() >= (full == 0 ? kLongestUnknownCommand : full)) {
        FlushFrame(complete);
      }
      return;
    }
    // Anything else ends the string that was coming in; the byte itself starts anew.
    FlushFrame(complete);
  }
  // Line ends, blanks and the "+" of a modem attention are not commands.
  if (byte == '\r' || byte == '\n' || byte == ' ' || byte == '+') {
    return;
  }
  frame_ = std::string(1, byte);
  if (FullLength(byte) == 1) {
    FlushFrame(complete);
    return;
  }
  frame_deadline_ms_ = now_ms + kCommandGapMs;
}

void SimulatedMicrocontroller::FlushFrame(std::vector<std::string>& complete) {
  if (!frame_.empty()) {
    complete.push_back(frame_);
  }
  frame_.clear();
  frame_deadline_ms_ = kNoDeadline;
}

std::string SimulatedMicrocontroller::Execute(const std::string& command) {
  const char letter = command.empty() ? '\0' : command[0];
  if (command.size() == 1) {
    switch (letter) {
      case '@':
        return Ok();
      case 'M':
        return MemoryDump();
      case 'X':
        listening_ = false;
        return Ok();
      case 'R':
        if (kind_ == MicrocontrollerKind::Port) {
          listening_ = false;
          return Ok();
        }
        return Error();
      default:
        return Error();
    }
  }
  if (!TakesFields(letter)) {
    return Error();
  }
  const std::vector<uint8_t> bytes = DecodeHexFields(std::string_view(command).substr(1));
  if (!ChecksumMatches(bytes)) {
    return Error();
  }
  bool stored = false;
  switch (letter) {
    case 'I':
    case 'K':
      stored = StoreIdOrAck(bytes, letter == 'I');
      break;
    case 'S':
      stored = StoreSelfDialSetup(bytes);
      break;
    case 'C':
      stored = StorePortSetup(bytes);
      break;
    default:
      break;
  }
  if (stored) {
    StoreWrongly(letter);
  }
  return stored ? Ok() : Error();
}

void SimulatedMicrocontroller::StoreWrongly(char letter) {
  for (const MemoryField& field : kMemoryFields) {
    if (field.kind != kind_ || field.letter != letter ||
        std::find(stored_wrongly_.begin(), stored_wrongly_.end(), field.name) ==
            stored_wrongly_.end()) {
      continue;
    }
    // A message's first byte, when it was unused, becomes a "?".
    uint8_t& byte = memory_[field.address];
    const bool unused_message_byte = (letter == 'I' || letter == 'K') && byte == 0;
    if (field.kept_off) {
      byte = 0;
    } else {
      byte = unused_message_byte ? static_cast<uint8_t>('?') : NextValue(field, byte);
    }
  }
}

bool SimulatedMicrocontroller::StoreIdOrAck(const std::vector<uint8_t>& bytes, bool id) {
  if (bytes.size() != 1 + memory_map::kMessageLength + 1) {
    return false;
  }
  // The acknowledgement may also carry the count 0x21: any acknowledgement is accepted.
  const uint8_t highest_count = id ? memory_map::kMessageLength : kAnyAcknowledgementCount;
  if (bytes[0] > highest_count) {
    return false;
  }
  const std::size_t count_at = id ? memory_map::kIdCount : memory_map::kAckCount;
  const std::size_t bytes_at = id ? memory_map::kIdBytes : memory_map::kAckBytes;
  memory_[count_at] = bytes[0];
  std::copy(bytes.begin() + 1, bytes.end() - 1, memory_.begin() + bytes_at);
  return true;
}

bool SimulatedMicrocontroller::StoreSelfDialSetup(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != memory_map::kSetupRecordLength + 1) {
    return false;
  }
  const uint8_t dial_flags = bytes[8];
  const uint8_t id_mode = bytes[9];
  const uint8_t baud_code = bytes[10];
  const uint8_t format_code = bytes[11];
  if ((dial_flags & kDialFlagModeMask) > kHighestDialMode || (dial_flags & kUnusedDialFlags) != 0 ||
      id_mode > kHighestIdMode || baud_code > kHighestBaudCode ||
      format_code > kHighestFormatCode) {
    return false;
  }
  std::copy(bytes.begin(), bytes.end() - 1, memory_.begin() + memory_map::kSetupRecord);
  return true;
}

bool SimulatedMicrocontroller::StorePortSetup(const std::vector<uint8_t>& bytes) {
  const std::size_t fields = bytes.size() - 1;
  // Firmware before V1.03 knows five fields only; later firmware also takes the older form and
  // then keeps its block setting.
  const bool knows_block = firmware_ >= kFirmwareRs485BlockByte;
  if (fields != 5 && !(fields == 6 && knows_block)) {
    return false;
  }
  if (bytes[0] > kHighestPortMode || (bytes[1] & ~kPortOptionBits) != 0 ||
      bytes[2] != kPortConstant || bytes[3] > kHighestBaudCode || bytes[4] > kHighestFormatCode) {
    return false;
  }
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fields),
            memory_.begin() + memory_map::kPortSetup);
  return true;
}

bool SimulatedMicrocontroller::BlocksComPort() const {
  if (listening_) {
    return false;
  }
  if (kind_ == MicrocontrollerKind::SelfDial) {
    return firmware_ >= kFirmwareSelfDialBlockComPort &&
           (memory_[memory_map::kDialFlags] & kDialFlagBlockComPort) != 0;
  }
  return firmware_ >= kFirmwareRs485BlockByte &&
         (memory_[memory_map::kPortBlock] & kRs485BlockByte) != 0;
}

std::string SimulatedMicrocontroller::MemoryDump() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string dump = "M=";
  for (uint8_t byte : memory_) {
    dump += kDigits[byte >> 4];
    dump += kDigits[byte & 0x0F];
  }
  return dump + "\r\n";
}

}  // namespace orvant
