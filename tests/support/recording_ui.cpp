/*
 * Gives RecordingUi its recording progress windows and scripted file choices, and filters the
 * recorded events down to message texts.
 */
#include "support/recording_ui.h"

namespace orvant::testing {

namespace {

// Each window writes into the Ui's progress_log by reference, logging "open" when made and "close"
// when destroyed; the Ui must outlive its windows.
class RecordingProgressWindow : public ProgressWindow {
 public:
  explicit RecordingProgressWindow(std::vector<std::string>& log) : log_(log) {
    log_.push_back("open");
  }
  ~RecordingProgressWindow() override { log_.push_back("close"); }
  void SetCaption(const std::string& caption) override { log_.push_back("caption:" + caption); }
  void SetStatus(const std::string& status) override { log_.push_back("status:" + status); }
  void SetProgress(int lower, int upper, int position) override {
    log_.push_back("progress:" + std::to_string(lower) + "/" + std::to_string(upper) + "/" +
                   std::to_string(position));
  }

 private:
  std::vector<std::string>& log_;
};

}  // namespace

std::unique_ptr<ProgressWindow> RecordingUi::OpenProgressWindow() {
  // The "progress" event is recorded before either kind of window is made, so it appears even when
  // progress_windows supplies a real window.
  events.push_back({"progress", "", ""});
  if (progress_windows) {
    return progress_windows();
  }
  return std::make_unique<RecordingProgressWindow>(progress_log);
}

std::optional<FileChoice> RecordingUi::ChooseFile(const FileDialogRequest& request) {
  events.push_back({"file", request.open ? "open" : "save", request.initial_name});
  file_requests.push_back(request);
  if (file_choices.empty()) {
    return std::nullopt;
  }
  std::optional<FileChoice> choice = file_choices.front();
  file_choices.pop_front();
  return choice;
}

std::vector<std::string> RecordingUi::Messages() const {
  std::vector<std::string> texts;
  for (const Event& event : events) {
    // Only "message" events count; errors, questions, beeps and the rest are left out.
    if (event.kind == "message") {
      texts.push_back(event.text);
    }
  }
  return texts;
}

}  // namespace orvant::testing
