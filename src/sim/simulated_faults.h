#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvant {

// What goes wrong with one command.
enum class FaultKind {
  Error,    // answered "ERROR" ("ERRORSD" / "ERRORMP" by a microcontroller); not carried out
  Silence,  // not answered and not carried out
  Late,     // carried out, answered `delay_ms` after the command instead of at once
  Garbage,  // carried out, but line noise replaces the answer (random bytes, NUL and 8-bit)
};

// A fault that hits the commands beginning with `prefix`, matched against the command as the
// modem takes it: an AT line without its line end ("AT&W0", "ATI3"), the modem attention
// "+++", or a microcontroller string ("@", "M", "S0014..."). An empty prefix hits every
// command.
struct CommandFault {
  FaultKind kind = FaultKind::Error;
  std::string prefix;
  int delay_ms = 0;  // Late only
  int times = -1;    // how many commands it hits before it is spent; -1: every one

  bool operator==(const CommandFault&) const = default;
};

// The faults a simulated modem shows on request.
struct SimulatedFaults {
  std::vector<CommandFault> commands;  // the first rule that matches (and is not spent) applies
  int64_t drop_after_bytes = -1;       // the line drops once this many bytes came in; -1 never
  // The line drops at this time of the host's clock (the clock the modem is driven with); -1
  // never. orvant-modem-sim counts it from its start.
  int64_t drop_at_ms = -1;
  bool double_echo = false;  // every echoed byte comes back twice
  // Fields of the microcontroller's memory that it stores wrongly (see kMemoryFieldNames): it
  // answers as if all went well, but keeps another value.
  std::vector<std::string> stored_wrongly;
  // Stored phone numbers (slot 0 and 1) that the modem answers OK to but does not keep.
  std::array<bool, 2> numbers_dropped{};
  uint32_t garbage_seed = 0x5EED;  // the noise is the same on every run

  bool operator==(const SimulatedFaults&) const = default;
};

// The names of the microcontrollers' memory fields that store-wrong takes: the self-dial
// microcontroller's messages and setup record, the port microcontroller's setup fields; "baud"
// and "format" are fields of both.
inline constexpr std::array<std::string_view, 14> kMemoryFieldNames = {
    "id-message",    "ack-message",
    "send-id-delay", "resend-id-delay",
    "retry-delay",   "resend-id-count",
    "retry-count",   "dial-flags",
    "id-mode",       "baud",
    "format",        "mode",
    "options",       "block"};

// Adds the fault that a command-line text describes:
//   error:PREFIX  silence:PREFIX  late:PREFIX:MILLISECONDS  garbage:PREFIX
//   drop-after:BYTES  drop-at:MILLISECONDS  double-echo  store-wrong:FIELD  drop-number:N
// Answers an empty text on success, otherwise what is wrong with the text.
std::string AddFault(std::string_view text, SimulatedFaults& faults);

// The usage lines of the fault texts, for the program's help.
inline constexpr std::string_view kFaultUsage =
    "    error:PREFIX         answer ERROR (ERRORSD/ERRORMP) to commands beginning with PREFIX\n"
    "    silence:PREFIX       answer nothing to them\n"
    "    late:PREFIX:MS       answer them MS milliseconds late\n"
    "    garbage:PREFIX       answer them with line noise (NUL and 8-bit bytes)\n"
    "    drop-after:BYTES     drop the line after BYTES received bytes\n"
    "    drop-at:MS           drop the line MS milliseconds after the start\n"
    "    double-echo          echo every byte twice\n"
    "    store-wrong:FIELD    keep FIELD of the microcontroller's memory wrongly (the value\n"
    "                         after the one sent; block: off), answering as if it were right;\n"
    "                         FIELD: id-message, ack-message, send-id-delay, resend-id-delay,\n"
    "                         retry-delay, resend-id-count, retry-count, dial-flags, id-mode,\n"
    "                         baud, format (self-dial); mode, options, baud, format, block\n"
    "                         (RS485/RS422 port)\n"
    "    drop-number:N        answer OK to the stored phone number N (0 or 1) but not keep it\n";

// Line noise for a garbage answer: `count` bytes with a NUL among them, 8-bit bytes, and no
// letters (so noise can never spell a reply token by chance). Advances the seed.
std::string LineNoise(uint32_t& seed, std::size_t count);

}  // namespace orvant
