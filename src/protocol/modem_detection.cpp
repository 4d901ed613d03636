#include "protocol/modem_detection.h"

#include <string>

#include "app/clock.h"
#include "app/ui.h"
#include "link/command_exchange.h"
#include "link/modem_job.h"
#include "model/text_format.h"
#include "protocol/command_encoders.h"
#include "protocol/memory_dump.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

namespace {

// Guard time after "+++" and before the microcontroller attentions that follow a version query.
constexpr int kGuardTimeMs = 1200;

// The firmware from which the self-dial microcontroller keeps its block mode setting across a
// restore (the port microcontroller's is the one that knows the block byte).
constexpr int32_t kSelfDialRestoreFirmware = 0x0105;

// The "X" that ends the self-dial restore is judged by the port microcontroller's reject token.
constexpr ResponseKind kSelfDialRestoreExit{"", cmd::kReplyPortError};

bool Contains(std::string_view text, std::string_view token) {
  return text.find(token) != std::string_view::npos;
}

// One detection run on one open port.
class DetectionRun {
 public:
  DetectionRun(Ui& ui, Clock& clock, ModemJob& job, ModemIdentity& identity)
      : ui_(ui), clock_(clock), job_(job), identity_(identity) {}

  void Run() {
    // The job has emptied the receive queue on opening.
    job_.progress().SetStatus(std::string(msg::kStatusSendingModemAttention));
    if (!WriteDirect(cmd::kModemAttention, msg::kItemModemAttention)) {
      return;
    }
    clock_.Sleep(kGuardTimeMs);
    const std::string reply = MicrocontrollerAttention();
    job_.port().PurgeReceive();
    if (Contains(reply, cmd::kReplySelfDialOk) || Contains(reply, cmd::kReplySelfDialError)) {
      SelfDialMicrocontroller();
    } else if (Contains(reply, cmd::kReplyPortOk) || Contains(reply, cmd::kReplyPortError)) {
      PortMicrocontroller();
    } else {
      NoMicrocontroller();
    }
  }

 private:
  // Writes to the port directly, outside the command exchange. A write that fails is told to
  // the person and ends the run, and so does a stop request (before `step`).
  bool WriteDirect(std::string_view text, std::string_view step) {
    if (job_.StopIfRequested(step)) {
      return false;
    }
    try {
      job_.port().Write(text.data(), text.size());
      return true;
    } catch (const SerialPortError&) {
      ui_.ShowMessage(std::string(msg::kCouldNotSendCommands));
      job_.port().PurgeReceive();
      job_.set_failure(1);
      return false;
    }
  }

  // "@" three times; the third one's reply tells which microcontroller (if any) answered.
  std::string MicrocontrollerAttention() {
    job_.Send(cmd::kMicrocontrollerAttention, AnyReply, 500, msg::kItemMicrocontrollerAttention);
    job_.Send(cmd::kMicrocontrollerAttention, AnyReply, 500, msg::kItemMicrocontrollerAttention);
    return job_.Query(cmd::kMicrocontrollerAttention, AnyReply, 1000,
                      msg::kItemMicrocontrollerAttention);
  }

  // After the version query the modem is back in command mode: wait the guard time and call the
  // microcontroller again. Once the chain has failed nothing more is sent, so there is nothing
  // to wait for either.
  void ReturnToMicrocontroller() {
    if (!job_.Succeeded()) {
      return;
    }
    clock_.Sleep(kGuardTimeMs);
    job_.Send(cmd::kMicrocontrollerAttention, AnyReply, 500, msg::kItemMicrocontrollerAttention);
    job_.Send(cmd::kMicrocontrollerAttention, AnyReply, 500, msg::kItemMicrocontrollerAttention);
    job_.Send(cmd::kMicrocontrollerAttention, AnyReply, 1000, msg::kItemMicrocontrollerAttention);
    job_.port().PurgeReceive();
  }

  void StartReadingVersion(int steps) {
    job_.progress().SetCaption(std::string(msg::kJobReadingModemVersion));
    job_.progress().SetPos(0);
    job_.progress().SetRange(0, steps);
  }

