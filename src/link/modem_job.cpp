/*
 * Implements the frame of one modem job. The constructor either gives up at once, when a stop is
 * already requested or the port fails to open, or opens the progress window. Send and Query then
 * pass every exchange through CommandExchange on that port and window. The failure value threads
 * through each exchange, and a requested stop is checked before each one. The listening flag, set
 * by the microcontroller attention and cleared by exit or reset, decides whether the leave command
 * goes out before the job stops.
 */
#include "link/modem_job.h"

#include "app/ui.h"
#include "link/job_journal.h"
#include "link/stop_request.h"
#include "res/commands.h"

namespace orvant {

ModemJob::ModemJob(const JobServices& services, const SerialPortConfig& config,
                   std::string_view caption, int steps)
    : exchange_(services.ui, services.clock),
      port_(services.lines),
      stop_(services.stop),
      journal_(services.journal) {
  exchange_.set_journal(journal_);
  // A stop set before opening marks the job failed and interrupted under its caption, without a
  // message, and returns before the port is touched, so IsOpen() stays false.
  if (stop_ != nullptr && stop_->Requested()) {
    // Nothing is opened, so the line is left exactly as the job found it.
    failure_ = 1;
    interrupted_ = true;
    stopped_at_ = std::string(caption);
    if (journal_ != nullptr) {
      journal_->Stopped(stopped_at_);
    }
    return;
  }
  SerialPortError error;
  if (!port_.Open(config, &error)) {
    services.ui.ShowMessage(error.OpenFailureMessage());
    open_failure_ = error.detail();
    failure_ = 1;
    return;
  }
  // IsOpen() means the window exists, so it is emplaced only after a successful open; both early
  // returns leave it empty.
  progress_.emplace(services.ui);
  progress_->SetStep(1);
  progress_->SetRange(0, steps);
  progress_->SetCaption(std::string(caption));
  port_.PurgeReceive();
}

ModemJob::~ModemJob() {
  Close();
}

void ModemJob::Close() {
  progress_.reset();
  port_.Close();
}

bool ModemJob::StopDue(std::string_view command) const {
  if (stop_ == nullptr || !stop_->Requested() || failure_ != 0 || !IsOpen()) {
    return false;
  }
  // Leaving the microcontroller is the safe end of its work: it goes out as planned.
  return !(microcontroller_listening_ && leave_ && command == leave_->command);
}

bool ModemJob::StopIfRequested(std::string_view step) {
  if (!StopDue({})) {
    return false;
  }
  interrupted_ = true;
  stopped_at_ = std::string(step);
  if (journal_ != nullptr) {
    journal_->Stopped(stopped_at_);
  }
  if (microcontroller_listening_ && leave_) {
    exchange_.SendCommand(port_, leave_->command, leave_->kind, leave_->settle_ms, *progress_, 0,
                          leave_->item);
    microcontroller_listening_ = false;
  }
  failure_ = 1;
  return true;
}

void ModemJob::NoteMicrocontroller(std::string_view command) {
  if (command == cmd::kMicrocontrollerAttention) {
    microcontroller_listening_ = true;
  } else if (command == cmd::kMicrocontrollerExit || command == cmd::kMicrocontrollerReset) {
    microcontroller_listening_ = false;
  }
}

void ModemJob::NoteSetting(std::string_view command) {
  const bool attention_or_leave =
      command == cmd::kModemAttention || command == cmd::kMicrocontrollerAttention ||
      command == cmd::kMicrocontrollerExit || command == cmd::kMicrocontrollerReset;
  if (journal_ != nullptr && Succeeded() && !attention_or_leave) {
    journal_->SentSomething();
  }
}

void ModemJob::Done(std::string_view part) {
  if (journal_ != nullptr && Succeeded()) {
    journal_->Done(part);
  }
}

int32_t ModemJob::Send(std::string_view command, ResponseKind kind, int settle_ms,
                       std::string_view item) {
  if (!IsOpen()) {
    // A job that never opened reports its failure; after Close() on a job that had succeeded it
    // reports 1, so a closed job never answers 0 here.
    return failure_ != 0 ? failure_ : 1;
  }
  if (StopDue(command)) {
    StopIfRequested(item);
    return failure_;
  }
  // Only an exchange made while the chain was still clean updates the microcontroller flag and the
  // journal; later ones ride on an existing failure.
  const bool sends = failure_ == 0;
  failure_ = exchange_.SendCommand(port_, command, kind, settle_ms, *progress_, failure_, item);
  if (sends) {
    NoteMicrocontroller(command);
    NoteSetting(command);
  }
  return failure_;
}

std::string ModemJob::Query(std::string_view command, ResponseKind kind, int settle_ms,
                            std::string_view item) {
  if (!IsOpen()) {
    return {};
  }
  if (StopDue(command)) {
    StopIfRequested(item);
    return {};
  }
  const bool sends = failure_ == 0;
  bool failed = false;
  std::string reply =
      exchange_.QueryCommand(port_, command, kind, settle_ms, *progress_, failure_, item, &failed);
  // One failed reply keeps AnyQueryFailed true for the rest of the job, while failure_ itself is
  // not changed here and is left to the caller.
  query_failed_ = query_failed_ || failed;
  if (sends) {
    NoteMicrocontroller(command);
  }
  return reply;
}

}  // namespace orvant
