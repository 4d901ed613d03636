#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/accessing_modem_dialog.h"
#include "link/command_exchange.h"
#include "link/serial_port.h"

namespace orvant {

class Clock;
class JobJournal;
class LineProvider;
class StopRequest;
class Ui;

// What a modem job works through: the person (messages, the progress window), the clock of
// its settle times and where its serial line comes from (real devices or a simulated modem).
// With a stop request, the job stops at its next safe point once it is set; with a journal, the
// job notes there what it did to the modem (see JobJournal).
struct JobServices {
  Ui& ui;
  Clock& clock;
  LineProvider& lines;
  const StopRequest* stop = nullptr;
  JobJournal* journal = nullptr;
};

// The exchange that leaves a listening microcontroller ("X", or "R" where the job ends with a
// reset), with how it is judged and how long it settles.
struct LeaveCommand {
  std::string_view command;
  ResponseKind kind;
  int settle_ms = 0;
  std::string_view item;
};

// The frame of one modem job: the port opened with the job's settings, the "Accessing
// Modem..." window with the job's caption and a bar of `steps` steps, and the failure flag that
// the job's exchanges thread through. When the port cannot be opened the person is told
// ("ERROR: Timeout opening COM port. ...") and no window appears; the job then checks IsOpen()
// and stops. The window closes and then the port closes when the job ends (Close() or
// destruction).
//
// A stop request is looked at before every exchange: once it is set, the exchange on the wire
// has finished and nothing more is sent, except that a microcontroller the job has called with
// "@" is first left with the job's LeaveCommand, as a finished job leaves it. The job then
// counts as failed, without a message: Interrupted() and StoppedAt() say so. A job whose stop
// came before it opened its port does not open it.
//
//   ModemJob job(services, MicrocontrollerConfig(device), msg::kJobDetectingModemType, 8);
//   if (!job.IsOpen()) return false;
//   job.Send(cmd::kModemAttention, AnyReply, 1200, msg::kItemModemAttention);
//   job.port().PurgeReceive();
//   const std::string version = job.Query(cmd::kVersionQuery, AnyReply, 300, item);
//   return job.Succeeded();
class ModemJob {
 public:
  ModemJob(const JobServices& services, const SerialPortConfig& config, std::string_view caption,
           int steps);
  ModemJob(Ui& ui, Clock& clock, LineProvider& lines, const SerialPortConfig& config,
           std::string_view caption, int steps, const StopRequest* stop = nullptr)
      : ModemJob(JobServices{ui, clock, lines, stop}, config, caption, steps) {}
  ~ModemJob();
  ModemJob(const ModemJob&) = delete;
  ModemJob& operator=(const ModemJob&) = delete;

  bool IsOpen() const { return progress_.has_value(); }
  SerialPort& port() { return port_; }
  // The window exists only while IsOpen().
  AccessingModemDialog& progress() { return *progress_; }
  CommandExchange& exchange() { return exchange_; }

  // SendCommand and QueryCommand on this job's port and window, threading failure().
  int32_t Send(std::string_view command, ResponseKind kind, int settle_ms, std::string_view item);
  std::string Query(std::string_view command, ResponseKind kind, int settle_ms,
                    std::string_view item);

  // Whether a query's reply failed its check (the chain itself goes on: the caller judges the
  // reply), and whether any did in this job.
  bool AnyQueryFailed() const { return query_failed_; }
  // Why the port could not be opened ("Permission denied on /dev/ttyS0 ..."), or "" when it
  // was opened or the system gave no reason.
  const std::string& OpenFailure() const { return open_failure_; }

  // 1 from the start when the port could not be opened.
  int32_t failure() const { return failure_; }
  // For jobs that judge a reply themselves: marks the chain failed (or not).
  void set_failure(int32_t failure) { failure_ = failure; }
  bool Succeeded() const { return failure_ == 0; }

  // Closes the window, then the port. Safe to call twice; a step after it fails silently.
  void Close();

  // Microcontroller work: how this job leaves the microcontroller once it has called it.
  void SetLeaveCommand(const LeaveCommand& leave) { leave_ = leave; }
  // For writes outside the exchanges: when a stop has been requested, stops the job before
  // `step` (leaving a listening microcontroller) and answers true.
  bool StopIfRequested(std::string_view step);
  bool Interrupted() const { return interrupted_; }
  // The exchange (or the job's caption) before which the stop came.
  const std::string& StoppedAt() const { return stopped_at_; }

  // Marks a part of the write done in the journal, when every exchange so far went through.
  void Done(std::string_view part);

 private:
  bool StopDue(std::string_view command) const;
  void NoteMicrocontroller(std::string_view command);
  // Tells the journal that a setting went through (anything but the attentions and leaving).
  void NoteSetting(std::string_view command);

  CommandExchange exchange_;
  SerialPort port_;
  const StopRequest* stop_;
  JobJournal* journal_;
  std::optional<AccessingModemDialog> progress_;
  int32_t failure_ = 0;
  bool query_failed_ = false;
  std::string open_failure_;
  std::optional<LeaveCommand> leave_;
  bool microcontroller_listening_ = false;
  bool interrupted_ = false;
  std::string stopped_at_;
};

}  // namespace orvant
