/*
 * Copies each progress window's caption and status into the StepNotingUi as they change. On the
 * first message or error given while such a window is open, it records "caption: status", or the
 * caption alone, until TakeFirstMessageStep hands that over and clears it.
 */
#include "link/step_noting_ui.h"

#include <utility>

namespace orvant {

// A progress window that tells the Ui its caption and status as they change.
class StepNotingUi::FollowedWindow : public ProgressWindow {
 public:
  FollowedWindow(StepNotingUi& ui, std::unique_ptr<ProgressWindow> window)
      : ui_(ui), window_(std::move(window)) {
    // Opening a window empties the caption and status, so a step never carries text from a window
    // closed earlier.
    ui_.window_open_ = true;
    ui_.caption_.clear();
    ui_.status_.clear();
  }
  ~FollowedWindow() override { ui_.window_open_ = false; }
  FollowedWindow(const FollowedWindow&) = delete;
  FollowedWindow& operator=(const FollowedWindow&) = delete;

  void SetCaption(const std::string& caption) override {
    ui_.caption_ = caption;
    window_->SetCaption(caption);
  }
  void SetStatus(const std::string& status) override {
    ui_.status_ = status;
    window_->SetStatus(status);
  }
  void SetProgress(int lower, int upper, int position) override {
    window_->SetProgress(lower, upper, position);
  }

 private:
  StepNotingUi& ui_;
  std::unique_ptr<ProgressWindow> window_;
};

std::unique_ptr<ProgressWindow> StepNotingUi::OpenProgressWindow() {
  return std::make_unique<FollowedWindow>(*this, ui_.OpenProgressWindow());
}

void StepNotingUi::NoteMessageStep() {
  if (first_message_step_.empty() && window_open_) {
    // Only the first noted step is kept. For example, caption "Writing" with status "Sending"
    // gives "Writing: Sending", and an empty status gives just "Writing".
    first_message_step_ = status_.empty() ? caption_ : caption_ + ": " + status_;
  }
}

void StepNotingUi::ShowMessage(const std::string& text) {
  NoteMessageStep();
  ui_.ShowMessage(text);
}

void StepNotingUi::ShowError(const std::string& text) {
  NoteMessageStep();
  ui_.ShowError(text);
}

std::string StepNotingUi::TakeFirstMessageStep() {
  return std::exchange(first_message_step_, std::string());
}

}  // namespace orvant