  void ApplyRevisionRule(std::string_view reply) {
    if (const auto revision = RevisionFromVersionReply(reply)) {
      identity_.revision = std::string(*revision);
    }
  }

  void ReadVersionThroughExchange() {
    ApplyRevisionRule(job_.Query(cmd::kVersionQuery, AnyReply, 300, msg::kItemModemVersion));
  }

  // A self-dialing modem (model 2): read its setup, switch its block mode off, read the modem's
  // version and, where the firmware keeps it, put the microcontroller's own setup back.
  void SelfDialMicrocontroller() {
    SetIdentity(SelfDialing);
    job_.SetLeaveCommand(
        {cmd::kMicrocontrollerExit, SelfDialAny, 3500, msg::kItemMicrocontrollerExit});
    StartReadingVersion(3);
    const std::string reply = job_.Query(cmd::kMicrocontrollerMemoryDump, SelfDialAny, 1000,
                                         msg::kItemMicrocontrollerReadback);
    const std::optional<MemoryDump> dump = MemoryDump::Find(reply);
    if (!dump) {
      return;
    }
    const SelfDialSetupRecord setup = ReadSelfDialSetupRecord(*dump);
    identity_.firmware = dump->Firmware();
    std::string restore;
    if (identity_.firmware >= kSelfDialRestoreFirmware) {
      restore = EncodeSelfDialSetupRecord(setup);
    }
    SelfDialSetupRecord unblocked = setup;
    unblocked.dial_flags &= ~kDialFlagBlockComPort;
    job_.Send(EncodeSelfDialSetupRecord(unblocked), SelfDialAny, 500, msg::kItemSelfDialSetup);
    job_.Send(cmd::kMicrocontrollerExit, SelfDialAny, 3500, msg::kItemMicrocontrollerExit);
    job_.port().PurgeReceive();
    ReadVersionThroughExchange();
    if (restore.empty()) {
      return;
    }
    job_.SetLeaveCommand(
        {cmd::kMicrocontrollerExit, kSelfDialRestoreExit, 1000, msg::kItemMicrocontrollerReset});
    ReturnToMicrocontroller();
    job_.Send(restore, SelfDialAny, 250, msg::kItemSelfDialSetup);
    job_.Send(cmd::kMicrocontrollerExit, kSelfDialRestoreExit, 1000,
              msg::kItemMicrocontrollerReset);
  }

  // A modem with an RS485/RS422 port (model 3): read the port setup, switch its block mode off,
  // read the modem's version, then call the port microcontroller again, put its own setup back
  // where the firmware keeps it, and reset it.
  void PortMicrocontroller() {
    SetIdentity(Rs485Port);
    job_.SetLeaveCommand(
        {cmd::kMicrocontrollerReset, PortAny, 1000, msg::kItemMicrocontrollerReset});
    StartReadingVersion(10);
    const std::string reply = job_.Query(cmd::kMicrocontrollerMemoryDump, PortAny, 1000,
                                         msg::kItemMicrocontrollerReadback);
    std::string restore;
    if (const std::optional<MemoryDump> dump = MemoryDump::Find(reply)) {
      Rs485Memory setup = ReadRs485Memory(*dump);
      identity_.firmware = dump->Firmware();
      if (identity_.firmware >= kFirmwareRs485BlockByte) {
        restore = EncodeRs485Memory(setup);
        setup.block_byte = 0;
        job_.Send(EncodeRs485Memory(setup), PortAny, 250, msg::kItemRs485SetupDetection);
      }
      job_.port().PurgeReceive();
      job_.Send(cmd::kMicrocontrollerExit, PortAny, 1500, msg::kItemMicrocontrollerExit);
      ReadVersionThroughExchange();
    }
    ReturnToMicrocontroller();
    if (!restore.empty()) {
      job_.Send(restore, PortAny, 250, msg::kItemRs485SetupDetection);
    }
    job_.Send(cmd::kMicrocontrollerReset, PortAny, 1000, msg::kItemMicrocontrollerReset);
  }

