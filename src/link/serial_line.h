#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvant {

// Line errors a line has seen since it was last asked: framing, parity, overrun, break and
// buffer overrun from the kernel's error counters of the device, an I/O error from a failed
// read or write. The port turns each into the cause code of its error.
namespace line_error {
inline constexpr uint32_t kRxOver = 0x0001;
inline constexpr uint32_t kOverrun = 0x0002;
inline constexpr uint32_t kRxParity = 0x0004;
inline constexpr uint32_t kFrame = 0x0008;
inline constexpr uint32_t kBreak = 0x0010;
inline constexpr uint32_t kTxFull = 0x0100;
inline constexpr uint32_t kIoError = 0x0400;
inline constexpr uint32_t kMode = 0x8000;
}  // namespace line_error

// Which queues a purge empties (receive, transmit or both).
namespace purge {
inline constexpr uint32_t kTxAbort = 0x0001;
inline constexpr uint32_t kRxAbort = 0x0002;
inline constexpr uint32_t kTxClear = 0x0004;
inline constexpr uint32_t kRxClear = 0x0008;
}  // namespace purge

// The device-control block that a port open computes: the line format, flow control and
// handshake lines, kept as a record so that what was asked of the driver can be checked.
struct DeviceControlBlock {
  uint32_t baud_rate = 9600;
  uint8_t byte_size = 8;
  uint8_t parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t stop_bits = 0;  // 0 one, 1 one and a half, 2 two
  bool binary = true;
  bool parity_check = false;
  bool null_discard = false;
  bool abort_on_error = false;
  uint16_t xon_limit = 0;
  uint16_t xoff_limit = 0;
  bool out_cts_flow = false;
  bool out_dsr_flow = false;
  bool dsr_sensitivity = false;
  uint8_t dtr_control = 1;  // 0 disable, 1 enable, 2 handshake
  uint8_t rts_control = 1;  // 0 disable, 1 enable, 2 handshake, 3 toggle
  bool out_x = false;       // XON/XOFF on what we send
  bool in_x = false;        // XON/XOFF on what we receive
  bool tx_continue_on_xoff = false;
  bool error_char_enabled = false;
  char xon_char = 0x11;
  char xoff_char = 0x13;
  char error_char = 0;
  char eof_char = 0;
  char event_char = 0;

  bool operator==(const DeviceControlBlock&) const = default;
};

namespace dtr_control {
inline constexpr uint8_t kDisable = 0;
inline constexpr uint8_t kEnable = 1;
inline constexpr uint8_t kHandshake = 2;
}  // namespace dtr_control
namespace rts_control {
inline constexpr uint8_t kDisable = 0;
inline constexpr uint8_t kEnable = 1;
inline constexpr uint8_t kHandshake = 2;
}  // namespace rts_control

// Read and write time-outs in milliseconds. A read waits at most the multiplier per byte asked
// for plus the constant, and ends early once bytes came and the line then stayed quiet for the
// interval (0: no such end); an interval of UINT32_MAX with the other two at 0 takes what is
// there and returns at once. A write may take its multiplier per byte plus its constant, which
// also bounds the wait for the output to drain when the line closes. A total of 0 waits the
// longest time the line allows.
struct LineTimeouts {
  uint32_t read_interval = 0;
  uint32_t read_total_multiplier = 0;
  uint32_t read_total_constant = 0;
  uint32_t write_total_multiplier = 0;
  uint32_t write_total_constant = 0;
  bool operator==(const LineTimeouts&) const = default;
};

// The result of one read or write on a line.
struct LineIo {
  std::size_t count = 0;     // bytes moved
  bool ok = true;            // false: the call failed (device gone, I/O error)
  bool end_of_file = false;  // the read failed because the line reached its end (hang-up)
};

// One open serial line: what the port object needs of a device. A termios line serves real
// devices and pseudo-terminals; a simulated line serves the in-process modem of the tests.
class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // The state the driver holds now (the port open starts from it).
  virtual DeviceControlBlock GetState() = 0;
  // Applies a device-control block; answers whether the driver took it.
  virtual bool SetState(const DeviceControlBlock& state) = 0;
  virtual bool SetTimeouts(const LineTimeouts& timeouts) = 0;
  virtual bool SetQueueSizes(uint32_t receive, uint32_t transmit) = 0;
  // Reads up to count bytes, waiting by the time-outs; a silent line gives count 0, ok.
  virtual LineIo Read(char* buffer, std::size_t count) = 0;
  // Sends count bytes and answers how many have left the computer: it returns once the
  // driver's transmit queue has drained, or when the write time-outs have passed. Bytes still
  // queued then are dropped and not counted, so a line whose handshake holds the output
  // (modem off, wrong cable) fails the write instead of swallowing it.
  virtual LineIo Write(const char* data, std::size_t count) = 0;
  // Bytes received and not yet read.
  virtual std::size_t BytesWaiting() = 0;
  // The line error flags pending since the last call, which clears them.
  virtual uint32_t TakeErrors() = 0;
  // Empties the queues named by the purge flags.
  virtual void Purge(uint32_t flags) = 0;
};

// Opens lines by COM index (0 = COM1 ... 8 = COM9).
class LineProvider {
 public:
  virtual ~LineProvider() = default;
  // nullptr when the device does not exist, cannot be opened or is held by another program.
  virtual std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) = 0;
  // The device that a COM index stands for, for display beside "COM1" ... ("/dev/ttyUSB0");
  // empty when there is none.
  virtual std::string DeviceName(uint8_t port_index) = 0;
  // Why the last OpenLine answered nullptr, in plain words from the system ("Permission
  // denied ..."); empty when there is nothing to add.
  virtual std::string LastOpenError() { return {}; }
  // How messages name the port of a COM index when that is not "COM1" ... "COM9" (lines for one
  // device the person named give that device); empty for the COM name.
  virtual std::string NameInMessages(uint8_t /*port_index*/) { return {}; }
};

}  // namespace orvant
