#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/command_encoders.h"
#include "protocol/rs485_setup_string.h"

namespace orvant {

// The memory images of the two microcontrollers, as they arrive in the reply to "M" and as the
// setup strings that put them back: reading and writing side by side, so that a field moves in
// one place only.

// A microcontroller's memory dump as it arrives in the reply to "M": "M=" followed by the
// memory bytes as pairs of hexadecimal digits. Positions count characters from the "M" of the
// first "M=", so position 2 is the first digit of byte 0 and position 2 + 2k that of byte k.
class MemoryDump {
 public:
  // The dump in a reply, or nothing when the reply holds no "M=".
  static std::optional<MemoryDump> Find(std::string_view reply);

  // The field of `width` characters at `position`, read as a hexadecimal number. A field that
  // does not lie wholly inside the reply (a short dump) counts as 0, so nothing is read past
  // the reply. A field with a character that is not a hexadecimal digit reads as the digits
  // before it ("1G" is 1, "G1" is 0): no sign, no blanks, no "0x".
  uint32_t Field(std::size_t position, std::size_t width) const;
  // The firmware version held at positions 162 (major) and 164 (minor): major * 256 + minor.
  int32_t Firmware() const;
  // How many characters the dump holds, from its "M".
  std::size_t Length() const { return text_.size(); }
  // The dump's characters from its "M".
  std::string_view Text() const { return text_; }

 private:
  explicit MemoryDump(std::string_view text) : text_(text) {}
  std::string_view text_;  // from the "M" of "M=" to the end of the reply
};

// --- the self-dial microcontroller ----------------------------------------------------------

// The setup record as the dump holds it: three delays and six bytes from position 138. Fields
// past the end of a short dump read as 0.
SelfDialSetupRecord ReadSelfDialSetupRecord(const MemoryDump& dump);

// What the self-dial microcontroller's memory dump holds of its settings.
struct SelfDialMemory {
  std::string id_message;
  std::string ack_message;
  SelfDialSetupRecord setup;
  int32_t firmware = 0;  // major * 256 + minor
  bool operator==(const SelfDialMemory&) const = default;
};

// The settings in a reply to "M": nothing when the reply holds no "M=" or ends before the
// firmware bytes (a cut-off dump is not taken for settings).
std::optional<SelfDialMemory> ParseSelfDialMemory(std::string_view reply);

// --- the RS485/RS422 port microcontroller ---------------------------------------------------

// What the port microcontroller's memory dump holds of its settings: the six fields of the "C"
// setup string, from position 34.
struct Rs485Memory {
  int32_t mode_code = 0;
  int32_t option_bits = 0;
  int32_t baud_code = 0;
  int32_t format_code = 0;
  int32_t block_byte = 0;
  int32_t constant = kRs485SetupConstant;  // the third field of the setup string
  bool operator==(const Rs485Memory&) const = default;
};

// The setup fields as the dump holds them; fields past the end of a short dump read as 0.
Rs485Memory ReadRs485Memory(const MemoryDump& dump);

// The settings in a reply to "M": nothing when the reply holds no "M=" or ends before the
// block byte.
std::optional<Rs485Memory> ParseRs485Memory(std::string_view reply);

// The "C" setup string that puts these six fields back as they are, with its checksum and
// without line end.
std::string EncodeRs485Memory(const Rs485Memory& memory);

// --- what the setup strings carry ------------------------------------------------------------
// The strings a write sent, read back into the fields the memory keeps them in, so that a
// verify compares a sent field with the same field of the memory dump. Each answers nothing for
// a text that is not a string of that letter and length.

// The setup record of an "S" string.
std::optional<SelfDialSetupRecord> DecodeSelfDialSetupString(std::string_view text);

// The message of an "I" or "K" string, taken as the memory's messages are (its bytes other than
// 0, without trailing blanks).
std::optional<std::string> DecodeSelfDialMessageString(std::string_view text);

// The fields of a "C" string; has_block_byte is false for the five-field string of firmware
// before V1.03 (its block byte then reads as 0).
struct Rs485SetupFields {
  Rs485Memory fields;
  bool has_block_byte = false;
};
std::optional<Rs485SetupFields> DecodeRs485SetupString(std::string_view text);

}  // namespace orvant