  // No microcontroller answered: a plain modem is told apart by its version text. These writes
  // go to the port directly.
  void NoMicrocontroller() {
    StartReadingVersion(2);
    job_.progress().SetStatus(std::string(msg::kStatusClearingModemBuffer));
    if (!WriteDirect(cmd::kLineEnd, msg::kItemModemVersion)) {
      return;
    }
    clock_.Sleep(750);
    job_.progress().StepIt();
    CommandExchange::ReadPending(job_.port());
    clock_.Sleep(250);
    job_.port().PurgeReceive();

    job_.progress().SetStatus(std::string(msg::kStatusReadingModemVersion));
    if (!WriteDirect(cmd::kVersionQuery, msg::kItemModemVersion)) {
      return;
    }
    clock_.Sleep(750);
    job_.progress().StepIt();
    const std::string reply = CommandExchange::ReadPending(job_.port());
    if (!RevisionFromVersionReply(reply)) {
      return;  // no modem answered
    }
    const bool rev2_chip = Contains(reply, cmd::kChipRev2);
    if (rev2_chip || Contains(reply, cmd::kChipRev1)) {
      // Leased line or advanced 56K: the same chip, so the person says which.
      identity_.detected = 1;
      identity_.firmware = 0;
      identity_.revision = std::string(rev2_chip ? msg::kRevision2 : msg::kRevision1);
      SwitchOffBlockAndLeasedLineModes();
      return;
    }
    identity_.detected = 1;
    identity_.model = GeneralPurpose;
    identity_.firmware = 0;
    ApplyRevisionRule(reply);
  }

  // Block COM port mode and leased-line mode would get in the way of the later writes; the
  // write puts them back as the person chooses.
  void SwitchOffBlockAndLeasedLineModes() {
    for (const std::string_view command : {cmd::kBlockComPortOff, cmd::kLeasedLineOff}) {
      if (!WriteDirect(command, msg::kItemBlockComPort)) {
        return;
      }
      clock_.Sleep(50);
      CommandExchange::ReadPending(job_.port());
    }
  }

  void SetIdentity(int32_t model) {
    identity_.detected = 1;
    identity_.model = model;
    identity_.revision = std::string(msg::kRevisionUnknown);
    identity_.firmware = 0;
  }

  Ui& ui_;
  Clock& clock_;
  ModemJob& job_;
  ModemIdentity& identity_;
};

}  // namespace

std::optional<std::string_view> RevisionFromVersionReply(std::string_view reply) {
  if (!Contains(reply, cmd::kVersionMarkV) && !Contains(reply, cmd::kVersionMarkP)) {
    return std::nullopt;
  }
  if (Contains(reply, cmd::kVersionMarkCx)) {
    return msg::kRevision3;
  }
  if (Contains(reply, cmd::kVersionMarkP)) {
    return msg::kRevision2;
  }
  return msg::kRevision1;
}

DetectionOutcome RunModemDetection(Ui& ui, Clock& clock, LineProvider& lines, int32_t device,
                                   ModemIdentity& identity, const StopRequest* stop) {
  identity = ModemIdentity{};
  ModemJob job(ui, clock, lines, MicrocontrollerConfig(device), msg::kJobDetectingModemType, 4,
               stop);
  if (job.Interrupted()) {
    DetectionOutcome outcome;
    outcome.interrupted = true;
    outcome.stopped_at = job.StoppedAt();
    return outcome;
  }
  if (!job.IsOpen()) {
    DetectionOutcome outcome;
    outcome.port_not_opened = true;
    outcome.open_failure = job.OpenFailure();
    return outcome;
  }
  DetectionRun(ui, clock, job, identity).Run();
  job.Close();
  DetectionOutcome outcome;
  outcome.interrupted = job.Interrupted();
  outcome.stopped_at = job.StoppedAt();
  outcome.detected = identity.detected != 0 && !outcome.interrupted;
  outcome.exchange_failed = !outcome.interrupted && (!job.Succeeded() || job.AnyQueryFailed());
  return outcome;
}

}  // namespace orvant
