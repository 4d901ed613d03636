/*
 * Reads back what the self-dial and RS485 microcontrollers and the modem hold, and turns their
 * replies into settings. A self-dial read-back is three jobs in order. The first microcontroller
 * pass dumps memory, takes its settings and port codes, and clears the block COM port bit. A modem
 * pass then opens on the port settings just taken to read the revision and stored phone numbers.
 * Finally a second microcontroller pass sets the block bit back as the first pass found it. The
 * passes answer the job's failure code, where 0 means success.
 */
#include "protocol/read_backs.h"

#include "app/ui.h"
#include "link/command_exchange.h"
#include "model/text_tools.h"
#include "protocol/command_encoders.h"
#include "protocol/microcontroller_attention.h"
#include "protocol/modem_detection.h"
#include "protocol/rs485_setup_string.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// Settle times of the read-back exchanges.
constexpr int kSelfDialStringSettleMs = 500;
// The read-back waits 3000 ms after the exit letter, compared with 3500 ms in the self-dial
// writes.
constexpr int kSelfDialExitSettleMs = 3000;
constexpr int kVersionQuerySettleMs = 300;
constexpr int kStoredSettingsSettleMs = 1000;
constexpr int kRs485DumpSettleMs = 1000;
constexpr int kRs485ResetSettleMs = 2500;

// Progress bar lengths of the jobs.
constexpr int kSelfDialFirstSteps = 6;
constexpr int kSelfDialSecondSteps = 7;
constexpr int kModemInformationSteps = 3;
constexpr int kStoredNumbersSteps = 2;
constexpr int kRs485Steps = 6;

// Any mode other than first-only and second-after-retries, unknown values included, maps to
// alternate dialling.
std::string DialOrderOfMode(int32_t dial_mode) {
  switch (dial_mode) {
    case kDialModeFirstOnly:
      return res::Text(ids::kDialFirstNumberOnly);
    case kDialModeSecondAfterRetries:
      return res::Text(ids::kDialSecondAfterRetries);
    default:
      return res::Text(ids::kDialAlternate);
  }
}

// A dump that is there but cut short is worth a word; no dump at all ends the job quietly.
void ReportCutShortDump(Ui& ui, std::string_view reply) {
  // Without the marker the reply is treated as no dump at all and nothing is shown. The caller
  // still marks the job failed.
  if (reply.find(cmd::kReplyMemoryMarker) != std::string_view::npos) {
    ui.ShowMessage(std::string(msg::kMemoryDumpIncomplete));
  }
}

}  // namespace

std::optional<StoredPhoneNumbers> ParseStoredPhoneNumbers(std::string_view reply) {
  // Both markers must be on the same line. The line is cut at the first CR or LF after "0=", and
  // "1=" is searched for only there.
  const std::size_t start = reply.find(cmd::kReplyStoredNumber0);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view line = reply.substr(start);
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::size_t second = line.find(cmd::kReplyStoredNumber1);
  if (second == std::string_view::npos) {
    return std::nullopt;
  }
  // "0=1234 1=5678": the first number runs from after "0=" to the blank before "1=".
  const std::size_t first_start = cmd::kReplyStoredNumber0.size();
  // For "0=1234 1=5678", first_start is 2 and second is 7, so the length is 7 - 2 - 1 = 4. A "1="
  // at or before offset 2 gives an empty first number.
  const std::size_t first_length = second > first_start ? second - first_start - 1 : 0;
  // Trailing blanks are removed from both numbers, and the second number runs to the end of the
  // line.
  return StoredPhoneNumbers{
      WithoutTrailingBlanks(std::string(line.substr(first_start, first_length))),
      WithoutTrailingBlanks(std::string(line.substr(second + cmd::kReplyStoredNumber1.size())))};
}

