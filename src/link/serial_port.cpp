/*
 * Opens one serial line through a LineProvider, lays the configured line format and flow control
 * over the driver's own state, and turns line failures into SerialPortError values whose cause
 * comes from the line's pending error flags. Open drops any line it already holds, checks that the
 * device can be had, then sets queue sizes, state and time-outs, clears stale errors and empties
 * both queues. Close empties both queues again before releasing the line. Open reports failure
 * through its return value and error object, while Read, Write and GetBytesWaiting throw, and all
 * of them do nothing while closed.
 */
#include "link/serial_port.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/text_format.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {
namespace {

// The line error flags in the order they are tested: the first one present decides the cause.
struct LineErrorCause {
  uint32_t flag;
  int32_t cause;
};
// With two flags at once the table order decides: 0x000A (overrun and framing) finds no parity
// bit, then finds the overrun bit, so the cause is kOverrun.
constexpr std::array<LineErrorCause, 8> kLineErrorCauses = {{
    {line_error::kRxParity, SerialPortError::kRxParity},
    {line_error::kOverrun, SerialPortError::kOverrun},
    {line_error::kFrame, SerialPortError::kFrame},
    {line_error::kBreak, SerialPortError::kBreak},
    {line_error::kIoError, SerialPortError::kIoError},
    {line_error::kMode, SerialPortError::kMode},
    {line_error::kRxOver, SerialPortError::kRxOver},
    {line_error::kTxFull, SerialPortError::kTxFull},
}};

// Flags with no listed bit set, such as 0 or only 0x0020, give kNone.
int32_t CauseOfLineErrors(uint32_t flags) {
  for (const LineErrorCause& entry : kLineErrorCauses) {
    if ((flags & entry.flag) != 0) {
      return entry.cause;
    }
  }
  return SerialPortError::kNone;
}

std::string CauseText(int32_t cause) {
  switch (cause) {
    case SerialPortError::kNone:
      return "the read or write failed without a line error";
    case SerialPortError::kOpenFailed:
      return "the port could not be opened";
    case SerialPortError::kBreak:
      return "the line reported a break";
    case SerialPortError::kEndOfFile:
      return "the line was hung up (end of file)";
    case SerialPortError::kFrame:
      return "framing error on received data";
    case SerialPortError::kRxParity:
      return "parity error on received data";
    case SerialPortError::kOverrun:
      return "receive overrun: characters were lost";
    case SerialPortError::kRxOver:
      return "the receive queue overflowed";
    case SerialPortError::kTxFull:
      return "the transmit queue is full";
    case SerialPortError::kIoError:
      return "device I/O error, or the port is not open";
    case SerialPortError::kMode:
      return "the requested mode is not supported";
    // A code outside the enum, such as 4, gives "unknown serial port error 4".
    default:
      return FormatText("unknown serial port error %d", static_cast<int>(cause));
  }
}

// The device-control block of an open: the driver's state with the line format, the error
// handling and the chosen flow control laid over it. Everything else (the special characters,
// continue-on-XOFF, error replacement) stays as the driver had it.
DeviceControlBlock BuildDeviceControlBlock(DeviceControlBlock state,
                                           const SerialPortConfig& config) {
  // The config values are copied unchanged. With the default receive queue of 4096, the XOFF limit
  // below is 2048; a queue of 200000 would give 100000, which is kept at 65535.
  state.baud_rate = config.baud_rate;
  state.byte_size = config.data_bits;
  state.parity = config.parity;
  state.stop_bits = config.stop_bits;
  state.binary = true;
  state.parity_check = true;
  state.null_discard = false;
  state.abort_on_error = true;
  // XON goes out as soon as a single byte of room is free again.
  state.xon_limit = 1;
  // The driver field holds 16 bits: a larger queue keeps the highest limit it can hold.
  state.xoff_limit =
      static_cast<uint16_t>(std::min<uint32_t>(config.receive_queue_size / 2, 0xFFFF));
  // Only 1 turns on CTS/DSR output flow and the DTR/RTS handshake; any other value leaves DTR and
  // RTS simply raised. Only 2 adds XON/XOFF in both directions.
  const bool hardware = config.flow_control == 1;
  state.out_cts_flow = hardware;
  state.out_dsr_flow = hardware;
  state.dsr_sensitivity = hardware;
  state.dtr_control = hardware ? dtr_control::kHandshake : dtr_control::kEnable;
  state.rts_control = hardware ? rts_control::kHandshake : rts_control::kEnable;
  const bool software = config.flow_control == 2;
  state.out_x = software;
  state.in_x = software;
  return state;
}

}  // namespace

std::string SerialPortConfig::PortName() const {
  // The index counts from 0, so port_index 2 formats the number 3 ("COM3").
  return FormatText(msg::kComPortNameFormat, static_cast<int>(port_index) + 1);
}

