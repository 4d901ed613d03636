#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/modem_job.h"
#include "protocol/memory_dump.h"
#include "protocol/read_backs.h"
#include "protocol/write_plan.h"

namespace orvant {

// The verify of a write: what the modem can tell is read back, in jobs of its own, and compared
// field by field with what a write plan sends. Fields are named by the labels the technician
// sees on the pages ("Send ID Delay", "First Phone #"); values are shown as the pages show
// them ("2.0 Sec", "on", "4 Wire RS422 Full Duplex").
//
//   const WritePlan plan = MakeWritePlan(config, identity);
//   if (WriteModel(services, plan)) {
//     const VerifyResult verify = VerifyWrite(services, plan);
//     if (verify.outcome != VerifyOutcome::Verified) { ... VerifyDifferencesText(verify) ... }
//   }
//
// What is read: on models 2 and 3 the microcontroller's memory (the self-dial setup record, ID
// and ACK messages; the RS485/RS422 setup string's fields), as the pages' read-back buttons read
// it; on every model that was sent stored phone numbers, the numbers "AT&V" shows. The AT
// settings beyond the stored numbers cannot be read back from any model: they are named as not
// verifiable. Nothing of the wizard's settings or of a file is touched; the modem is left as the
// read-backs leave it (the self-dial block bit put back as it was found).

// One field the modem holds otherwise than it was sent.
struct FieldDifference {
  std::string field;
  std::string sent;
  std::string read;
  bool operator==(const FieldDifference&) const = default;
};

enum class VerifyOutcome {
  Verified,   // every field that could be read holds what was sent
  Different,  // at least one field differs
  Failed,     // the read-back itself failed
};

struct VerifyResult {
  VerifyOutcome outcome = VerifyOutcome::Failed;
  std::vector<FieldDifference> differences;
  std::vector<std::string> verified;        // the fields read back as they were sent
  std::vector<std::string> not_verifiable;  // what was sent that no command reads back
  std::string message;                      // Failed: why the read-back failed
};

// What a verify read from the modem. A part that was not read stays empty.
struct ModemReadings {
  std::optional<SelfDialMemory> self_dial;
  std::optional<Rs485Memory> rs485;
  // The numbers the reply to "AT&V" held (none: no line of them).
  std::optional<StoredPhoneNumbers> stored_numbers;
  // Why the stored numbers were not asked for, when they were sent but could not be read.
  std::string stored_numbers_unreadable;
};

// Compares what the modem holds with what the plan sends. The outcome is Verified or
// Different; a part of the readings that is missing while the plan sends it counts as read
// with nothing in it.
VerifyResult CompareWithPlan(const WritePlan& plan, const ModemReadings& read);

// Reads back what the plan's modem can tell, on the plan's port, and compares it (see above).
// A read-back job that fails has shown its message; the result is then Failed with the reason.
VerifyResult VerifyWrite(const JobServices& services, const WritePlan& plan);

// "verified", "different" or "failed": the words of the command line's JSON and the history.
std::string_view VerifyOutcomeWord(VerifyOutcome outcome);

// One difference in words: First Phone #: sent "5551234", read "5551299".
std::string DifferenceText(const FieldDifference& difference);

// The differences in words, with the separator between them.
std::string JoinedDifferences(const VerifyResult& result, std::string_view separator);

// The differences one a line ("First Phone #: sent "5551234", read "5551299""); "verified" when
// there are none; the reason when the read-back failed.
std::string VerifyDifferencesText(const VerifyResult& result);

// What the job history's verify column keeps, on one line: "verified", "different: " and the
// differences ("Self-Dial Retry Count: sent "2", read "3"; ..."), or "failed: " and the reason.
std::string VerifyHistoryText(const VerifyResult& verify);

}  // namespace orvant
