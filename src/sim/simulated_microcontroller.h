#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/simulated_modem_variant.h"

namespace orvant {

// How long a microcontroller takes to answer a complete command string.
inline constexpr int kMicrocontrollerReplyDelayMs = 20;
// A command string that stops short of its full length is judged after this much silence.
inline constexpr int kCommandGapMs = 50;
// Size of the memory image that "M" shows.
inline constexpr std::size_t kMicrocontrollerMemorySize = 128;

// Where the microcontrollers keep their settings in memory (byte addresses).
namespace memory_map {
// Self-dial microcontroller: ID message and acknowledgement, each a count and 32 bytes.
inline constexpr std::size_t kIdCount = 1;
inline constexpr std::size_t kIdBytes = 2;
inline constexpr std::size_t kAckCount = 34;
inline constexpr std::size_t kAckBytes = 35;
inline constexpr std::size_t kMessageLength = 32;
// The self-dial setup record: three 16-bit delays (high byte first) and six bytes.
inline constexpr std::size_t kSetupRecord = 68;
inline constexpr std::size_t kSetupRecordLength = 12;
inline constexpr std::size_t kDialFlags = 76;
// RS485/RS422 port microcontroller: mode, option bits, constant, baud code, format code, block.
inline constexpr std::size_t kPortSetup = 16;
inline constexpr std::size_t kPortBlock = 21;
// Both: firmware major and minor version.
inline constexpr std::size_t kFirmwareMajor = 80;
inline constexpr std::size_t kFirmwareMinor = 81;
}  // namespace memory_map

// The self-dial (model 2) or RS485/RS422 port (model 3) microcontroller that sits between the
// COM port and the modem. Once it has the line's attention (an "@" after a pause), it takes
// command strings: a letter, upper-case hexadecimal fields and a checksum (the sum of the field
// bytes modulo 256), without a line end. It answers "OKSD" / "ERRORSD" (self-dial) or "OKMP" /
// "ERRORMP" (port), shows its memory on "M", and lets go of the line on "X" (and, the port
// microcontroller, on "R", which also restarts it with its settings).
class SimulatedMicrocontroller {
 public:
  // stored_wrongly: memory fields (kMemoryFieldNames) that every store keeps wrongly (a fault).
  SimulatedMicrocontroller(MicrocontrollerKind kind, int32_t firmware,
                           std::vector<std::string> stored_wrongly = {});

  MicrocontrollerKind kind() const { return kind_; }
  int32_t firmware() const { return firmware_; }
  std::string_view OkToken() const;
  std::string_view ErrorToken() const;

  // Attention: from now on the microcontroller takes the line's bytes.
  void Attend() { listening_ = true; }
  bool Listening() const { return listening_; }
  // Power failure: the microcontroller lets go of the line; its memory keeps its settings.
  void PowerOn();

  // One byte while listening, at time now. A command that this byte completes, or that a new
  // command letter cuts short, is added to `complete`, in order.
  void Feed(char byte, int64_t now_ms, std::vector<std::string>& complete);
  // When a command string that stopped short is judged (no deadline: a very large time).
  int64_t FrameDeadline() const { return frame_deadline_ms_; }
  // Hands over the command string that is waiting for more bytes, if any.
  void FlushFrame(std::vector<std::string>& complete);

  // Carries out one complete command; answers the reply bytes. "X" and "R" end the listening.
  std::string Execute(const std::string& command);

  // With its block setting on (and firmware that knows it), the microcontroller keeps the COM
  // port away from the modem while it is not listening: no AT command reaches the modem.
  bool BlocksComPort() const;

  const std::array<uint8_t, kMicrocontrollerMemorySize>& Memory() const { return memory_; }
  // "M=" and the memory as upper-case hexadecimal pairs, then "\r\n".
  std::string MemoryDump() const;

 private:
  // The full length of a command string with this letter (letter, fields, checksum); 1 for the
  // commands without fields; 0 for letters whose length is not known.
  std::size_t FullLength(char letter) const;
  bool TakesFields(char letter) const;
  bool StoreIdOrAck(const std::vector<uint8_t>& bytes, bool id);
  bool StoreSelfDialSetup(const std::vector<uint8_t>& bytes);
  bool StorePortSetup(const std::vector<uint8_t>& bytes);
  // Spoils the fields that a store by this command letter has just put in memory and that the
  // fault names.
  void StoreWrongly(char letter);
  std::string Ok() const;
  std::string Error() const;

  MicrocontrollerKind kind_;
  int32_t firmware_;
  std::vector<std::string> stored_wrongly_;
  bool listening_ = false;
  std::array<uint8_t, kMicrocontrollerMemorySize> memory_{};
  std::string frame_;
  int64_t frame_deadline_ms_;
};

// The field bytes of a command string (after its letter) when every character is an upper-case
// hexadecimal digit and they come in pairs; empty otherwise.
std::vector<uint8_t> DecodeHexFields(std::string_view fields);

}  // namespace orvant
