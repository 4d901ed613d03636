#include "link/command_exchange.h"

#include <charconv>
#include <limits>
#include <utility>

#include "app/clock.h"
#include "app/ui.h"
#include "link/accessing_modem_dialog.h"
#include "link/job_journal.h"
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

// What a masked password shows, whatever its length.
constexpr std::string_view kMaskedPassword = "********";

// The prefixes of the commands whose value is a password, the longer before the shorter.
constexpr std::string_view kPasswordPrefixes[] = {
    cmd::kPasswordSetPrefix,
    cmd::kPasswordValidatePrefix,
    cmd::kLocationPasswordPrefix,
};

// Whether the modem said anything of its own: the reply without the echo of the command and
// without line ends is not empty.
bool AnsweredBeyondEcho(std::string_view reply, std::string_view command) {
  const std::string_view echo = command.substr(0, command.find_first_of("\r\n"));
  if (!echo.empty() && reply.starts_with(echo)) {
    reply.remove_prefix(echo.size());
  }
  return reply.find_first_not_of("\r\n") != std::string_view::npos;
}

bool IsLineGone(int32_t cause) {
  return cause == SerialPortError::kIoError || cause == SerialPortError::kEndOfFile;
}

}  // namespace

std::string PasswordMasked(std::string_view text, std::string_view command) {
  std::string masked(text);
  for (const std::string_view prefix : kPasswordPrefixes) {
    if (!command.starts_with(prefix)) {
      continue;
    }
    std::string_view password = command.substr(prefix.size());
    password = password.substr(0, password.find_first_of("\r\n"));
    if (password.empty()) {
      return masked;
    }
    for (std::size_t at = masked.find(password); at != std::string::npos;
         at = masked.find(password, at + kMaskedPassword.size())) {
      masked.replace(at, password.size(), kMaskedPassword);
    }
    return masked;
  }
  return masked;
}

std::string CommandForMessages(std::string_view command) {
  for (const std::string_view prefix : kPasswordPrefixes) {
    if (command.starts_with(prefix)) {
      const std::size_t end = command.find_first_of("\r\n", prefix.size());
      const std::string_view line_end =
          end == std::string_view::npos ? std::string_view() : command.substr(end);
      return Windows1252ToUtf8(prefix) + std::string(kMaskedPassword) + std::string(line_end);
    }
  }
  return Windows1252ToUtf8(command);
}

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
  bool write_failed = false;
  try {
    port.Write(command.data(), command.size());
    clock_.Sleep(settle_ms);
  } catch (const SerialPortError& error) {
    // The write failed: no settle time, but whatever the modem said is still read and shown.
    outcome.failed = true;
    write_failed = true;
    line_gone_ = line_gone_ || IsLineGone(error.cause());
  }
  progress.StepIt();
  int32_t read_error = SerialPortError::kNone;
  outcome.reply = ReadPending(port, &read_error);
  line_gone_ = line_gone_ || IsLineGone(read_error);
  outcome.unanswered = !AnsweredBeyondEcho(outcome.reply, command);
  if (!ReplyAccepted(outcome.reply, kind) || (kind.confirmed && outcome.unanswered)) {
    outcome.failed = true;
  }
  if (!outcome.failed) {
    return outcome;
  }
  // A line that hung up or lost its device says so once; every later failure on it is that.
  if (line_gone_) {
    outcome.line = LineTrouble::Gone;
  } else if (write_failed) {
    outcome.line = LineTrouble::Refused;
  } else if (read_error != SerialPortError::kNone) {
    outcome.line = LineTrouble::LostReply;
  } else if (outcome.unanswered) {
    outcome.line = LineTrouble::Silent;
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
  Outcome outcome = Exchange(port, command, kind, settle_ms, progress);
  if (!outcome.failed) {
    return 0;
  }
  // Messages are system text (UTF-8); the command and the reply are the modem's bytes.
  const std::string shown = CommandForMessages(command);
  std::string text;
  if (kind.confirmed && outcome.unanswered && outcome.line != LineTrouble::Gone) {
    // The modem's silence is the whole story: the line note would only repeat it.
    const std::string bare = shown.substr(0, shown.find_first_of("\r\n"));
    text = FormatText(msg::kSaveNotConfirmed, bare.c_str());
    outcome.line = LineTrouble::None;
  } else {
    text = FormatText(msg::kSendFailedWithReply, std::string(item).c_str(), shown.c_str(),
                      Windows1252ToUtf8(PasswordMasked(outcome.reply, command)).c_str());
  }
  ui_.ShowMessage(text + FailureNotes(outcome));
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
                               CommandForMessages(command).c_str()) +
                    FailureNotes(outcome));
  }
  return std::move(outcome.reply);
}

std::string CommandExchange::FailureNotes(const Outcome& outcome) const {
  std::string notes;
  switch (outcome.line) {
    case LineTrouble::None:
      break;
    case LineTrouble::Gone:
      notes += "\n" + std::string(msg::kLineGone);
      break;
    case LineTrouble::Refused:
      notes += "\n" + std::string(msg::kLineRefusedCommand);
      break;
    case LineTrouble::Silent:
      notes += "\n" + std::string(msg::kLineSilent);
      break;
    case LineTrouble::LostReply:
      notes += "\n" + std::string(msg::kReplyLostToLineError);
      break;
  }
  if (journal_ != nullptr) {
    if (const std::string holds = journal_->ModemHolds(); !holds.empty()) {
      notes += "\n" + holds;
    }
  }
  return notes;
}

std::string CommandExchange::ReadPending(SerialPort& port, int32_t* line_error) {
  std::size_t count = 0;
  try {
    count = port.GetBytesWaiting();
  } catch (const SerialPortError& error) {
    // The line error is cleared by now; its bytes are lost.
    if (line_error != nullptr) {
      *line_error = error.cause();
    }
    return {};
  }
  if (count == 0) {
    return {};
  }
  std::string text(count, '\0');
  try {
    text.resize(port.Read(text.data(), count));
  } catch (const SerialPortError& error) {
    if (line_error != nullptr) {
      *line_error = error.cause();
    }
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
