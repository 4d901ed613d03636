#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui.h"

namespace orvant::testing {

// A Ui that records everything the core shows and answers questions from a script.
class RecordingUi : public Ui {
 public:
  struct Event {
    std::string kind;  // "message", "error", "question", "beep", "progress", "file"
    std::string title;
    std::string text;
    bool operator==(const Event&) const = default;
  };

  void ShowMessage(const std::string& text) override { events.push_back({"message", "", text}); }
  void ShowError(const std::string& text) override { events.push_back({"error", "", text}); }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    events.push_back({"question", title, text});
    if (answers.empty()) {
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Beep() override { events.push_back({"beep", "", ""}); }
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  // Records the request (event "file", title "open" or "save", text the initial name) and
  // answers the next scripted choice; cancels when the script is empty.
  std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override;

  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;

  std::vector<Event> events;
  std::deque<bool> answers;  // the person's Yes (true) / No (false), in order
  // The person's file choices, in order; nothing stands for Cancel.
  std::deque<std::optional<FileChoice>> file_choices;
  std::vector<FileDialogRequest> file_requests;

  // What the progress windows were told, as "caption:...", "status:...", "progress:l/u/p".
  std::vector<std::string> progress_log;
  // When set, gives the progress windows instead of the recording ones: a window test shows
  // the real window (whose painting turns the event loop in the middle of a job) and acts
  // while it is up.
  std::function<std::unique_ptr<ProgressWindow>()> progress_windows;
};

}  // namespace orvant::testing
