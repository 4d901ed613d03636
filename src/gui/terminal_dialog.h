#pragma once

#include <QTimer>
#include "gui/keyboard_dialog.h"

#include "link/terminal.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace orvant {
class WizardSheet;
class HelpRouter;
}  // namespace orvant

namespace orvant::gui {

// The "Terminal" window: the lines the modem sent, a command field (upper case only) whose list
// holds the predefined commands and the history, "Send", "Close" and "&Help". What is sent and
// how the replies become lines is the terminal session's business; the window shows it and
// looks at the line every 50 ms, except while a command's pauses run.
class TerminalDialog : public KeyboardDialog, private TerminalListener {
  Q_OBJECT

 public:
  TerminalDialog(Ui& ui, Clock& clock, LineProvider& lines, TerminalLineBuffer& received,
                 HelpRouter& help, QWidget* parent = nullptr);

  // Opens the port and starts listening; false when the window must not show (the person has
  // been told why).
  bool Open(const ComSettings& com, int32_t model);
  TerminalSession& session() { return session_; }

 private:
  void OnSend();
  void OnTick();
  void FillCommandList();
  // Makes the received lines wide enough for the longest line without scrolling.
  void FitLongestLine();
  void OnLineAppended(const std::string& line) override;
  void OnFirstLineDeleted() override;
  void OnSendButtonChanged(const std::string& text) override;

  TerminalSession session_;
  HelpRouter& help_;
  QListWidget* received_lines_ = nullptr;
  QComboBox* command_ = nullptr;
  QPushButton* send_ = nullptr;
  QTimer timer_;
};

// Runs the terminal modally with the sheet's COM settings and model; the window does not show
// when the port cannot be opened.
void RunTerminalDialog(WizardSheet& sheet, HelpRouter& help, QWidget* parent = nullptr);

}  // namespace orvant::gui
