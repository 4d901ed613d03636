#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ui.h"

namespace orvant {

// A Ui that hands everything on to another and notes the step a modem job was at when it first
// told the person something: the caption and status of the progress window open then
// ("Writing Modem Configuration: Sending Modem Phone2 String..."). The job history keeps it as
// the step a failed job stopped at. A message given while no progress window is open (a port
// that could not be opened, a page's check) notes no step.
//
//   StepNotingUi ui(console);
//   WriteModel(JobServices{ui, clock, lines}, plan);
//   record.failed_step = ui.TakeFirstMessageStep();
class StepNotingUi : public Ui {
 public:
  explicit StepNotingUi(Ui& ui) : ui_(ui) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override {
    return ui_.AskYesNo(title, text);
  }
  void Beep() override { ui_.Beep(); }
  // The window is followed, so that the step a message is given in is known.
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override {
    return ui_.ChooseFile(request);
  }

  // The step of the first message said while a progress window was open; "" when none was.
  const std::string& first_message_step() const { return first_message_step_; }
  // The same, and forgets it: the next job notes its own.
  std::string TakeFirstMessageStep();

 private:
  class FollowedWindow;
  void NoteMessageStep();

  Ui& ui_;
  std::string caption_;  // of the open progress window
  std::string status_;
  bool window_open_ = false;
  std::string first_message_step_;
};

}  // namespace orvant
