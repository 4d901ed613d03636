#pragma once

#include <memory>
#include <optional>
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

// What a configuration file dialog is asked for: open an existing file, or name a file to save
// to, with a description the person may edit while saving.
struct FileDialogRequest {
  bool open = true;               // open mode; false: save mode
  std::string default_extension;  // added in save mode to a name without one ("qmx")
  std::string initial_name;       // a folder and a name or pattern ("/x/Projects/*.qmx"), or ""
  std::string filter;             // "Label|patterns|Label|patterns||"
  std::string description;        // save mode: what the description box starts with
  bool operator==(const FileDialogRequest&) const = default;
};

// The file the person chose, and in save mode the description as they left it.
struct FileChoice {
  std::string path;
  std::string description;
  bool operator==(const FileChoice&) const = default;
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
  // The modal file dialog with its description box. Open mode offers only existing files;
  // save mode asks before replacing one. Nothing when the person cancelled.
  virtual std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) = 0;
};

}  // namespace orvant
