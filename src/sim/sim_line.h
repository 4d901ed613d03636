#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/clock.h"
#include "link/serial_line.h"
#include "sim/simulated_modem.h"

namespace orvant {

class SimulatedLine;

// A machine with one simulated modem on one COM port, for the tests, the wizard's --simulate
// mode and benchmarks. Lines opened here carry bytes to and from the modem in the clock's time:
// under a VirtualClock a settle Sleep lets the modem's answers arrive, and a read that waits
// moves the clock on to the modem's next answer (or its time-out); under a SystemClock answers
// arrive as real time passes.
//
// Like a real device the port is opened by one program at a time, keeps its line settings
// between opens, and loses what the modem sent while it was closed. Once the modem's line has
// dropped (a fault) the device is gone: reads and writes fail and it cannot be opened again.
class SimulatedLines : public LineProvider {
 public:
  SimulatedLines(SimulatedModem& modem, Clock& clock) : modem_(modem), clock_(clock) {}
  // Lines opened here must be closed before the provider goes.
  ~SimulatedLines() override = default;
  SimulatedLines(const SimulatedLines&) = delete;
  SimulatedLines& operator=(const SimulatedLines&) = delete;

  // The COM index the modem hangs on (0 = COM1, the default); other indexes have no device.
  void SetPortIndex(uint8_t port_index) { port_index_ = port_index; }
  uint8_t port_index() const { return port_index_; }
  // While set, another program holds the port and opening it fails.
  void SetHeldByOtherProgram(bool held) { held_by_other_program_ = held; }

  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override;
  std::string DeviceName(uint8_t port_index) override;
  std::string LastOpenError() override { return last_open_error_; }

  bool LineOpen() const { return open_line_ != nullptr; }
  SimulatedModem& modem() { return modem_; }
  Clock& clock() { return clock_; }

 private:
  friend class SimulatedLine;

  SimulatedModem& modem_;
  Clock& clock_;
  uint8_t port_index_ = 0;
  bool held_by_other_program_ = false;
  std::string last_open_error_;
  // The driver's settings, kept from one open to the next.
  DeviceControlBlock driver_state_;
  SimulatedLine* open_line_ = nullptr;
};

// One open line to the simulated modem.
class SimulatedLine : public SerialLine {
 public:
  explicit SimulatedLine(SimulatedLines& lines);
  ~SimulatedLine() override;
  SimulatedLine(const SimulatedLine&) = delete;
  SimulatedLine& operator=(const SimulatedLine&) = delete;

  DeviceControlBlock GetState() override { return lines_.driver_state_; }
  // Takes any block a serial driver could (5 to 8 data bits, known parity and stop bits, a
  // speed above 0) and tells the modem the line's character format.
  bool SetState(const DeviceControlBlock& state) override;
  bool SetTimeouts(const LineTimeouts& timeouts) override;
  bool SetQueueSizes(uint32_t receive, uint32_t transmit) override;
  // Waits by the time-outs as a serial driver does: until count bytes are there, until the
  // interval time-out passes after a byte, or until the total time-out; without any time-out
  // at most a minute.
  LineIo Read(char* buffer, std::size_t count) override;
  // The bytes reach the modem at once (the simulated line has no transmit queue to wait on);
  // once the line has dropped, what the modem did not take counts as not written.
  LineIo Write(const char* data, std::size_t count) override;
  std::size_t BytesWaiting() override;
  uint32_t TakeErrors() override;
  void Purge(uint32_t flags) override;

 private:
  // Moves what the modem has sent by now into the receive queue; notes a dropped line.
  void Collect();
  bool Dropped();

  SimulatedLines& lines_;
  LineTimeouts timeouts_;
  std::size_t receive_queue_size_ = 4096;
  std::string received_;
  uint32_t pending_errors_ = 0;
  bool drop_reported_ = false;
};

}  // namespace orvant
