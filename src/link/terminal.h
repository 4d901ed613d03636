#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "link/serial_port.h"
#include "model/com_settings.h"

namespace orvant {

class Clock;
class Ui;

// The text the terminal received since the last line end. There is one for the whole program
// run, kept across terminal windows: a line left unfinished when a terminal closes begins the
// first line the next one shows.
struct TerminalLineBuffer {
  std::string text;
};

// How often the terminal looks at the line, in milliseconds.
inline constexpr int kTerminalTickMs = 50;
// The received-lines list keeps the lines up to this index; an older line goes for each new one.
inline constexpr std::size_t kTerminalLastLineIndex = 100;
// A line this long without a line end is shown as it is and the next one begins.
inline constexpr std::size_t kTerminalLongestLine = 80;
// History entries kept below the separator of the command list.
inline constexpr std::size_t kTerminalHistorySize = 25;

// Told of every change to the received-lines list and the Send button, so that a window can
// keep its list in step without redrawing it whole (and a console can print each line once).
class TerminalListener {
 public:
  virtual ~TerminalListener() = default;
  virtual void OnLineAppended(const std::string& /*line*/) {}
  virtual void OnFirstLineDeleted() {}
  virtual void OnSendButtonChanged(const std::string& /*text*/) {}
};

// The terminal emulator without its window: it keeps a port open at the user's settings while
// the terminal is open, sends what the person types, and splits what the modem sends back into
// lines. It knows enough of the modem's microcontrollers to send without a line end while one
// is listening (the Send button then reads "Send SD" or "Send MP").
class TerminalSession {
 public:
  TerminalSession(Ui& ui, Clock& clock, LineProvider& lines, TerminalLineBuffer& received);
  // Closes the port.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void SetListener(TerminalListener* listener) { listener_ = listener; }
  // A line without a line end longer than this is cut there and the next one begins
  // (kTerminalLongestLine, the width of the terminal window, unless set).
  void SetLongestLine(std::size_t longest) { longest_line_ = longest; }

  // Opens the port and puts the modem into command mode ("+++"). False when the terminal must
  // close again: the person has been told why.
  bool Open(const ComSettings& com, int32_t model);
  // Sends one entry of the command field. The window empties the field afterwards.
  void Send(const std::string& entry);
  // One look at the line (every kTerminalTickMs): takes what has arrived and completes lines.
  // Answers the number of bytes taken from the port.
  std::size_t Tick();

  // The command list: the predefined commands, then (after the first send) a separator of
  // dashes and the history, newest first.
  const std::vector<std::string>& CommandEntries() const { return commands_; }
  const std::deque<std::string>& ReceivedLines() const { return lines_; }
  // The selected received line (the newest); -1 while the list is empty.
  int SelectedLine() const { return lines_.empty() ? -1 : static_cast<int>(lines_.size()) - 1; }
  const std::string& SendButtonText() const { return button_text_; }
  int32_t microcontroller_mode() const { return microcontroller_mode_; }
  int32_t exit_requested() const { return exit_requested_; }
  // The text received since the last line end.
  const std::string& PendingLine() const { return received_.text; }
  const SerialPort& port() const { return port_; }
  // Whether the line failed since the port was opened: a failed read or write (the person was
  // told) or a line error such as a framing error or an overrun (the window keeps quiet about
  // those; line_error_message() says what it was).
  bool line_failed() const { return line_failed_; }
  const std::string& line_error_message() const { return line_error_message_; }

 private:
  void Transmit(const std::string& command);
  void AddToHistory(const std::string& command);
  void TakeCharacter(char character);
  void CompleteLine();
  void AppendLine();
  void SetButtonText(std::string_view text);

  Ui& ui_;
  Clock& clock_;
  TerminalLineBuffer& received_;
  SerialPort port_;
  TerminalListener* listener_ = nullptr;
  std::size_t longest_line_ = kTerminalLongestLine;
  std::vector<std::string> commands_;
  std::size_t predefined_count_ = 0;
  std::deque<std::string> lines_;
  std::string button_text_;
  int32_t microcontroller_mode_ = 0;
  int32_t exit_requested_ = 0;
  bool line_failed_ = false;
  std::string line_error_message_;
};

// The terminal's port settings: the user's, except that on the leased-line and advanced 56K
// modems with 8 data bits the port runs without parity, and an odd parity also means one stop
// bit.
SerialPortConfig TerminalPortConfig(const ComSettings& com, int32_t model);

// The command field takes upper case only: small letters (ASCII and Latin-1) become capitals,
// everything else stays as typed.
std::string ForceUpperCase(std::string text);

}  // namespace orvant
