#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/serial_line.h"
#include "link/uucp_lock.h"

namespace orvant {

// The classic speed constant for a rate (B9600 for 9600), or nothing for the rates that need
// an exact speed (14400, 28800, 33600 ...).
std::optional<speed_t> StandardSpeed(uint32_t baud_rate);

// Lays a device-control block over terminal settings: a raw 8-bit clean line without echo or
// line editing, the receiver on, modem status lines ignored (a modem in command mode holds
// carrier detect low), then the block's byte size, parity (mark and space through CMSPAR),
// stop bits, RTS/CTS flow and XON/XOFF both ways, and the speed when it is one of the standard
// rates. Answers false, changing nothing, when the block asks for something no line can do: a
// byte size outside 5 to 8, an unknown parity or stop-bit code, or a speed of 0 (which would
// hang the line up).
bool ApplyDeviceControlBlock(const DeviceControlBlock& state, termios& settings);

// The device-control block that terminal settings stand for, with the given speed.
DeviceControlBlock DeviceControlBlockFromTermios(const termios& settings, uint32_t baud_rate);

// A sink of notes that passes each note on once only: a port is opened for every step of a job,
// and a stale lock file that may not be removed would otherwise be said at every open.
std::function<void(const std::string&)> SayEachNoteOnce(
    std::function<void(const std::string&)> notes);

// A serial device or pseudo-terminal opened for this program alone, driven by the device-
// control block and time-outs of a port. Every wait is bounded: reads by the read time-outs,
// writes by the write time-out, and a line without time-outs waits at most a minute.
class TermiosLine : public SerialLine {
 public:
  // Opens path exclusively (no other program may open it while we hold it, and a device
  // another program holds counts as not available). nullptr when the device is missing, is no
  // terminal, may not be opened by this user, is the terminal this program runs in, or is in
  // use; *error then says which, in words a technician can act on ("/dev/ttyUSB0 is in use by
  // minicom (pid 4711)"). In use means: locked (flock or exclusive mode), open in another
  // process, or named by a UUCP lock file of a running program. While the line is open our own
  // lock file marks the port for minicom, picocom and tio; the close removes it and gives the
  // line back the settings it had at the open.
  static std::unique_ptr<TermiosLine> Open(const std::string& path, std::string* error = nullptr);
  // The same, handing each note of the open (a stale lock file removed) to notes.
  using NoteSink = std::function<void(const std::string& note)>;
  static std::unique_ptr<TermiosLine> Open(const std::string& path, std::string* error,
                                           const NoteSink& notes);

  ~TermiosLine() override;
  TermiosLine(const TermiosLine&) = delete;
  TermiosLine& operator=(const TermiosLine&) = delete;

  DeviceControlBlock GetState() override;
  bool SetState(const DeviceControlBlock& state) override;
  bool SetTimeouts(const LineTimeouts& timeouts) override;
  bool SetQueueSizes(uint32_t receive, uint32_t transmit) override;
  // Returns when count bytes arrived, when the interval time-out passed after at least one
  // byte, or when the total time-out passed. A hang-up gives ok false with end_of_file; an I/O
  // error (device removed) gives ok false and a pending I/O line error.
  LineIo Read(char* buffer, std::size_t count) override;
  // Writes the bytes and waits until the driver has sent them, all within the total write
  // time-out. What is still queued then (the handshake holds the line: modem off, wrong cable)
  // is dropped from the queue and counts as not written, so fewer bytes come back.
  LineIo Write(const char* data, std::size_t count) override;
  std::size_t BytesWaiting() override;
  uint32_t TakeErrors() override;
  void Purge(uint32_t flags) override;

  // How many bytes the driver still holds for sending; by default the driver's own count
  // (TIOCOUTQ). A pseudo-terminal never holds any, so a test plays a line whose handshake
  // holds the output with a probe of its own.
  using OutputQueueProbe = std::function<int(int fd)>;
  void SetOutputQueueProbe(OutputQueueProbe probe) { output_queue_probe_ = std::move(probe); }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // What the open did on the way that the person should hear of (a stale lock file removed).
  const std::vector<std::string>& notes() const { return notes_; }
  // Our lock files while the line is open.
  const std::vector<std::string>& lock_files() const { return lock_.files(); }

 private:
  // The driver's error counters (where it keeps them: real UARTs and most USB adapters do, a
  // pseudo-terminal does not).
  struct ErrorCounts {
    int frame = 0;
    int parity = 0;
    int overrun = 0;
    int brk = 0;
    int buf_overrun = 0;
  };

  TermiosLine(int fd, std::string path);
  // Takes the device from every other program's reach; the reason when another one has it.
  std::string ClaimDevice();
  std::optional<ErrorCounts> ReadErrorCounts() const;
  // Adds the errors the driver counted since the last look to the pending flags.
  void CollectLineErrors();
  // With abort-on-error set, a pending line error fails every read and write until taken.
  bool BlockedByLineError();
  void SetModemControlLines(const DeviceControlBlock& state);
  void DrainOutputBriefly();
  int OutputQueued() const;
  // Waits until the driver has sent what it holds, at the latest until deadline; then drops
  // what is left and answers how many bytes that was.
  std::size_t WaitUntilSent(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  std::string path_;
  DeviceControlBlock state_;
  LineTimeouts timeouts_;
  uint32_t pending_errors_ = 0;
  std::optional<ErrorCounts> last_counts_;
  OutputQueueProbe output_queue_probe_;
  termios found_settings_{};
  bool exclusive_ = false;
  UucpLock lock_;
  std::vector<std::string> notes_;
};

}  // namespace orvant