void TakeSelfDialMemory(const SelfDialMemory& memory, SelfDialReadBack& into) {
  SelfDialSettings& current = into.self_dial;
  const SelfDialSetupRecord& setup = memory.setup;
  // The firmware comes from the dump and replaces what detection found.
  into.identity.firmware = memory.firmware;
  current.id_message = memory.id_message;
  current.ack_message = memory.ack_message;
  current.send_id_delay = setup.send_id_delay;
  current.resend_id_delay = setup.resend_id_delay;
  current.retry_delay = setup.retry_delay;
  current.resend_id_count = setup.resend_id_count;
  current.retry_count = setup.retry_count;
  // Each flag bit becomes a 0 or 1 field.
  current.block_com_port = (setup.dial_flags & kDialFlagBlockComPort) != 0 ? 1 : 0;
  current.continuous_connection = (setup.dial_flags & kDialFlagContinuousConnection) != 0 ? 1 : 0;
  const int32_t dial_mode = setup.dial_flags & kDialFlagModeMask;
  current.self_dial_enabled = dial_mode != kDialModeDisabled ? 1 : 0;
  // With self-dial disabled, the dial order is left as it was.
  if (dial_mode != kDialModeDisabled) {
    current.dial_order = DialOrderOfMode(dial_mode);
  }
  current.transmit_id = setup.id_mode != 0 ? 1 : 0;
  // The dump's baud and format codes overwrite the COM settings, which ReadModemInformation then
  // uses to open the modem's port.
  ApplyPortSettingCodes(into.com, setup.baud_code, setup.format_code);
}

int32_t ReadSelfDialPass(const JobServices& services, SelfDialReadBack& into, bool first) {
  ModemJob job(services, MicrocontrollerConfig(into.com.device),
               msg::kJobReadingSelfDialConfiguration,
               first ? kSelfDialFirstSteps : kSelfDialSecondSteps);
  // The job's failure code is nonzero when the port did not open.
  if (!job.IsOpen()) {
    return job.failure();
  }
  SendMicrocontrollerAttention(job, SelfDialAttention);
  const std::string reply = job.Query(cmd::kMicrocontrollerMemoryDump, SelfDialAny,
                                      kSelfDialStringSettleMs, msg::kItemSelfDialMemoryContents);
  std::optional<SelfDialMemory> memory;
  // A failed query is not parsed. A reply that does not parse sets failure 1 and skips the record
  // writes, but the exit letter is still sent.
  if (job.Succeeded()) {
    memory = ParseSelfDialMemory(reply);
    if (!memory) {
      ReportCutShortDump(services.ui, reply);
      job.set_failure(1);
    }
  }
  if (memory) {
    // The block bit comes off while the wizard talks to the modem behind the microcontroller;
    // the second pass puts it back as the first pass found it.
    SelfDialSetupRecord unblocked = memory->setup;
    // Only the block bit is cleared, so every other setup field is written back as dumped.
    unblocked.dial_flags &= ~kDialFlagBlockComPort;
    job.Send(EncodeSelfDialSetupRecord(unblocked), SelfDialAny, kSelfDialStringSettleMs,
             msg::kItemModemSetup);
    // By the second pass the dump already has the bit cleared by the first pass. The record is
    // written unblocked, then again with the bit set when the first pass found it set.
    if (!first) {
      SelfDialSetupRecord restored = memory->setup;
      if (into.self_dial.block_com_port != 0) {
        restored.dial_flags |= kDialFlagBlockComPort;
      }
      job.Send(EncodeSelfDialSetupRecord(restored), SelfDialAny, kSelfDialStringSettleMs,
               msg::kItemModemSetup);
    }
  }
  job.port().PurgeReceive();
  job.Send(cmd::kMicrocontrollerExit, SelfDialReply, kSelfDialExitSettleMs,
           msg::kItemMicrocontrollerExit);
  job.port().PurgeReceive();
  job.Close();
  // Only a successful first pass copies the dump into `into`. The second pass only writes to the
  // microcontroller.
  if (first && job.Succeeded() && memory) {
    into.memory = memory;
    TakeSelfDialMemory(*memory, into);
  }
  return job.failure();
}

