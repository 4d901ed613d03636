/*
 * Implements the command-line Ui: every message, error, question and progress line goes to the
 * error stream, with control bytes made visible by VisibleText, so standard output keeps only
 * results. ForStreams decides once whether questions may be asked and progress drawn. It checks
 * that the streams are the process's own std::cin and std::cerr and that those descriptors are
 * terminals. OpenProgressWindow then hands out either a window that redraws one line or one that
 * ignores every call.
 */
#include "cli/console_ui.h"

#include <unistd.h>

#include <iostream>
#include <istream>
#include <ostream>

#include "cli/verb.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

// The job's progress on one line of a terminal, redrawn in place.
class ConsoleProgress : public ProgressWindow {
 public:
  explicit ConsoleProgress(std::ostream& err) : err_(err) {}
  // Erases the progress line when the window goes away, so later messages start on an empty line.
  ~ConsoleProgress() override { err_ << "\r\033[K" << std::flush; }

  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    Draw();
  }
  void SetStatus(const std::string& status) override {
    status_ = status;
    Draw();
  }
  void SetProgress(int lower, int upper, int position) override {
    // Computed in 64 bits so that multiplying by 100 cannot overflow int; lower 0, upper 200,
    // position 50 gives 25. An empty or reversed range shows 0%.
    percent_ = upper > lower ? static_cast<int>(100LL * (position - lower) / (upper - lower)) : 0;
    Draw();
  }

 private:
  void Draw() {
    // Carriage return and the erase-line sequence make each call replace the previous drawing
    // instead of appending to it.
    err_ << "\r\033[K" << VisibleText(caption_ + ": " + status_) << " " << percent_ << "%"
         << std::flush;
  }

  std::ostream& err_;
  std::string caption_;
  std::string status_;
  int percent_ = 0;
};

class NoProgress : public ProgressWindow {
 public:
  void SetCaption(const std::string&) override {}
  void SetStatus(const std::string&) override {}
  void SetProgress(int, int, int) override {}
};

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

}  // namespace

ConsoleUi ConsoleUi::ForStreams(CliStreams& io) {
  const bool ask = &io.in == &std::cin && IsTerminal(STDIN_FILENO);
  const bool progress = &io.err == &std::cerr && IsTerminal(STDERR_FILENO);
  return ConsoleUi(io.in, io.err, ask, progress);
}

// Messages may name a device, a file or a modem's reply: control bytes in them are shown, not
// sent to the terminal.
void ConsoleUi::ShowMessage(const std::string& text) {
  err_ << VisibleText(text) << "\n" << std::flush;
}

void ConsoleUi::ShowError(const std::string& text) {
  err_ << VisibleText(text) << "\n" << std::flush;
}

bool ConsoleUi::AskYesNo(const std::string& title, const std::string& text) {
  err_ << VisibleText(title) << "\n" << VisibleText(text) << " [y/n] ";
  // Without a person to ask, the prompt is still printed and answered No, so the error stream
  // shows what was asked and what was assumed.
  if (!ask_person_) {
    err_ << "n (no terminal to ask on)\n" << std::flush;
    return false;
  }
  err_ << std::flush;
  std::string answer;
  while (std::getline(in_, answer)) {
    if (answer == "y" || answer == "Y" || answer == "yes") {
      return true;
    }
    if (answer == "n" || answer == "N" || answer == "no") {
      return false;
    }
    // Any other answer asks again; end of input leaves the loop and counts as No.
    err_ << "Please answer y or n: " << std::flush;
  }
  err_ << "\n" << std::flush;
  return false;
}

void ConsoleUi::Beep() {
  err_ << '\a' << std::flush;
}

std::unique_ptr<ProgressWindow> ConsoleUi::OpenProgressWindow() {
  if (show_progress_) {
    return std::make_unique<ConsoleProgress>(err_);
  }
  return std::make_unique<NoProgress>();
}

std::optional<FileChoice> ConsoleUi::ChooseFile(const FileDialogRequest&) {
  return std::nullopt;
}

}  // namespace orvant::cli
