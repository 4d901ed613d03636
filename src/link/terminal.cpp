/*
 * Runs a terminal over a port opened at the user's settings, adjusted by TerminalPortConfig. Open
 * empties both queues and sends the attention command. Send trims a typed entry, transmits it and
 * files it in the history. Tick, called on a timer, reads the waiting bytes and feeds them one
 * character at a time. A carriage return completes a line, and an over-long text is cut into a
 * line. Completed lines are matched against the microcontroller replies, which switch
 * microcontroller_mode_ and the Send button text. The listener hears of every change to the
 * received lines and the button.
 */
#include "link/terminal.h"

#include "app/clock.h"
#include "app/ui.h"
#include "link/command_exchange.h"
#include "model/modem_model.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

namespace {

// Pauses of the terminal, in milliseconds.
constexpr int kPurgePauseMs = 50;
constexpr int kAfterSendMs = 100;
constexpr int kTripleAttentionGuardMs = 1200;
constexpr int kBetweenAttentionsMs = 500;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

SerialPortConfig TerminalPortConfig(const ComSettings& com, int32_t model) {
  SerialPortConfig config = ConfigFromComSettings(com);
  // Odd parity is checked before parity is cleared. For example, LeasedLine with 8 data bits and
  // parity 1 ends as parity 0 and stop_bits 0, while any other parity keeps its stop bits.
  if ((model == LeasedLine || model == Advanced56K) && config.data_bits == 8) {
    constexpr uint8_t kOddParity = 1;
    if (config.parity == kOddParity) {
      config.stop_bits = 0;
    }
    config.parity = 0;
  }
  return config;
}

std::string ForceUpperCase(std::string text) {
  for (char& character : text) {
    const auto byte = static_cast<unsigned char>(character);
    // Latin-1 small letters sit 0x20 above their capitals, like ASCII; 0xF7 is the division
    // sign and 0xFF has no Latin-1 capital.
    const bool ascii_small = byte >= 'a' && byte <= 'z';
    // For example, 0xE9 becomes 0xC9; 0xF7 and 0xFF stay as they are.
    const bool latin1_small = byte >= 0xE0 && byte <= 0xFE && byte != 0xF7;
    if (ascii_small || latin1_small) {
      character = static_cast<char>(byte - 0x20);
    }
  }
  return text;
}

TerminalSession::TerminalSession(Ui& ui, Clock& clock, LineProvider& lines,
                                 TerminalLineBuffer& received)
    : ui_(ui),
      clock_(clock),
      received_(received),
      port_(lines),
      commands_(msg::kTerminalPredefinedCommands.begin(), msg::kTerminalPredefinedCommands.end()),
      predefined_count_(commands_.size()),
      button_text_(msg::kTerminalSend) {}

TerminalSession::~TerminalSession() {
  port_.Close();
}

bool TerminalSession::Open(const ComSettings& com, int32_t model) {
  SerialPortError error;
  if (!port_.Open(TerminalPortConfig(com, model), &error)) {
    ui_.ShowMessage(error.OpenFailureMessage());
    return false;
  }
  // Emptying both queues, with short pauses, drops stale bytes before the attention command goes
  // out.
  port_.PurgeReceive();
  clock_.Sleep(kPurgePauseMs);
  port_.PurgeTransmit();
  clock_.Sleep(kPurgePauseMs);
  try {
    port_.Write(std::string(cmd::kModemAttention));
  } catch (const SerialPortError&) {
    ui_.ShowMessage(std::string(msg::kCouldNotSendCommands));
    port_.PurgeReceive();
    port_.Close();
    return false;
  }
  // Each successful open starts from the modem's own command interpreter with no failure recorded.
  microcontroller_mode_ = 0;
  exit_requested_ = 0;
  line_failed_ = false;
  line_error_message_.clear();
  return true;
}

void TerminalSession::Send(const std::string& entry) {
  // An empty field or a separator entry is refused with a beep. Text from the note marker onward
  // is cut off before sending.
  if (entry.empty() || entry.starts_with(msg::kTerminalSeparatorPrefix)) {
    ui_.Beep();
    return;
  }
  const std::string command = entry.substr(0, entry.find(msg::kTerminalCommandNoteMarker));
  try {
    Transmit(command);
  } catch (const SerialPortError& error) {
    line_failed_ = true;
    ui_.ShowError(error.Message());
  }
  AddToHistory(command);
}

void TerminalSession::Transmit(const std::string& command) {
  // The three microcontroller attentions go with a guard pause before them and pauses between
  // them, and no line end is added.
  if (command == cmd::kTerminalTripleAttention) {
    clock_.Sleep(kTripleAttentionGuardMs);
    port_.Write(std::string(cmd::kMicrocontrollerAttention));
    clock_.Sleep(kBetweenAttentionsMs);
    port_.Write(std::string(cmd::kMicrocontrollerAttention));
    clock_.Sleep(kBetweenAttentionsMs);
    port_.Write(std::string(cmd::kMicrocontrollerAttention));
    clock_.Sleep(kAfterSendMs);
    return;
  }
  if (command == cmd::kModemAttention) {
    port_.Write(command);
    clock_.Sleep(kAfterSendMs);
    return;
  }
  // "X" (leave) and "R" (reset) end a microcontroller's listening; the modem's own command
  // interpreter takes this command and everything after it.
  if (microcontroller_mode_ == 1 && (Contains(command, "X") || Contains(command, "R"))) {
    microcontroller_mode_ = 0;
    // exit_requested_ makes the next confirmation reply switch back to the modem rather than into
    // a microcontroller.
    exit_requested_ = 1;
    SetButtonText(msg::kTerminalSend);
  }
  // The leaving command itself gets a line end, because the mode was cleared just above.
  port_.Write(microcontroller_mode_ == 1 ? command : command + std::string(cmd::kLineEnd));
  clock_.Sleep(kAfterSendMs);
}

void TerminalSession::AddToHistory(const std::string& command) {
  // The separator is added only on the first send, so history entries always start at
  // predefined_count_ + 1.
  if (commands_.size() == predefined_count_) {
    commands_.emplace_back(msg::kTerminalSeparator);
  }
  const std::size_t first_history = predefined_count_ + 1;
  commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(first_history), command);
  // The newest entry goes first. Once 26 entries sit below the separator, the one at first_history
  // + 25, the oldest, is erased.
  if (commands_.size() > first_history + kTerminalHistorySize) {
    commands_.erase(commands_.begin() +
                    static_cast<std::ptrdiff_t>(first_history + kTerminalHistorySize));
  }
}

