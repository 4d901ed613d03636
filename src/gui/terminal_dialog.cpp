#include "gui/terminal_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include "app/help.h"
#include "gui/qt_clock.h"
#include "gui/qt_text.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// The caption with its first letter as the button's mnemonic.
QString WithFirstLetterMnemonic(std::string_view caption) {
  return QLatin1Char('&') + ToQt(caption);
}

}  // namespace

namespace {

// Turns what is typed into capitals as it is typed; characters outside Latin-1 cannot go down
// the line and are refused.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (const QChar character : input) {
      if (character.unicode() > 0xFF) {
        return Invalid;
      }
    }
    input = ToQt(ForceUpperCase(FromQt(input)));
    return Acceptable;
  }
};

}  // namespace

TerminalDialog::TerminalDialog(Ui& ui, Clock& clock, LineProvider& lines,
                               TerminalLineBuffer& received, HelpRouter& help, QWidget* parent)
    : KeyboardDialog(parent), session_(ui, clock, lines, received), help_(help) {
  setWindowTitle(ToQt(msg::kTerminalCaption));
  received_lines_ = new QListWidget(this);
  received_lines_->setObjectName(QStringLiteral("receivedLines"));
  received_lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  received_lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  received_lines_->setFont(fixed);

  command_ = new QComboBox(this);
  command_->setObjectName(QStringLiteral("commandEntry"));
  command_->setEditable(true);
  command_->setInsertPolicy(QComboBox::NoInsert);
  command_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  command_->lineEdit()->setValidator(new UpperCaseValidator(command_));
  // What is typed goes out as typed: no completion from the list may turn "AT" into "ATE0".
  // The list still offers its entries to pick.
  command_->setCompleter(nullptr);

  send_ = new QPushButton(this);
  OnSendButtonChanged(std::string(msg::kTerminalSend));
  send_->setObjectName(QStringLiteral("sendButton"));
  send_->setDefault(true);
  auto* close = new QPushButton(WithFirstLetterMnemonic(msg::kTerminalClose), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setAutoDefault(false);
  auto* help_button = new QPushButton(ToQt(msg::kTerminalHelp), this);
  help_button->setObjectName(QStringLiteral("helpButton"));
  help_button->setAutoDefault(false);

  auto* entry_row = new QHBoxLayout;
  entry_row->addWidget(command_);
  entry_row->addWidget(send_);
  auto* button_row = new QHBoxLayout;
  button_row->addStretch(1);
  button_row->addWidget(close);
  button_row->addWidget(help_button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(received_lines_, 1);
  layout->addLayout(entry_row);
  layout->addLayout(button_row);
  FitLongestLine();

  // Typing starts in the command field; the received lines come after the buttons.
  setTabOrder(command_, send_);
  setTabOrder(send_, received_lines_);
  setTabOrder(received_lines_, close);
  setTabOrder(close, help_button);
  command_->setFocus();

  FillCommandList();
  session_.SetListener(this);
  connect(send_, &QPushButton::clicked, this, &TerminalDialog::OnSend);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(help_button, &QPushButton::clicked, this,
          [this] { help_.ShowHelpContext(kTerminalHelpContext); });
  timer_.setInterval(kTerminalTickMs);
  connect(&timer_, &QTimer::timeout, this, &TerminalDialog::OnTick);
}

void TerminalDialog::FitLongestLine() {
  // The widest line the terminal shows is a piece of a long reply: the longest line plus the
  // character that ended it. The dialog opens that wide where the screen has room; on a
  // smaller screen the lines scroll sideways.
  const QString widest(static_cast<int>(kTerminalLongestLine) + 1, QLatin1Char('W'));
  const int scroll_bar = received_lines_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int frame = 2 * received_lines_->frameWidth();
  const int margins = 12;
  const int line_width =
      received_lines_->fontMetrics().horizontalAdvance(widest) + scroll_bar + frame + margins;
  const QMargins around = layout() != nullptr ? layout()->contentsMargins() : QMargins();
  resize(std::max(sizeHint().width(), line_width + around.left() + around.right()), 400);
}

bool TerminalDialog::Open(const ComSettings& com, int32_t model) {
  if (!session_.Open(com, model)) {
    return false;
  }
  timer_.start();
  return true;
}

void TerminalDialog::OnSend() {
  session_.Send(FromQt(command_->currentText()));
  FillCommandList();
  command_->setEditText(QString());
  command_->setFocus();
}

void TerminalDialog::OnTick() {
  // A command's pauses keep the window painted; the line is looked at again once they end.
  if (QtClock::Sleeping()) {
    return;
  }
  session_.Tick();
}

void TerminalDialog::FillCommandList() {
  const QSignalBlocker block(command_);
  const QString typed = command_->currentText();
  command_->clear();
  for (const std::string& entry : session_.CommandEntries()) {
    command_->addItem(ToQt(entry));
  }
  command_->setEditText(typed);
}

void TerminalDialog::OnLineAppended(const std::string& line) {
  received_lines_->addItem(ToQt(line));
  received_lines_->setCurrentRow(received_lines_->count() - 1);
}

void TerminalDialog::OnFirstLineDeleted() {
  delete received_lines_->takeItem(0);
  received_lines_->setCurrentRow(received_lines_->count() - 1);
}

void TerminalDialog::OnSendButtonChanged(const std::string& text) {
  // Every caption of the button begins "Send": Alt+S presses it whatever it sends to.
  send_->setText(WithFirstLetterMnemonic(text));
}

void RunTerminalDialog(WizardSheet& sheet, HelpRouter& help, QWidget* parent) {
  TerminalDialog dialog(sheet.ui(), sheet.clock(), sheet.lines(), sheet.terminal_line, help,
                        parent);
  if (dialog.Open(sheet.com.current, sheet.identity.model)) {
    dialog.exec();
  }
  // The window manager may leave no window active once the dialog is gone: the wizard takes
  // the keyboard back.
  if (parent != nullptr) {
    parent->window()->activateWindow();
  }
}

}  // namespace orvant::gui
