#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/serial_port.h"
#include "model/com_settings.h"
#include "res/commands.h"

namespace orvant {

class AccessingModemDialog;
class Clock;
class JobJournal;
class Ui;

// How the reply of one exchange is judged: it must hold `expect` and must not hold `reject`,
// both plain case-sensitive substrings; an empty text skips that side of the test. So "ERROR"
// also rejects "ERRORSD" and "ERRORMP", and "OK" also accepts "OKSD". With confirmed, a reply
// that holds nothing but the echo of the command fails too (a command whose effect only the
// modem's answer confirms).
struct ResponseKind {
  std::string_view expect;
  std::string_view reject;
  bool confirmed = false;
};

// "+++", "@", version queries, the stored-settings read, save-profile and user commands.
inline constexpr ResponseKind AnyReply{"", cmd::kReplyError};
// The save-profile command: the modem must answer, and not with "ERROR". Silence means the
// settings may not be saved.
inline constexpr ResponseKind SaveProfileReply{"", cmd::kReplyError, true};
// AT setting commands.
inline constexpr ResponseKind OkReply{cmd::kReplyOk, cmd::kReplyError};
// Self-dial microcontroller setting strings.
inline constexpr ResponseKind SelfDialReply{cmd::kReplySelfDialOk, cmd::kReplySelfDialError};
// Self-dial strings answered with data or not confirmed ("M", "X").
inline constexpr ResponseKind SelfDialAny{"", cmd::kReplySelfDialError};
// The confirming third "@" before self-dial strings.
inline constexpr ResponseKind SelfDialAttention{cmd::kReplySelfDialOk, cmd::kReplyError};
// RS485/RS422 microcontroller setting strings.
inline constexpr ResponseKind PortReply{cmd::kReplyPortOk, cmd::kReplyPortError};
// RS485/RS422 strings answered with data or not confirmed ("M", "X", "R").
inline constexpr ResponseKind PortAny{"", cmd::kReplyPortError};
// The confirming third "@" before RS485/RS422 strings.
inline constexpr ResponseKind PortAttention{cmd::kReplyPortOk, cmd::kReplyError};

// True when the reply passes the expect and reject check (the exchange judges confirmed).
bool ReplyAccepted(std::string_view reply, ResponseKind kind);

// One command to the modem and the judgement of its reply: write the command, wait the settle
// time the caller chose, take whatever the modem has answered by then and check it. A job is a
// chain of exchanges threaded through a failure flag (0 while every step succeeded): once a
// step failed, every later step of the chain does nothing, so the person sees one message per
// job. There is no retry and no reply time-out: the settle time is the only wait.
class CommandExchange {
 public:
  CommandExchange(Ui& ui, Clock& clock) : ui_(ui), clock_(clock) {}

  // With a journal, a failed step's message ends with what the modem holds now.
  void set_journal(const JobJournal* journal) { journal_ = journal; }

  // Sends `command` as it is (callers include "\r\n" where the modem needs it) and answers the
  // new failure flag. A failed step shows "ERROR: Problems encountered while sending <item>
  // <command>\nReturn Value: <reply>" (a save-profile command that was not answered: "The modem
  // did not confirm saving its settings (<command>)."), then what happened to the line when the
  // failure lay there, then what the modem holds. A password in the command is masked.
  int32_t SendCommand(SerialPort& port, std::string_view command, ResponseKind kind, int settle_ms,
                      AccessingModemDialog& progress, int32_t failure, std::string_view item);
  // Empties the receive queue first and answers the reply, also when the check failed (then
  // "ERROR: Problems encountered while sending <item> <command>" has been shown). With a
  // non-zero failure flag nothing happens and the answer is empty. With failed, it is set
  // when the check failed.
  std::string QueryCommand(SerialPort& port, std::string_view command, ResponseKind kind,
                           int settle_ms, AccessingModemDialog& progress, int32_t failure,
                           std::string_view item, bool* failed = nullptr);
  // Everything the receive queue holds now, up to the first NUL byte. A line error loses the
  // bytes of that read (the answer is then empty, and *line_error gets its cause).
  static std::string ReadPending(SerialPort& port, int32_t* line_error = nullptr);

 private:
  // Where an exchange went wrong on the line, if it did.
  enum class LineTrouble { None, Gone, Refused, Silent, LostReply };
  struct Outcome {
    bool failed = false;
    std::string reply;
    bool unanswered = false;  // nothing came back but the command's echo
    LineTrouble line = LineTrouble::None;
  };
  // The lines below an exchange's own failure message: the line's trouble, what the modem holds.
  std::string FailureNotes(const Outcome& outcome) const;
  // Write, settle (only after a successful write), step the bar, read and judge.
  Outcome Exchange(SerialPort& port, std::string_view command, ResponseKind kind, int settle_ms,
                   AccessingModemDialog& progress);

  Ui& ui_;
  Clock& clock_;
  const JobJournal* journal_ = nullptr;
  bool line_gone_ = false;  // the port has seen the line hang up or its device go
};

// A command as messages show it: the value of a command that carries a password ("AT#S...",
// "AT#S=...", "AT#CBN0=...") masked, in UTF-8. The byte log keeps the
// bytes as they went.
std::string CommandForMessages(std::string_view command);
// The text (a reply that echoes the command) with the password that the command carries
// masked wherever it appears; unchanged for other commands.
std::string PasswordMasked(std::string_view text, std::string_view command);

// The port settings of an AT job: the user's device and line settings.
SerialPortConfig ConfigFromComSettings(const ComSettings& com);
// The port settings of microcontroller work: the user's device at 9600 baud, 8 data bits, no
// parity, one stop bit, no flow control.
SerialPortConfig MicrocontrollerConfig(int32_t device);

}  // namespace orvant