std::size_t TerminalSession::Tick() {
  std::size_t waiting = 0;
  try {
    waiting = port_.GetBytesWaiting();
  } catch (const SerialPortError& error) {
    waiting = 0;  // a line error: cleared by now, nothing to say in the window
    line_failed_ = true;
    line_error_message_ = error.Message();
  }
  if (waiting == 0) {
    return 0;
  }
  // The buffer is sized to the bytes reported waiting and shrinks to what Read actually took.
  std::string text(waiting, '\0');
  try {
    text.resize(port_.Read(text.data(), waiting));
  } catch (const SerialPortError& error) {
    line_failed_ = true;
    ui_.ShowError(error.Message());
    return 0;
  }
  // taken counts bytes before the NUL cut, so the caller sees everything removed from the port.
  const std::size_t taken = text.size();
  // What follows a NUL byte in one read is not text.
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
  }
  for (const char character : text) {
    TakeCharacter(character);
  }
  return taken;
}

void TerminalSession::TakeCharacter(char character) {
  if (character == '\r') {
    CompleteLine();
    return;
  }
  // A line feed is dropped, so CR LF yields a single line.
  if (character == '\n') {
    return;
  }
  received_.text += character;
  // An over-long text becomes a line without the reply checks. For example, the 81st character at
  // the default width of 80 does this.
  if (received_.text.size() > longest_line_) {
    AppendLine();
  }
}

void TerminalSession::CompleteLine() {
  const std::string& line = received_.text;
  // Only a whole line equal to a reply counts.
  const bool self_dial_ok = line == cmd::kReplySelfDialOk;
  if (self_dial_ok || line == cmd::kReplyPortOk) {
    // A confirmation either ends the exit the person asked for or says a microcontroller
    // listens now.
    if (exit_requested_ == 1) {
      microcontroller_mode_ = 0;
      SetButtonText(msg::kTerminalSend);
    } else {
      microcontroller_mode_ = 1;
      SetButtonText(self_dial_ok ? msg::kTerminalSendSelfDial : msg::kTerminalSendPort);
    }
    // Any confirmation clears the exit request.
    exit_requested_ = 0;
  } else if (line == cmd::kReplySelfDialError) {
    microcontroller_mode_ = 1;
    SetButtonText(msg::kTerminalSendSelfDial);
  } else if (line == cmd::kReplyPortError) {
    microcontroller_mode_ = 1;
    SetButtonText(msg::kTerminalSendPort);
  }
  AppendLine();
}

void TerminalSession::AppendLine() {
  lines_.push_back(received_.text);
  received_.text.clear();
  if (listener_ != nullptr) {
    listener_->OnLineAppended(lines_.back());
  }
  // With 100 as the last index, pushing the 102nd line drops the oldest, so at most 101 lines are
  // kept.
  if (lines_.size() - 1 > kTerminalLastLineIndex) {
    lines_.pop_front();
    if (listener_ != nullptr) {
      listener_->OnFirstLineDeleted();
    }
  }
}

// The listener is told on every call, even when the text did not change.
void TerminalSession::SetButtonText(std::string_view text) {
  button_text_ = text;
  if (listener_ != nullptr) {
    listener_->OnSendButtonChanged(button_text_);
  }
}

}  // namespace orvant
