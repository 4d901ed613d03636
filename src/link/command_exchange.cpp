#include "link/command_exchange.h"

#include <charconv>
#include <limits>
#include <utility>

#include "app/clock.h"
#include "app/ui.h"
#include "link/accessing_modem_dialog.h"
#include "model/text_encoding.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

namespace {

std::string StatusLine(std::string_view prefix, std::string_view item) {
  std::string status(prefix);
  status += item;
  status += msg::kStatusSuffix;
  return status;
}

// The decimal value of a whole setting text ("9600"), or 0 when the text is not a number that
// fits: a damaged configuration file must not open the port at a made-up speed.
template <class Number>
Number DecimalValue(const std::string& text) {
  Number value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end ? value : 0;
}

// Port indexes beyond COM256 cannot name a device; they map to one that no line has instead of
// wrapping round to COM1.
uint8_t PortIndex(int32_t device) {
  constexpr int32_t kNoSuchPort = std::numeric_limits<uint8_t>::max();
  return static_cast<uint8_t>(device >= 0 && device < kNoSuchPort ? device : kNoSuchPort);
}

}  // namespace

bool ReplyAccepted(std::string_view reply, ResponseKind kind) {
  if (!kind.reject.empty() && reply.find(kind.reject) != std::string_view::npos) {
    return false;
  }
  return kind.expect.empty() || reply.find(kind.expect) != std::string_view::npos;
}

CommandExchange::Outcome CommandExchange::Exchange(SerialPort& port, std::string_view command,
                                                   ResponseKind kind, int settle_ms,
                                                   AccessingModemDialog& progress) {
  Outcome outcome;
  try {
    port.Write(command.data(), command.size());
    clock_.Sleep(settle_ms);
  } catch (const SerialPortError&) {
    // The write failed: no settle time, but whatever the modem said is still read and shown.
    outcome.failed = true;
  }
  progress.StepIt();
  outcome.reply = ReadPending(port);
  if (!ReplyAccepted(outcome.reply, kind)) {
    outcome.failed = true;
  }
  return outcome;
}

int32_t CommandExchange::SendCommand(SerialPort& port, std::string_view command, ResponseKind kind,
                                     int settle_ms, AccessingModemDialog& progress, int32_t failure,
                                     std::string_view item) {
  if (failure != 0) {
    return failure;
  }
  progress.SetStatus(StatusLine(msg::kSendingPrefix, item));
  const Outcome outcome = Exchange(port, command, kind, settle_ms, progress);
  if (!outcome.failed) {
    return 0;
  }
  // Messages are system text (UTF-8); the command and the reply are the modem's bytes.
  ui_.ShowMessage(FormatText(msg::kSendFailedWithReply, std::string(item).c_str(),
                             Windows1252ToUtf8(command).c_str(),
                             Windows1252ToUtf8(outcome.reply).c_str()));
  return 1;
}

std::string CommandExchange::QueryCommand(SerialPort& port, std::string_view command,
                                          ResponseKind kind, int settle_ms,
                                          AccessingModemDialog& progress, int32_t failure,
                                          std::string_view item, bool* failed) {
  if (failure != 0) {
    return {};
  }
  port.PurgeReceive();
  progress.SetStatus(StatusLine(msg::kReadingPrefix, item));
  Outcome outcome = Exchange(port, command, kind, settle_ms, progress);
  if (failed != nullptr) {
    *failed = outcome.failed;
  }
  if (outcome.failed) {
    ui_.ShowMessage(FormatText(msg::kQueryFailed, std::string(item).c_str(),
                               Windows1252ToUtf8(command).c_str()));
  }
  return std::move(outcome.reply);
}

std::string CommandExchange::ReadPending(SerialPort& port) {
  std::size_t count = 0;
  try {
    count = port.GetBytesWaiting();
  } catch (const SerialPortError&) {
    count = 0;  // the line error is cleared by now; its bytes are lost
  }
  if (count == 0) {
    return {};
  }
  std::string text(count, '\0');
  try {
    text.resize(port.Read(text.data(), count));
  } catch (const SerialPortError&) {
    return {};
  }
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
  }
  return text;
}

SerialPortConfig ConfigFromComSettings(const ComSettings& com) {
  SerialPortConfig config;
  config.port_index = PortIndex(com.device);
  config.baud_rate = DecimalValue<uint32_t>(com.baud_rate);
  config.data_bits = DecimalValue<uint8_t>(com.data_bits);
  config.parity = ParityCode(com.parity);
  config.stop_bits = StopBitsCode(com.stop_bits);
  config.flow_control = FlowControlCode(com.flow_control);
  return config;
}

SerialPortConfig MicrocontrollerConfig(int32_t device) {
  SerialPortConfig config;
  config.port_index = PortIndex(device);
  config.baud_rate = 9600;
  config.data_bits = 8;
  config.parity = 0;
  config.stop_bits = 0;
  config.flow_control = 0;
  return config;
}

}  // namespace orvant