std::string SerialPortError::Message() const {
  // For example, port "COM3" with kFrame gives "Serial port error on COM3: framing error on
  // received data.", with the detail on the next line.
  std::string text = port_name_.empty() ? std::string("Serial port error: ")
                                        : "Serial port error on " + port_name_ + ": ";
  text += CauseText(cause_) + ".";
  if (!detail_.empty()) {
    text += "\n" + detail_;
  }
  return text;
}

std::string SerialPortError::OpenFailureMessage() const {
  std::string text = res::Text(ids::kMsgTimeoutOpeningPort);
  if (!detail_.empty()) {
    text += "\n\n" + detail_;
  }
  return text;
}

SerialPort::~SerialPort() {
  Close();
}

bool SerialPort::Open(const SerialPortConfig& config, SerialPortError* error) {
  // The provider's name wins, so messages name the device the person gave rather than a COM name.
  std::string port_name = lines_.NameInMessages(config.port_index);
  if (port_name.empty()) {
    port_name = config.PortName();
  }
  if (error != nullptr) {
    // The error is reset first, so a successful open leaves kNone and an empty detail.
    error->Set(SerialPortError::kNone, port_name);
    error->SetDetail({});
  }
  if (line_ != nullptr) {
    Close();
  }
  // If the check fails, line_ stays null (Close reset it), and the detail comes from the check's
  // own failed OpenLine.
  if (IsPortAvailable(config)) {
    line_ = lines_.OpenLine(config.port_index);
  }
  if (line_ == nullptr) {
    if (error != nullptr) {
      error->Set(SerialPortError::kOpenFailed, port_name);
      error->SetDetail(lines_.LastOpenError());
    }
    return false;
  }
  // Open counts as done once a line exists: the driver's answers to the settings below do not
  // change the result, and applied_state_ records what was asked.
  line_->SetQueueSizes(config.receive_queue_size, config.transmit_queue_size);
  applied_state_ = BuildDeviceControlBlock(line_->GetState(), config);
  line_->SetState(applied_state_);
  // Taking the flags here throws away errors from before the open, so the first read or write is
  // not blamed for them.
  GetLineError();
  SetTimeouts(config.read_timeout_ms, config.write_timeout_ms);
  PurgeReceive();
  PurgeTransmit();
  file_name_ = port_name;
  return true;
}

bool SerialPort::Close() {
  if (line_ == nullptr) {
    return false;
  }
  PurgeReceive();
  PurgeTransmit();
  line_.reset();
  return true;
}

std::size_t SerialPort::Read(char* buffer, std::size_t count) {
  if (line_ == nullptr) {
    return 0;
  }
  const LineIo io = line_->Read(buffer, count);
  if (io.ok) {
    return io.count;
  }
  if (io.end_of_file) {
    // A failure with no pending flag throws kNone, whose text reads "failed without a line error".
    throw SerialPortError(SerialPortError::kEndOfFile, file_name_);
  }
  throw SerialPortError(GetLineError(), file_name_);
}

void SerialPort::Write(const char* data, std::size_t count) {
  if (line_ == nullptr) {
    return;
  }
  // Only the number of bytes that went out decides, not how the line says the call went.
  const LineIo io = line_->Write(data, count);
  // A short write throws even when the line reports ok; a write of 0 bytes never throws.
  if (io.count != count) {
    throw SerialPortError(GetLineError(), file_name_);
  }
}

void SerialPort::PurgeReceive() {
  if (line_ != nullptr) {
    line_->Purge(purge::kRxAbort | purge::kRxClear);
  }
}

void SerialPort::PurgeTransmit() {
  if (line_ != nullptr) {
    line_->Purge(purge::kTxAbort | purge::kTxClear);
  }
}

bool SerialPort::SetTimeouts(uint32_t read_ms, uint32_t write_ms) {
  if (line_ == nullptr) {
    return false;
  }
  // With 5000 ms for both, a 100-byte read waits at most 100 × 1 + 5000 = 5100 ms, or ends after
  // 5000 quiet ms once bytes came; a 100-byte write also gets 5100 ms.
  LineTimeouts timeouts;
  timeouts.read_interval = read_ms;
  timeouts.read_total_multiplier = 1;
  timeouts.read_total_constant = read_ms;
  timeouts.write_total_multiplier = 1;
  timeouts.write_total_constant = write_ms;
  return line_->SetTimeouts(timeouts);
}

int32_t SerialPort::GetLineError() {
  if (line_ == nullptr) {
    return SerialPortError::kIoError;
  }
  return CauseOfLineErrors(line_->TakeErrors());
}

std::size_t SerialPort::GetBytesWaiting() {
  if (line_ == nullptr) {
    return 0;
  }
  // Taking the error clears it, so after one throw the next call returns the count.
  const int32_t cause = GetLineError();
  if (cause != SerialPortError::kNone) {
    throw SerialPortError(cause, file_name_);
  }
  return line_->BytesWaiting();
}

bool SerialPort::IsPortAvailable(const SerialPortConfig& config) {
  // Opening the device exclusively and letting it go again is the only sure test that no
  // other program holds it.
  return lines_.OpenLine(config.port_index) != nullptr;
}

}  // namespace orvant
