#include "link/accessing_modem_dialog.h"

#include <algorithm>

#include "res/messages.h"

namespace orvant {

AccessingModemDialog::AccessingModemDialog(Ui& ui) : window_(ui.OpenProgressWindow()) {
  SetCaption(std::string(msg::kAccessingModemCaption));
  ShowBar();
}

void AccessingModemDialog::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_->SetCaption(caption_);
}

void AccessingModemDialog::SetStatus(const std::string& status) {
  status_ = status;
  window_->SetStatus(status_);
}

void AccessingModemDialog::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = std::max(upper, lower);
  position_ = std::clamp(position_, lower_, upper_);
  ShowBar();
}

void AccessingModemDialog::SetStep(int step) {
  step_ = step;
}

void AccessingModemDialog::SetPos(int position) {
  position_ = std::clamp(position, lower_, upper_);
  ShowBar();
}

void AccessingModemDialog::StepIt() {
  // Computed wide so that a large step cannot overflow; a step longer than the whole range
  // wraps as often as it passes the upper bound.
  const long long width = static_cast<long long>(upper_) - lower_;
  long long position = static_cast<long long>(position_) + step_;
  if (position > upper_) {
    position = width == 0 ? lower_ : lower_ + (position - upper_ - 1) % width + 1;
  }
  position_ = static_cast<int>(std::max<long long>(position, lower_));
  ShowBar();
}

void AccessingModemDialog::ShowBar() {
  window_->SetProgress(lower_, upper_, position_);
}

}  // namespace orvant
