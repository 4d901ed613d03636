#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "link/serial_line.h"

namespace orvant::testing {

// The far end of a scripted serial line under a virtual clock: it answers chosen commands after
// chosen delays, lets bytes arrive at chosen times, and fails writes, reads or the line itself
// on request. Everything written is recorded with the time it was written.
class ScriptedModem {
 public:
  struct Written {
    int64_t at_ms;
    std::string bytes;
    bool operator==(const Written&) const = default;
  };

  explicit ScriptedModem(const Clock& clock) : clock_(clock) {}

  // When exactly `command` is written, `reply` arrives `delay_ms` later.
  void Answer(std::string command, std::string reply, int delay_ms = 0) {
    answers_.push_back({std::move(command), std::move(reply), delay_ms});
  }
  // Bytes that arrive `delay_ms` from now, whatever was written.
  void Arrive(std::string bytes, int delay_ms = 0) {
    in_flight_.push_back({clock_.NowMs() + delay_ms, std::move(bytes)});
  }

  // --- faults -------------------------------------------------------------------------------
  bool available = true;        // false: the device cannot be opened
  int fail_write_number = 0;    // the n-th write (from 1) moves no bytes; 0 never
  std::string fail_writes_of;   // every write of exactly this text moves no bytes
  bool fail_reads = false;      // every read fails
  uint32_t pending_errors = 0;  // line error flags reported (and cleared) by the next check

  // --- record -------------------------------------------------------------------------------
  std::vector<Written> writes;  // only the writes that went out
  int write_attempts = 0;
  std::vector<DeviceControlBlock> states;  // every state applied by an open
  std::vector<uint8_t> opened_ports;
  std::vector<uint32_t> purges;
  int open_lines = 0;  // lines open now

  // All bytes that went out, in order.
  std::string AllWritten() const {
    std::string all;
    for (const Written& write : writes) {
      all += write.bytes;
    }
    return all;
  }
  // Bytes that have arrived and wait to be read.
  std::size_t Waiting() {
    Deliver();
    return arrived_.size();
  }

  // --- the line's side ----------------------------------------------------------------------
  LineIo Write(const char* data, std::size_t count) {
    ++write_attempts;
    std::string bytes(data, count);
    if (write_attempts == fail_write_number ||
        (!fail_writes_of.empty() && bytes == fail_writes_of)) {
      return {0, false, false};
    }
    writes.push_back({clock_.NowMs(), bytes});
    for (const Rule& rule : answers_) {
      if (rule.command == bytes) {
        Arrive(rule.reply, rule.delay_ms);
      }
    }
    return {count, true, false};
  }
  LineIo Read(char* buffer, std::size_t count) {
    if (fail_reads) {
      return {0, false, false};
    }
    Deliver();
    const std::size_t taken = std::min(count, arrived_.size());
    arrived_.copy(buffer, taken);
    arrived_.erase(0, taken);
    return {taken, true, false};
  }
  uint32_t TakeErrors() { return std::exchange(pending_errors, 0); }
  void Purge(uint32_t flags) {
    purges.push_back(flags);
    if ((flags & purge::kRxClear) != 0) {
      Deliver();
      arrived_.clear();
    }
  }

 private:
  struct Rule {
    std::string command;
    std::string reply;
    int delay_ms;
  };
  struct Chunk {
    int64_t at_ms;
    std::string bytes;
  };

  // Moves what is due by now from the wire into the receive queue, in order of arrival.
  void Deliver() {
    std::stable_sort(in_flight_.begin(), in_flight_.end(),
                     [](const Chunk& a, const Chunk& b) { return a.at_ms < b.at_ms; });
    while (!in_flight_.empty() && in_flight_.front().at_ms <= clock_.NowMs()) {
      arrived_ += in_flight_.front().bytes;
      in_flight_.pop_front();
    }
  }

  const Clock& clock_;
  std::vector<Rule> answers_;
  std::deque<Chunk> in_flight_;
  std::string arrived_;
};

// One open line to the scripted modem.
class ScriptedLine : public SerialLine {
 public:
  explicit ScriptedLine(ScriptedModem& modem) : modem_(modem) { ++modem_.open_lines; }
  ~ScriptedLine() override { --modem_.open_lines; }

  DeviceControlBlock GetState() override { return state_; }
  bool SetState(const DeviceControlBlock& state) override {
    state_ = state;
    modem_.states.push_back(state);
    return true;
  }
  bool SetTimeouts(const LineTimeouts&) override { return true; }
  bool SetQueueSizes(uint32_t, uint32_t) override { return true; }
  LineIo Read(char* buffer, std::size_t count) override { return modem_.Read(buffer, count); }
  // Written bytes reach the far end at once; a failed write moves none.
  LineIo Write(const char* data, std::size_t count) override { return modem_.Write(data, count); }
  std::size_t BytesWaiting() override { return modem_.Waiting(); }
  uint32_t TakeErrors() override { return modem_.TakeErrors(); }
  void Purge(uint32_t flags) override { modem_.Purge(flags); }

 private:
  ScriptedModem& modem_;
  DeviceControlBlock state_;
};

// Every COM index leads to the one scripted modem (while it is available).
class ScriptedLines : public LineProvider {
 public:
  explicit ScriptedLines(ScriptedModem& modem) : modem_(modem) {}
  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override {
    if (!modem_.available) {
      return nullptr;
    }
    modem_.opened_ports.push_back(port_index);
    return std::make_unique<ScriptedLine>(modem_);
  }
  std::string DeviceName(uint8_t) override { return "/dev/scripted"; }

 private:
  ScriptedModem& modem_;
};

}  // namespace orvant::testing
