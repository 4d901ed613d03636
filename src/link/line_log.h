#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/serial_line.h"

namespace orvant {

// A byte log of the serial line, for a support person: every byte that went to the modem and
// every byte that came from it, one line per read or write, with the time of day and the
// device:
//
//   # orvant-cli line log, started 2025-03-14 09:26:53; > sent to the modem, < received from it
//   09:26:53.120 /dev/ttyUSB0 > +++
//   09:26:54.321 /dev/ttyUSB0 < \r\nOK\r\n
//
// The bytes are shown in kLineLogForm, as the simulated modem's log shows them. Several jobs (one
// per port) may log into one file at once: each line is written whole.
class LineLog {
 public:
  // Milliseconds since the epoch, local time of day taken from them.
  using WallClock = std::function<int64_t()>;

  // Logs into out, which must outlive the log; the header line is written at once.
  explicit LineLog(std::ostream& out, WallClock wall_clock = SystemWallClock());

  ~LineLog();
  LineLog(const LineLog&) = delete;
  LineLog& operator=(const LineLog&) = delete;

  // A file the log must never be written into (the job's configuration file, the file it saves
  // to, its port), and what it is, for the message ("the configuration file").
  struct ProtectedFile {
    std::string path;
    std::string role;
  };

  // Opens (creates or empties) the log file; nullptr with *error saying why when it may not or
  // cannot. The log goes only into a regular file or a new name: never into one of the
  // protected files (compared by the file itself, whatever its name), a device, a named pipe
  // (opened without waiting for a reader), a symbolic link to a missing file, or a symbolic
  // link of another user in a folder that everyone may write to (the trap the kernel's
  // protected-symlinks rule guards against). A refused path is left exactly as it was.
  static std::unique_ptr<LineLog> Create(const std::string& path,
                                         const std::vector<ProtectedFile>& protected_files,
                                         std::string* error);
  static std::unique_ptr<LineLog> Create(const std::string& path, std::string* error) {
    return Create(path, {}, error);
  }

  // One read or write of `device`: direction '>' for sent, '<' for received.
  void Record(std::string_view device, char direction, std::string_view bytes);
  // A line of its own about the device ("# /dev/ttyUSB0 opened"), not bytes of the line.
  void Note(std::string_view device, std::string_view text);
  // False once writing the log failed (a full disk): the job goes on, the log ends there.
  bool Good() const;
  // Why writing the log failed ("No space left on device"), "" while it is good.
  std::string Error() const;

  static WallClock SystemWallClock();

 private:
  // Logs into the open file descriptor, which the log closes.
  LineLog(int fd, WallClock wall_clock);
  void WriteLine(const std::string& line);
  void WriteToFile(const std::string& text);
  std::string TimeOfDay() const;

  int fd_ = -1;
  std::ostream* out_ = nullptr;
  WallClock wall_clock_;
  mutable std::mutex mutex_;
  std::string error_;  // the first failure; nothing more is written after it
};

// A serial line that hands every byte it moves to a LineLog, and otherwise does what the line
// it wraps does. Bytes that a purge of the receive queue would drop unseen are read first and
// logged, so the log holds what the modem sent even when the job did not want it.
class LoggedLine : public SerialLine {
 public:
  LoggedLine(std::unique_ptr<SerialLine> line, LineLog& log, std::string device);
  ~LoggedLine() override;
  LoggedLine(const LoggedLine&) = delete;
  LoggedLine& operator=(const LoggedLine&) = delete;

  DeviceControlBlock GetState() override { return line_->GetState(); }
  bool SetState(const DeviceControlBlock& state) override { return line_->SetState(state); }
  bool SetTimeouts(const LineTimeouts& timeouts) override { return line_->SetTimeouts(timeouts); }
  bool SetQueueSizes(uint32_t receive, uint32_t transmit) override {
    return line_->SetQueueSizes(receive, transmit);
  }
  LineIo Read(char* buffer, std::size_t count) override;
  LineIo Write(const char* data, std::size_t count) override;
  std::size_t BytesWaiting() override { return line_->BytesWaiting(); }
  uint32_t TakeErrors() override { return line_->TakeErrors(); }
  void Purge(uint32_t flags) override;

 private:
  std::unique_ptr<SerialLine> line_;
  LineLog& log_;
  std::string device_;
};

// Opens the lines of another provider and wraps each in a LoggedLine.
class LoggedLines : public LineProvider {
 public:
  LoggedLines(LineProvider& lines, LineLog& log) : lines_(lines), log_(log) {}

  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override;
  std::string DeviceName(uint8_t port_index) override { return lines_.DeviceName(port_index); }
  std::string LastOpenError() override { return lines_.LastOpenError(); }
  std::string NameInMessages(uint8_t port_index) override {
    return lines_.NameInMessages(port_index);
  }

 private:
  LineProvider& lines_;
  LineLog& log_;
};

}  // namespace orvant
