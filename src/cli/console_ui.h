#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/ui.h"

namespace orvant::cli {

struct CliStreams;

// The command-line tool's side of what the core asks of the person: messages and errors go to
// standard error, so that standard output carries only the verb's results. A question is asked
// on the terminal when standard input is one and answered No otherwise (a script never hangs on
// a question). The progress of a modem job is drawn on one line of standard error, only when
// that is a terminal.
class ConsoleUi : public Ui {
 public:
  ConsoleUi(std::istream& in, std::ostream& err, bool ask_person, bool show_progress)
      : in_(in), err_(err), ask_person_(ask_person), show_progress_(show_progress) {}
  // Asks and draws progress only on the real standard input and error, and only when they are
  // terminals.
  static ConsoleUi ForStreams(CliStreams& io);

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override;
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  // The verbs name their files on the command line: no file dialog, as if cancelled.
  std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override;

 private:
  std::istream& in_;
  std::ostream& err_;
  bool ask_person_;
  bool show_progress_;
};

}  // namespace orvant::cli