int32_t ReadModemInformation(const JobServices& services, SelfDialReadBack& into) {
  // The job opens with the COM settings that the first pass may have just updated.
  ModemJob job(services, ConfigFromComSettings(into.com), msg::kJobReadingModemInformation,
               kModemInformationSteps);
  if (!job.IsOpen()) {
    return job.failure();
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  const std::string version =
      job.Query(cmd::kVersionQuery, AnyReply, kVersionQuerySettleMs, msg::kItemModemVersion);
  // The revision changes only when RevisionFromVersionReply answers one.
  if (const auto revision = RevisionFromVersionReply(version)) {
    into.identity.revision = std::string(*revision);
  }
  // The caption switches within the same job for the stored-numbers query.
  job.progress().SetCaption(std::string(msg::kJobReadingStoredPhoneNumbers));
  const std::string stored = job.Query(cmd::kStoredSettingsQuery, AnyReply, kStoredSettingsSettleMs,
                                       msg::kItemStoredSettingsResponse);
  job.port().PurgeReceive();
  job.Close();
  // Phone numbers are kept only when the whole job succeeded and the reply parsed. Otherwise they
  // stay as they were.
  if (job.Succeeded()) {
    if (const auto numbers = ParseStoredPhoneNumbers(stored)) {
      into.self_dial.first_phone_number = numbers->first;
      into.self_dial.second_phone_number = numbers->second;
    }
  }
  return job.failure();
}

StoredNumbersReading ReadStoredPhoneNumbers(const JobServices& services,
                                            const SerialPortConfig& config) {
  ModemJob job(services, config, msg::kJobReadingStoredPhoneNumbers, kStoredNumbersSteps);
  if (!job.IsOpen()) {
    return {job.failure(), std::nullopt};
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  const std::string stored = job.Query(cmd::kStoredSettingsQuery, AnyReply, kStoredSettingsSettleMs,
                                       msg::kItemStoredSettingsResponse);
  job.port().PurgeReceive();
  job.Close();
  if (!job.Succeeded()) {
    return {job.failure(), std::nullopt};
  }
  // A zero failure code can still come with no numbers, when the reply did not hold both markers
  // on one line.
  return {0, ParseStoredPhoneNumbers(stored)};
}

bool ReadBackSelfDial(const JobServices& services, SelfDialReadBack& into) {
  // The order matters. The modem pass needs the port settings the first pass took, and the second
  // pass needs the block flag the first pass recorded. && stops at the first nonzero failure code.
  return ReadSelfDialPass(services, into, true) == 0 && ReadModemInformation(services, into) == 0 &&
         ReadSelfDialPass(services, into, false) == 0;
}

std::optional<Rs485Memory> ReadBackRs485(const JobServices& services, int32_t device) {
  // The read-back shows the write caption.
  ModemJob job(services, MicrocontrollerConfig(device), msg::kJobWritingRs485Configuration,
               kRs485Steps);
  if (!job.IsOpen()) {
    return std::nullopt;
  }
  SendMicrocontrollerAttention(job, PortAttention);
  const std::string reply = job.Query(cmd::kMicrocontrollerMemoryDump, PortAny, kRs485DumpSettleMs,
                                      msg::kItemMicrocontrollerReadback);
  std::optional<Rs485Memory> memory;
  if (job.Succeeded()) {
    // A reply the query judged failed (it holds "ERRORMP") has been reported; its dump is
    // still taken when it has one.
    memory = ParseRs485Memory(reply);
    if (!memory) {
      ReportCutShortDump(services.ui, reply);
      job.set_failure(1);
    }
  }
  job.port().PurgeReceive();
  // The reset is sent even when the dump did not parse.
  job.Send(cmd::kMicrocontrollerReset, PortAny, kRs485ResetSettleMs, msg::kItemRs485Reset);
  job.port().PurgeReceive();
  job.Close();
  // Any failure, including a dump that did not parse, answers nothing.
  if (!job.Succeeded()) {
    return std::nullopt;
  }
  return memory;
}

void TakeRs485Memory(const Rs485Memory& memory, ComSettings& com, Rs485Settings& rs485) {
  // Rs485ModeOfCode maps the mode code, and each option and block bit becomes 0 or 1.
  rs485.mode = Rs485ModeOfCode(memory.mode_code);
  rs485.termination = (memory.option_bits & kRs485OptionTermination) != 0 ? 1 : 0;
  rs485.biasing = (memory.option_bits & kRs485OptionBiasing) != 0 ? 1 : 0;
  rs485.block_com_port = (memory.block_byte & kRs485BlockByte) != 0 ? 1 : 0;
  ApplyPortSettingCodes(com, memory.baud_code, memory.format_code);
}

}  // namespace orvant
