#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "link/serial_line.h"

namespace orvant {

// The line settings of one port open. Callers set the first six fields and leave the queue
// sizes and time-outs at their defaults.
struct SerialPortConfig {
  uint8_t port_index = 0;  // 0 = COM1 ... 8 = COM9
  uint32_t baud_rate = 9600;
  uint8_t data_bits = 8;
  uint8_t parity = 0;        // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t stop_bits = 0;     // 0 one, 1 one and a half, 2 two
  int32_t flow_control = 0;  // 0 none, 1 hardware, 2 software
  uint32_t receive_queue_size = 4096;
  uint32_t transmit_queue_size = 4096;
  uint32_t write_timeout_ms = 5000;
  uint32_t read_timeout_ms = 5000;

  // "COM1" ... "COM9".
  std::string PortName() const;
};

// A port failure: the cause code and the port's name.
class SerialPortError {
 public:
  enum Cause : int32_t {
    kNone = 0,
    kOpenFailed = 1,
    kBreak = 2,
    kEndOfFile = 3,
    kFrame = 7,
    kRxParity = 8,
    kOverrun = 9,
    kRxOver = 10,
    kTxFull = 11,
    kIoError = 13,
    kMode = 14,
  };

  SerialPortError() = default;
  SerialPortError(int32_t cause, std::string port_name)
      : cause_(cause), port_name_(std::move(port_name)) {}

  int32_t cause() const { return cause_; }
  const std::string& port_name() const { return port_name_; }
  void Set(int32_t cause, std::string port_name) {
    cause_ = cause;
    port_name_ = std::move(port_name);
  }
  // What the system said about the failure (for an open: "Permission denied ..."), or empty.
  const std::string& detail() const { return detail_; }
  void SetDetail(std::string detail) { detail_ = std::move(detail); }
  // States the cause and names the port, followed by the system's reason when there is one.
  std::string Message() const;
  // What a job or the terminal shows when its port cannot be opened: "ERROR: Timeout opening
  // COM port..." followed by the system's reason when there is one (a missing device, a group
  // the user is not in), so the person learns what to do about it.
  std::string OpenFailureMessage() const;

 private:
  int32_t cause_ = kNone;
  std::string port_name_;
  std::string detail_;
};

// The serial port of one modem job: opened, used and closed again before the job returns.
class SerialPort {
 public:
  explicit SerialPort(LineProvider& lines) : lines_(lines) {}
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Never throws; a failure leaves the port closed and cause 1 in the error object.
  bool Open(const SerialPortConfig& config, SerialPortError* error = nullptr);
  bool Close();
  bool IsOpen() const { return line_ != nullptr; }
  // Bytes actually read; 0 when closed. Throws SerialPortError on a failed read.
  std::size_t Read(char* buffer, std::size_t count);
  // Throws SerialPortError when fewer bytes were written; nothing when closed.
  void Write(const char* data, std::size_t count);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void PurgeReceive();
  void PurgeTransmit();
  bool SetTimeouts(uint32_t read_ms, uint32_t write_ms);
  // The pending line error as a cause code (13 when closed); clears it.
  int32_t GetLineError();
  // Bytes in the receive queue; throws once when a line error was pending.
  std::size_t GetBytesWaiting();
  bool IsPortAvailable(const SerialPortConfig& config);

  // "COM3" after a successful open.
  const std::string& FileName() const { return file_name_; }
  // The device-control block the last open applied, for checking.
  const DeviceControlBlock& AppliedState() const { return applied_state_; }

 private:
  LineProvider& lines_;
  std::unique_ptr<SerialLine> line_;
  std::string file_name_;
  DeviceControlBlock applied_state_;
};

}  // namespace orvant
