#pragma once

#include <memory>
#include <string>

namespace orvant {

// The view side of the small "Accessing Modem..." window that a modem job shows: a caption, a
// status line and a progress bar. The bar's rules (range, step, wrapping) live in the core; the
// window only draws what it is told.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetStatus(const std::string& status) = 0;
  virtual void SetProgress(int lower, int upper, int position) = 0;
};

// What the core asks of the person in front of the wizard. The Qt front end shows real boxes;
// the command-line tool prints; tests record and script the answers.
class Ui {
 public:
  virtual ~Ui() = default;
  // An OK box without icon, captioned with the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // An OK box with the error (hand) icon.
  virtual void ShowError(const std::string& text) = 0;
  // A Yes/No question with its own title; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  // The default beep.
  virtual void Beep() = 0;
  // A modeless progress window for one modem job; it closes when the pointer goes.
  virtual std::unique_ptr<ProgressWindow> OpenProgressWindow() = 0;
};

}  // namespace orvant
