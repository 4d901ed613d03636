#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/modem_job.h"
#include "model/com_settings.h"
#include "model/modem_model.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"
#include "protocol/memory_dump.h"

namespace orvant {

// The read-backs of the two models with a microcontroller: its memory dump read at 9600 8N1,
// and for the self-dialing modem also the modem's revision and stored phone numbers. Each job
// opens its own modem job from the services it is given.

// The stored phone numbers in the reply to "AT&V": the line that begins at the first "0=",
// split at its "1=". Nothing when the reply has no such line.
struct StoredPhoneNumbers {
  std::string first;
  std::string second;
  bool operator==(const StoredPhoneNumbers&) const = default;
};
std::optional<StoredPhoneNumbers> ParseStoredPhoneNumbers(std::string_view reply);

// What "AT&V" told of the stored phone numbers: the job's failure flag (0 = success) and the
// numbers, nothing when the reply has no line of them.
struct StoredNumbersReading {
  int32_t failure = 0;
  std::optional<StoredPhoneNumbers> numbers;
};
// The modem's stored phone numbers ("AT&V") on a port opened with config.
StoredNumbersReading ReadStoredPhoneNumbers(const JobServices& services,
                                            const SerialPortConfig& config);

// --- the self-dialing modem -------------------------------------------------------------------

// What a self-dial read-back reads into: it starts from the settings the wizard holds, and
// each step that went through changes them (a read-back that fails half-way keeps what its
// earlier steps read).
struct SelfDialReadBack {
  ComSettings com;
  SelfDialSettings self_dial;
  ModemIdentity identity;
  // The memory dump as the first pass read it, before anything was taken from it.
  std::optional<SelfDialMemory> memory;
};

// Takes the settings of a self-dial memory dump: the messages, delays, counts, dial flags and
// ID mode into the self-dial settings, the firmware into the identity and the port codes into
// the COM settings.
void TakeSelfDialMemory(const SelfDialMemory& memory, SelfDialReadBack& into);

// One read pass: the memory dump, then the setup record written back with the block bit
// cleared (and, on the second pass, set again when block COM port is on in `into`). The first
// pass takes the settings it read into `into`. Answers the failure flag (0 = success).
int32_t ReadSelfDialPass(const JobServices& services, SelfDialReadBack& into, bool first);

// The modem's revision ("ATI3") and its stored phone numbers ("AT&V"), at the COM settings of
// `into`. Answers the failure flag.
int32_t ReadModemInformation(const JobServices& services, SelfDialReadBack& into);

// The whole read-back: first pass, modem information, second pass. Answers whether everything
// was read.
bool ReadBackSelfDial(const JobServices& services, SelfDialReadBack& into);

// --- the RS485/RS422 modem --------------------------------------------------------------------

// Reads the port microcontroller's memory on the device (0 = COM1 ...) and resets it. Nothing
// when a step failed or the dump is missing or cut short (a cut-short dump is reported).
std::optional<Rs485Memory> ReadBackRs485(const JobServices& services, int32_t device);

// Takes the settings of a port memory dump: mode, termination, biasing and block into the
// RS485/RS422 settings, the port codes into the COM settings.
void TakeRs485Memory(const Rs485Memory& memory, ComSettings& com, Rs485Settings& rs485);

}  // namespace orvant
