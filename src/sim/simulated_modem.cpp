/*
 * Simulates one modem on a serial line in time. Receive logs each write and passes it byte by byte
 * to ProcessByte, which sends each byte to a listening microcontroller, to its attention check or
 * to the AT line editor. Every public entry first runs AdvanceTo, so timed events happen in time
 * order before any new input is handled: the escape, a cut-short microcontroller frame, the end of
 * the power-on window and a scheduled drop. Answers and echoes wait in output_ sorted by send time
 * until TakeOutput hands over the due ones. Fault rules are matched on each command and can
 * silence, replace, delay or garble its answer.
 */
#include "sim/simulated_modem.h"

#include <algorithm>
#include <utility>

namespace orvant {
namespace {

// A time long before anything happened: the line has been silent "for ever" at the start.
constexpr int64_t kLongAgo = std::numeric_limits<int64_t>::min() / 4;
// The most a command line can grow before further bytes are dropped (the chip refuses any line
// longer than its limit anyway).
constexpr std::size_t kAtBufferLimit = 4 * kCommandLineLimit;

// Where the command of a typed line begins: the first "AT" or "at"; npos when there is none.
std::size_t CommandStart(const std::string& line) {
  // npos is the largest size_t, so std::min picks whichever spelling occurs, or the earlier one
  // when both do: "xxATZ" gives 2. Mixed case such as "aT" is not found.
  return std::min(line.find("AT"), line.find("at"));
}

}  // namespace

// variant_ is declared first, so chip_ is built from the completed variant. Both clocks start at
// kLongAgo, so the very first "+" or "@" counts as following a full guard time.
SimulatedModem::SimulatedModem(const SimulatedModemVariant& variant, SimulatedFaults faults)
    : variant_(CompleteModemVariant(variant)),
      faults_(std::move(faults)),
      chip_(variant_),
      last_received_ms_(kLongAgo),
      last_answer_ms_(kLongAgo) {
  const MicrocontrollerKind kind = MicrocontrollerOf(variant_.model);
  if (kind != MicrocontrollerKind::None) {
    microcontroller_.emplace(kind, variant_.firmware, faults_.stored_wrongly);
  }
  for (int slot = 0; slot < 2; ++slot) {
    if (faults_.numbers_dropped[static_cast<std::size_t>(slot)]) {
      chip_.DropStoredNumber(slot);
    }
  }
}

std::size_t SimulatedModem::Receive(const char* data, std::size_t count, int64_t now_ms) {
  AdvanceTo(now_ms);
  if (dropped_) {
    return 0;
  }
  std::size_t taken = count;
  // A negative drop_after_bytes means no cap. Example: with a cap of 10, 8 bytes already received
  // and a 5-byte write, room is 2. Two bytes are logged and processed, and then the line drops.
  if (faults_.drop_after_bytes >= 0) {
    const int64_t room = std::max<int64_t>(0, faults_.drop_after_bytes - received_count_);
    taken = static_cast<std::size_t>(std::min<int64_t>(room, static_cast<int64_t>(count)));
  }
  if (taken > 0) {
    log_.push_back({now_ms, std::string(data, taken)});
  }
  for (std::size_t i = 0; i < taken; ++i) {
    ProcessByte(data[i], now_ms);
    // This is set after the byte is processed, so guard-time checks inside ProcessByte measure the
    // silence since the previous byte.
    last_received_ms_ = now_ms;
    ++received_count_;
  }
  if (faults_.drop_after_bytes >= 0 && received_count_ >= faults_.drop_after_bytes) {
    Drop();
  }
  return taken;
}

std::string SimulatedModem::TakeOutput(int64_t now_ms) {
  AdvanceTo(now_ms);
  std::string sent;
  // Emit keeps output_ sorted by time, so stopping at the first entry still in the future hands
  // over exactly the due bytes.
  while (!output_.empty() && output_.front().at_ms <= now_ms) {
    sent += output_.front().bytes;
    output_.pop_front();
  }
  return sent;
}

int64_t SimulatedModem::NextEventMs() const {
  if (dropped_) {
    return kNoEvent;
  }
  int64_t next = std::min(escape_due_ms_, listen_until_ms_);
  if (!output_.empty()) {
    next = std::min(next, output_.front().at_ms);
  }
  if (microcontroller_) {
    next = std::min(next, microcontroller_->FrameDeadline());
  }
  if (faults_.drop_at_ms >= 0) {
    next = std::min(next, faults_.drop_at_ms);
  }
  return next;
}

// Re-reads every deadline after each event, because a handler can queue or clear others. On a tie
// the drop wins, then the escape, then the frame, then the window. Each handler must move its own
// deadline past now_ms or set dropped_, or the loop never ends.
void SimulatedModem::AdvanceTo(int64_t now_ms) {
  while (!dropped_) {
    const int64_t frame_deadline = microcontroller_ ? microcontroller_->FrameDeadline() : kNoEvent;
    const int64_t drop_at = faults_.drop_at_ms >= 0 ? faults_.drop_at_ms : kNoEvent;
    const int64_t next = std::min({escape_due_ms_, frame_deadline, listen_until_ms_, drop_at});
    if (next > now_ms) {
      return;
    }
    if (next == drop_at) {
      Drop();
    } else if (next == escape_due_ms_) {
      FireEscape(next);
    } else if (next == frame_deadline) {
      std::vector<std::string> commands;
      microcontroller_->FlushFrame(commands);
      // The frame is run at its deadline rather than at now_ms, so its answers are timed from the
      // moment the silence judged it.
      RunMicrocontrollerCommands(commands, next);
    } else {
      // Nothing came in while the modem listened after power-on: it stays deaf.
      power_ = Power::Deaf;
      listen_until_ms_ = kNoEvent;
    }
  }
}

void SimulatedModem::ProcessByte(char byte, int64_t now_ms) {
  // Any byte inside the power-on window wakes the modem for good, whatever happens to that byte
  // next.
  if (power_ == Power::Listening) {
    power_ = Power::Awake;
    listen_until_ms_ = kNoEvent;
  }
  if (power_ == Power::Deaf) {
    return;
  }
  // A listening microcontroller consumes every byte. At any line format other than 9600 8N1 it
  // drops the byte unheard, and the byte never reaches the AT side.
  if (microcontroller_ && microcontroller_->Listening()) {
    if (MicrocontrollerHearsLine()) {
      std::vector<std::string> commands;
      microcontroller_->Feed(byte, now_ms, commands);
      RunMicrocontrollerCommands(commands, now_ms);
    }
    return;
  }
  // An "@" sent too soon, or at another line format, falls through and is typed as an ordinary
  // character unless the block setting swallows it.
  if (microcontroller_ && byte == '@' && now_ms - last_received_ms_ >= kGuardTimeMs &&
      MicrocontrollerHearsLine()) {
    MicrocontrollerAttention(now_ms);
    return;
  }
  if (microcontroller_ && microcontroller_->BlocksComPort()) {
    return;
  }
  AtByte(byte, now_ms);
}

void SimulatedModem::AtByte(char byte, int64_t now_ms) {
  // The echo is not an answer, so it is never held behind a late one. This holds for carriage
  // return and backspace too.
  if (chip_.EchoOn()) {
    const std::string echo(faults_.double_echo ? 2 : 1, byte);
    Emit(now_ms, echo, false);
  }
  // Every AT byte feeds the escape tracker, so any byte other than "+", even a line feed, cancels
  // a pending escape.
  TrackEscape(byte, now_ms);
  switch (byte) {
    case '\r': {
      // The moved-from string is cleared because its contents after a move are unspecified.
      const std::string line = std::move(at_buffer_);
      at_buffer_.clear();
      RunAtLine(line, now_ms);
      return;
    }
    case '\n':
      return;
    case '\b':
      if (!at_buffer_.empty()) {
        at_buffer_.pop_back();
      }
      return;
    default:
      // Characters past the limit are dropped, but the carriage return still runs the truncated
      // line.
      if (at_buffer_.size() < kAtBufferLimit) {
        at_buffer_ += byte;
      }
      return;
  }
}

// Example: after a second of silence, "+" at t, t+100 and t+200 brings the count to 3 and
// schedules the escape at t+1200. Any byte before then resets it, which enforces the silence
// after.
void SimulatedModem::TrackEscape(char byte, int64_t now_ms) {
  if (byte != '+') {
    plus_count_ = 0;
    escape_due_ms_ = kNoEvent;
    return;
  }
  if (plus_count_ == 0) {
    plus_count_ = now_ms - last_received_ms_ >= kGuardTimeMs ? 1 : 0;
  } else if (plus_count_ < 3 && now_ms - last_plus_ms_ < kGuardTimeMs) {
    ++plus_count_;
  } else {
    plus_count_ = 0;  // a fourth "+", or one too slow, is no escape
  }
  last_plus_ms_ = now_ms;
  escape_due_ms_ = plus_count_ == 3 ? now_ms + kGuardTimeMs : kNoEvent;
}

// Clearing at_buffer_ discards what was typed before the escape, the "+" characters included.
// Faults are looked up with the literal "+++".
void SimulatedModem::FireEscape(int64_t at_ms) {
  escape_due_ms_ = kNoEvent;
  plus_count_ = 0;
  at_buffer_.clear();
  const std::optional<CommandFault> fault = MatchFault("+++");
  if (fault && fault->kind == FaultKind::Silence) {
    return;
  }
  const AtResult result = fault && fault->kind == FaultKind::Error ? AtResult::Error : AtResult::Ok;
  Answer(fault, chip_.ResultText(result), at_ms, kAtReplyDelayMs);
}

void SimulatedModem::RunAtLine(const std::string& line, int64_t now_ms) {
  const std::size_t start = CommandStart(line);
  if (start == std::string::npos) {
    return;  // a line that is no command: the modem ignores it
  }
  const std::string command = line.substr(start);
  // Faults are matched from "AT" on, so text typed before it does not stop a rule's prefix from
  // matching.
  const std::optional<CommandFault> fault = MatchFault(command);
  if (fault && fault->kind == FaultKind::Silence) {
    return;
  }
  // An Error fault skips chip_.Execute, so the command changes nothing on the chip.
  if (fault && fault->kind == FaultKind::Error) {
    Answer(fault, chip_.ResultText(AtResult::Error), now_ms, kAtReplyDelayMs);
    return;
  }
  const AtAnswer answer = chip_.Execute(command);
  Answer(fault, answer.bytes, now_ms, answer.delay_ms);
}

void SimulatedModem::MicrocontrollerAttention(int64_t now_ms) {
  const std::optional<CommandFault> fault = MatchFault("@");
  if (fault && fault->kind == FaultKind::Silence) {
    return;
  }
  // With an Error fault the microcontroller is not put into listening, so the bytes that follow
  // still go to the AT side.
  if (fault && fault->kind == FaultKind::Error) {
    Answer(fault, std::string(microcontroller_->ErrorToken()) + "\r\n", now_ms,
           kMicrocontrollerReplyDelayMs);
    return;
  }
  microcontroller_->Attend();
  Answer(fault, microcontroller_->Execute("@"), now_ms, kMicrocontrollerReplyDelayMs);
}

void SimulatedModem::RunMicrocontrollerCommands(const std::vector<std::string>& commands,
                                                int64_t at_ms) {
  for (const std::string& command : commands) {
    const std::optional<CommandFault> fault = MatchFault(command);
    if (fault && fault->kind == FaultKind::Silence) {
      continue;
    }
    // Skipping Execute means a faulted store leaves memory untouched, and a faulted "X" or "R"
    // does not end the listening.
    if (fault && fault->kind == FaultKind::Error) {
      Answer(fault, std::string(microcontroller_->ErrorToken()) + "\r\n", at_ms,
             kMicrocontrollerReplyDelayMs);
      continue;
    }
    Answer(fault, microcontroller_->Execute(command), at_ms, kMicrocontrollerReplyDelayMs);
  }
}

bool SimulatedModem::MicrocontrollerHearsLine() const {
  // A default LineFormat is 9600 baud 8N1, so any other setting makes the microcontroller deaf.
  return line_format_ == LineFormat{};
}

// Rules are tried in list order, and the first unspent match wins even if a later rule is more
// specific. A times of 0 means spent; a negative times never runs out.
std::optional<CommandFault> SimulatedModem::MatchFault(const std::string& command) {
  for (CommandFault& fault : faults_.commands) {
    if (fault.times != 0 && command.starts_with(fault.prefix)) {
      if (fault.times > 0) {
        --fault.times;
      }
      return fault;
    }
  }
  return std::nullopt;
}

void SimulatedModem::Answer(const std::optional<CommandFault>& fault, std::string bytes,
                            int64_t command_ms, int delay_ms) {
  // A Late fault replaces the normal delay instead of adding to it. A Garbage fault swaps in noise
  // whatever the normal reply was.
  if (fault && fault->kind == FaultKind::Late) {
    delay_ms = fault->delay_ms;
  }
  if (fault && fault->kind == FaultKind::Garbage) {
    bytes = LineNoise(faults_.garbage_seed, kNoiseLength);
  }
  Emit(command_ms + delay_ms, bytes, true);
}

void SimulatedModem::Emit(int64_t at_ms, const std::string& bytes, bool answer) {
  // Empty replies queue nothing and leave last_answer_ms_ unchanged.
  if (dropped_ || bytes.empty()) {
    return;
  }
  if (answer) {
    // Answers go out in order: none overtakes an answer that is still to come. An echo goes
    // out the moment its byte came in.
    at_ms = std::max(at_ms, last_answer_ms_);
    // Example: an answer held until 5100 by a Late fault also pushes a plain answer due at 210
    // back to 5100.
    last_answer_ms_ = at_ms;
  }
  // Inserting before the first entry due strictly later keeps output_ sorted and keeps entries
  // with equal times in arrival order.
  const auto later = std::find_if(output_.begin(), output_.end(), [at_ms](const Pending& pending) {
    return pending.at_ms > at_ms;
  });
  output_.insert(later, {at_ms, bytes});
}

void SimulatedModem::Drop() {
  dropped_ = true;
  output_.clear();
  escape_due_ms_ = kNoEvent;
  listen_until_ms_ = kNoEvent;
}

void SimulatedModem::PowerCycle(int64_t now_ms) {
  // Events already due happen first, so a drop scheduled before now_ms still takes place and then
  // prevents the listening window.
  AdvanceTo(now_ms);
  output_.clear();
  at_buffer_.clear();
  plus_count_ = 0;
  escape_due_ms_ = kNoEvent;
  // Forgetting the last byte time lets the first "+" or "@" after power-on count as following a
  // full guard time.
  last_received_ms_ = kLongAgo;
  chip_.PowerOn();
  if (microcontroller_) {
    microcontroller_->PowerOn();
  }
  if (chip_.BlocksAfterPowerOn() && !dropped_) {
    power_ = Power::Listening;
    listen_until_ms_ = now_ms + kPowerOnWindowMs;
  } else {
    power_ = Power::Awake;
    listen_until_ms_ = kNoEvent;
  }
}

bool SimulatedModem::LineDropped(int64_t now_ms) {
  AdvanceTo(now_ms);
  return dropped_;
}

std::string SimulatedModem::Received() const {
  std::string all;
  for (const LoggedBytes& entry : log_) {
    all += entry.bytes;
  }
  return all;
}

bool SimulatedModem::MicrocontrollerListening() const {
  return microcontroller_ && microcontroller_->Listening();
}

bool SimulatedModem::ComPortBlocked() const {
  // The power-on listening window does not count as blocked.
  return power_ == Power::Deaf || (microcontroller_ && microcontroller_->BlocksComPort());
}

}  // namespace orvant
