#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/ui.h"

namespace orvant::testing {

// A Ui that records everything the core shows and answers questions from a script.
class RecordingUi : public Ui {
 public:
  struct Event {
    std::string kind;  // "message", "error", "question", "beep", "progress"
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

  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;

  std::vector<Event> events;
  std::deque<bool> answers;  // the person's Yes (true) / No (false), in order

  // What the progress windows were told, as "caption:...", "status:...", "progress:l/u/p".
  std::vector<std::string> progress_log;
};

}  // namespace orvant::testing
