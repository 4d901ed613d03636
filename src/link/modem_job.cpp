#include "link/modem_job.h"

#include "app/ui.h"

namespace orvant {

ModemJob::ModemJob(Ui& ui, Clock& clock, LineProvider& lines, const SerialPortConfig& config,
                   std::string_view caption, int steps)
    : exchange_(ui, clock), port_(lines) {
  SerialPortError error;
  if (!port_.Open(config, &error)) {
    ui.ShowMessage(error.OpenFailureMessage());
    open_failure_ = error.detail();
    failure_ = 1;
    return;
  }
  progress_.emplace(ui);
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

int32_t ModemJob::Send(std::string_view command, ResponseKind kind, int settle_ms,
                       std::string_view item) {
  if (!IsOpen()) {
    return failure_ != 0 ? failure_ : 1;
  }
  failure_ = exchange_.SendCommand(port_, command, kind, settle_ms, *progress_, failure_, item);
  return failure_;
}

std::string ModemJob::Query(std::string_view command, ResponseKind kind, int settle_ms,
                            std::string_view item) {
  if (!IsOpen()) {
    return {};
  }
  bool failed = false;
  std::string reply =
      exchange_.QueryCommand(port_, command, kind, settle_ms, *progress_, failure_, item, &failed);
  query_failed_ = query_failed_ || failed;
  return reply;
}

}  // namespace orvant
