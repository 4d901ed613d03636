/*
 * Connects serial lines to a SimulatedModem and takes all time from a shared Clock. SimulatedLines
 * lets one SimulatedLine exist at a time and keeps the driver settings across opens. Each line
 * reaches the modem and the clock through its back reference to SimulatedLines. Reads, byte
 * counts, error fetches and purges first pull in what the modem has produced by the clock's now,
 * and each of these and each write checks whether the modem's line has dropped.
 */
#include "sim/sim_line.h"

#include <algorithm>
#include <climits>

#include "model/text_format.h"

namespace orvant {
namespace {

// A read without any time-out still gives up after a minute, as the device lines do.
constexpr int64_t kLongestReadMs = 60000;

}  // namespace

std::unique_ptr<SerialLine> SimulatedLines::OpenLine(uint8_t port_index) {
  // Cleared first, so a successful open leaves no stale error text behind.
  last_open_error_.clear();
  // The checks run in a fixed order and the first one that fails sets the message: wrong port,
  // then the port held by another program, then the dropped line, then the port already open here.
  // Indexes count from 0, so index 2 is named COM3.
  if (port_index != port_index_) {
    last_open_error_ = FormatText("COM%d has no device: the simulated modem is on COM%d.",
                                  port_index + 1, port_index_ + 1);
    return nullptr;
  }
  if (held_by_other_program_) {
    last_open_error_ = "Device or resource busy: another program holds the simulated modem's port.";
    return nullptr;
  }
  if (modem_.LineDropped(clock_.NowMs())) {
    last_open_error_ = "No such device: the simulated modem's line has dropped.";
    return nullptr;
  }
  if (open_line_ != nullptr) {
    last_open_error_ = "Device or resource busy: the simulated modem's port is already open.";
    return nullptr;
  }
  return std::make_unique<SimulatedLine>(*this);
}

std::string SimulatedLines::DeviceName(uint8_t port_index) {
  if (port_index != port_index_) {
    return {};
  }
  return FormatText("simulated ORVANT-%d modem", static_cast<int>(modem_.variant().model));
}

SimulatedLine::SimulatedLine(SimulatedLines& lines) : lines_(lines) {
  // Registering here is what makes a second OpenLine fail as busy until this line is destroyed.
  lines_.open_line_ = this;
  // What the modem sent while the port was closed went nowhere.
  lines_.modem_.TakeOutput(lines_.clock_.NowMs());
}

SimulatedLine::~SimulatedLine() {
  lines_.open_line_ = nullptr;
}

bool SimulatedLine::SetState(const DeviceControlBlock& state) {
  if (state.baud_rate == 0 || state.byte_size < 5 || state.byte_size > 8 || state.parity > 4 ||
      state.stop_bits > 2) {
    return false;
  }
  // Stored in the provider rather than the line, so GetState on a later open returns these
  // settings; a refused block leaves the earlier settings in place.
  lines_.driver_state_ = state;
  lines_.modem_.SetLineFormat({state.baud_rate, state.byte_size, state.parity, state.stop_bits});
  return true;
}

bool SimulatedLine::SetTimeouts(const LineTimeouts& timeouts) {
  timeouts_ = timeouts;
  return true;
}

bool SimulatedLine::SetQueueSizes(uint32_t receive, uint32_t /*transmit*/) {
  // A receive size of 0 keeps the current size; the transmit size is ignored.
  if (receive > 0) {
    receive_queue_size_ = receive;
  }
  return true;
}

bool SimulatedLine::Dropped() {
  if (!lines_.modem_.LineDropped(lines_.clock_.NowMs())) {
    return false;
  }
  // The I/O error is raised only on the first call that sees the drop, so clearing it with
  // TakeErrors does not bring it back. Later calls still return true.
  if (!drop_reported_) {
    // The device went away: the driver reports an I/O error once, and every call fails.
    pending_errors_ |= line_error::kIoError;
    drop_reported_ = true;
    received_.clear();
  }
  return true;
}

void SimulatedLine::Collect() {
  if (Dropped()) {
    return;
  }
  received_ += lines_.modem_.TakeOutput(lines_.clock_.NowMs());
  // With the default queue of 4096 bytes and 5000 bytes waiting, the first 4096 stay and 904 are
  // lost.
  if (received_.size() > receive_queue_size_) {
    // The receive queue is full: what did not fit is lost.
    received_.resize(receive_queue_size_);
    pending_errors_ |= line_error::kRxOver;
  }
}

LineIo SimulatedLine::Read(char* buffer, std::size_t count) {
  Clock& clock = lines_.clock_;
  // With all three values set like this, the read returns whatever is queued at once.
  const bool no_wait = timeouts_.read_interval == UINT32_MAX &&
                       timeouts_.read_total_multiplier == 0 && timeouts_.read_total_constant == 0;
  // With a multiplier of 10, a count of 5 and a constant of 100, the deadline is 150 ms after the
  // start. A total of 0 falls back to a minute.
  const uint64_t total = static_cast<uint64_t>(timeouts_.read_total_multiplier) * count +
                         timeouts_.read_total_constant;
  const int64_t start = clock.NowMs();
  const int64_t deadline =
      start + static_cast<int64_t>(total > 0 ? std::min<uint64_t>(total, INT_MAX) : kLongestReadMs);
  std::size_t got = 0;
  int64_t last_byte_ms = start;
  while (true) {
    Collect();
    if (Dropped()) {
      return {got, false, false};
    }
    const std::size_t take = std::min(count - got, received_.size());
    if (take > 0) {
      received_.copy(buffer + got, take);
      received_.erase(0, take);
      got += take;
      last_byte_ms = clock.NowMs();
    }
    if (got == count || no_wait) {
      return {got, true, false};
    }
    const int64_t now = clock.NowMs();
    const bool interval_set = timeouts_.read_interval != 0;
    // The interval time-out starts only once a byte has arrived, and it is measured from the last
    // collection that brought bytes.
    if ((got > 0 && interval_set && now - last_byte_ms >= timeouts_.read_interval) ||
        now >= deadline) {
      return {got, true, false};
    }
    int64_t wake = std::min(deadline, lines_.modem_.NextEventMs());
    if (got > 0 && interval_set) {
      wake = std::min(wake, last_byte_ms + static_cast<int64_t>(timeouts_.read_interval));
    }
    // Wakes at the earliest of the deadline, the modem's next event and the end of the interval,
    // sleeping at least 1 ms so the loop always moves the clock on.
    clock.Sleep(static_cast<int>(std::clamp<int64_t>(wake - now, 1, INT_MAX)));
  }
}

LineIo SimulatedLine::Write(const char* data, std::size_t count) {
  if (Dropped()) {
    return {0, false, false};
  }
  const std::size_t taken = lines_.modem_.Receive(data, count, lines_.clock_.NowMs());
  // A short take means the modem's line went down during this write; Dropped raises the I/O error.
  if (taken < count) {
    Dropped();
    return {taken, false, false};
  }
  return {count, true, false};
}

std::size_t SimulatedLine::BytesWaiting() {
  Collect();
  return received_.size();
}

uint32_t SimulatedLine::TakeErrors() {
  Collect();
  const uint32_t errors = pending_errors_;
  pending_errors_ = 0;
  return errors;
}

void SimulatedLine::Purge(uint32_t flags) {
  // Collect runs first so that bytes the modem has already sent are discarded too. Transmit flags
  // have no effect.
  if ((flags & (purge::kRxClear | purge::kRxAbort)) != 0) {
    Collect();
    received_.clear();
  }
}

}  // namespace orvant
