/*
 * Builds the self-dial page and keeps its widgets in step with sheet_.self_dial_page. Refresh
 * shows the page's Controls together with each field's enabled state and typing limit, and Shown()
 * reads every widget back over a copy of those Controls. Check boxes, phone numbers, dial order
 * and acknowledgement text are committed as they change and then call FocusNamedField. Numeric
 * fields are committed only when left, through TakeWhenLeft. The ID message is checked against its
 * limit before being committed. Each commit refreshes, so the widgets show what the page kept.
 */
#include "gui/self_dial_page_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/control_binding.h"
#include "gui/list_binding.h"
#include "pages/self_dial_page.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

// The ID message keeps its line breaks as CR LF, the edit as line feeds.
QString MessageLinesToQt(const std::string& text) {
  QString shown = ToQt(text);
  // For example "A\r\nB" becomes "A\nB".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::string MessageLinesFromQt(QString text) {
  // Collapsing CR LF first keeps existing pairs from becoming CR CR LF: "A\r\nB\nC" becomes
  // "A\nB\nC" and then "A\r\nB\r\nC".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQt(text);
}

void ShowMessageLines(QPlainTextEdit* edit, const std::string& text, bool enabled) {
  // Without the blocker setPlainText would emit textChanged and re-enter TakeIdMessage.
  const QSignalBlocker block(edit);
  const QString shown = MessageLinesToQt(text);
  // The text is replaced only when it differs, so typing in step with the page keeps the cursor; a
  // kept position past the new end is clamped to it, for example 10 becomes 6 for a six-character
  // text.
  if (edit->toPlainText() != shown) {
    const int position = edit->textCursor().position();
    edit->setPlainText(shown);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(shown.size())));
    edit->setTextCursor(cursor);
  }
  edit->setEnabled(enabled);
}

// Typing stops at the field's limit; a longer text already there (from a file) stays whole,
// and the page reports it when it takes the field.
void LimitTyping(QLineEdit* edit, int limit) {
  // setMaxLength cuts a longer text, so the limit is raised to the current length: with limit 20 a
  // 25-character text gets 25, a 10-character one gets 20.
  edit->setMaxLength(std::max(limit, static_cast<int>(edit->text().size())));
}

// The multi-line ID message takes no more characters than its limit (line breaks count as the
// CR LF the modem gets); as with LimitTyping, a longer text already there stays whole but does
// not grow.
bool WithinMessageLimit(const QPlainTextEdit* edit, const std::string& stored, int limit) {
  // Counts the Windows-1252 bytes with CR LF line breaks: with limit 10, "ABCD\nEFGH" is 4 + 2 + 4
  // = 10 and passes, one more character does not, unless the stored text is already longer; a
  // negative limit counts as 0.
  const std::size_t typed = MessageLinesFromQt(edit->toPlainText()).size();
  return typed <= std::max(static_cast<std::size_t>(std::max(limit, 0)), stored.size());
}

// A field with its unit after it ("Sec", "Min").
QLayout* WithUnit(QLineEdit* edit, std::string_view unit, QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(edit);
  row->addWidget(new QLabel(ToQt(unit), parent));
  return row;
}

}  // namespace

SelfDialPageView::SelfDialPageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::SelfDial, parent) {
  AddHeaderBand();
  enable_ = NamedCheckBox(msg::kSelfDialEnable, "enableSelfDial", this);
  block_com_port_ = NamedCheckBox(msg::kBlockComPortTillConnected, "blockComPort", this);
  continuous_ = NamedCheckBox(msg::kSelfDialContinuousConnection, "continuousConnection", this);
  transmit_id_ = NamedCheckBox(msg::kSelfDialTransmitId, "transmitId", this);
  first_phone_ = NamedEdit("firstPhone", this);
  second_phone_ = NamedEdit("secondPhone", this);
  dial_order_ = new QComboBox(this);
  dial_order_->setObjectName(QStringLiteral("dialOrder"));
  id_message_ = new QPlainTextEdit(this);
  id_message_->setObjectName(QStringLiteral("idMessage"));
  // Tab moves to the next field instead of typing a tab into the message.
  id_message_->setTabChangesFocus(true);
  id_message_->setFixedHeight(48);
  send_id_delay_ = NamedEdit("sendIdDelay", this);
  ack_ = new QComboBox(this);
  ack_->setObjectName(QStringLiteral("ackMessage"));
  ack_->setEditable(true);
  // Typed text is not added to the list; Refresh rebuilds the entries only when their number
  // changes.
  ack_->setInsertPolicy(QComboBox::NoInsert);
  resend_id_count_ = NamedEdit("resendIdCount", this);
  resend_id_delay_ = NamedEdit("resendIdDelay", this);
  retry_count_ = NamedEdit("retryCount", this);
  retry_delay_ = NamedEdit("retryDelay", this);
  restore_ = NamedButton(msg::kRestoreSelfDialDefaults, "restoreButton", this);
  read_back_ = NamedButton(msg::kSelfDialReadBack, "readBackButton", this);
  BuildLayout();
  Connect();
}

void SelfDialPageView::BuildLayout() {
  auto* dialing = new QGridLayout;
  // Labels go in column 0 and fields in column 1; check boxes span both.
  dialing->addWidget(enable_, 0, 0, 1, 2);
  dialing->addWidget(new QLabel(ToQt(msg::kSelfDialFirstPhoneLabel), this), 1, 0);
  dialing->addWidget(first_phone_, 1, 1);
  dialing->addWidget(new QLabel(ToQt(msg::kSelfDialSecondPhoneLabel), this), 2, 0);
  dialing->addWidget(second_phone_, 2, 1);
  dialing->addWidget(dial_order_, 3, 1);
  dialing->addWidget(new QLabel(ToQt(msg::kSelfDialRetryCountLabel), this), 4, 0);
  dialing->addWidget(retry_count_, 4, 1);
  dialing->addWidget(new QLabel(ToQt(msg::kSelfDialRetryDelayLabel), this), 5, 0);
  dialing->addLayout(WithUnit(retry_delay_, msg::kSelfDialMinutesUnit, this), 5, 1);
  dialing->addWidget(block_com_port_, 6, 0, 1, 2);
  dialing->addWidget(continuous_, 7, 0, 1, 2);

  auto* id = new QGridLayout;
  id->addWidget(transmit_id_, 0, 0, 1, 2);
  id->addWidget(new QLabel(ToQt(msg::kSelfDialIdMessageLabel), this), 1, 0);
  id->addWidget(id_message_, 1, 1);
  id->addWidget(new QLabel(ToQt(msg::kSelfDialSendIdDelayLabel), this), 2, 0);
  id->addLayout(WithUnit(send_id_delay_, msg::kSelfDialSecondsUnit, this), 2, 1);
  id->addWidget(new QLabel(ToQt(msg::kSelfDialAckMessageLabel), this), 3, 0);
  id->addWidget(ack_, 3, 1);
  id->addWidget(new QLabel(ToQt(msg::kSelfDialResendIdCountLabel), this), 4, 0);
  id->addWidget(resend_id_count_, 4, 1);
  id->addWidget(new QLabel(ToQt(msg::kSelfDialResendIdDelayLabel), this), 5, 0);
  id->addLayout(WithUnit(resend_id_delay_, msg::kSelfDialSecondsUnit, this), 5, 1);

  auto* halves = new QHBoxLayout;
  halves->addLayout(dialing);
  halves->addLayout(id);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(restore_);
  buttons->addWidget(read_back_);
  buttons->addStretch(1);
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addLayout(halves);
  page->addLayout(buttons);
  page->addStretch(1);
}

void SelfDialPageView::Connect() {
  for (QCheckBox* box : {enable_, block_com_port_, continuous_, transmit_id_}) {
    connect(box, &QCheckBox::clicked, this, [this] { CommitChange(); });
  }
  // Texts are taken as they change, numbers when the person leaves the field.
  for (QLineEdit* edit : {first_phone_, second_phone_}) {
    // textEdited comes only from typing, not from setText, so Refresh does not re-commit the text.
    connect(edit, &QLineEdit::textEdited, this, [this] { CommitChange(); });
  }
  // textChanged also fires on programmatic changes, which ShowMessageLines blocks.
  connect(id_message_, &QPlainTextEdit::textChanged, this, [this] { TakeIdMessage(); });
  connect(ack_->lineEdit(), &QLineEdit::textEdited, this, [this] { CommitChange(); });
  // activated comes only from a pick by the person and carries the entry's index.
  connect(ack_, &QComboBox::activated, this, [this](int entry) { PickAcknowledgement(entry); });
  connect(dial_order_, &QComboBox::currentIndexChanged, this, [this] { CommitChange(); });
  for (QLineEdit* edit :
       {send_id_delay_, resend_id_count_, resend_id_delay_, retry_count_, retry_delay_}) {
    // The lambda passes on whether the page took the value.
    TakeWhenLeft(edit, [this] { return CommitShownSettings(); });
  }
  connect(restore_, &QPushButton::clicked, this, [this] {
    sheet_.self_dial_page.OnRestoreSelfDialDefaults();
    Refresh();
  });
  connect(read_back_, &QPushButton::clicked, this, [this] {
    sheet_.self_dial_page.ReadBackSelfDialParameters();
    Refresh();
  });
}

void SelfDialPageView::Refresh() {
  PageView::Refresh();
  const SelfDialPageControls& controls = sheet_.self_dial_page.Controls();
  const SelfDialEnabled& on = controls.enabled;
  ShowCheck(enable_, controls.self_dial_enabled);
  ShowCheck(block_com_port_, controls.block_com_port);
  ShowCheck(continuous_, controls.continuous_connection, on.continuous_connection);
  ShowCheck(transmit_id_, controls.transmit_id, on.transmit_id);
  ShowLine(first_phone_, controls.first_phone_number, on.first_phone_number);
  ShowLine(second_phone_, controls.second_phone_number, on.second_phone_number);
  LimitTyping(first_phone_, controls.limits.phone_max_length);
  LimitTyping(second_phone_, controls.limits.phone_max_length);
  ShowList(dial_order_, controls.dial_order);
  dial_order_->setEnabled(on.dial_order);
  // The message has no widget limit; TakeIdMessage enforces it.
  ShowMessageLines(id_message_, controls.id_message, on.id_message);
  ShowLine(send_id_delay_, controls.send_id_delay, on.send_id_delay);
  {
    // Both the box and its line edit are silenced while the list is rebuilt and the text set, so
    // no change reaches the page mid-refresh.
    const QSignalBlocker block(ack_);
    const QSignalBlocker block_edit(ack_->lineEdit());
    // Clearing an editable box also empties its text, which ShowLine then sets again.
    if (ack_->count() != static_cast<int>(controls.ack_entries.size())) {
      ack_->clear();
      for (const std::string& entry : controls.ack_entries) {
        ack_->addItem(ToQt(entry));
      }
    }
    ShowLine(ack_->lineEdit(), controls.ack_message, on.ack_message);
    LimitTyping(ack_->lineEdit(), controls.limits.message_max_length);
    // Disables the whole box, list included, not just its edit.
    ack_->setEnabled(on.ack_message);
  }
  ShowLine(resend_id_count_, controls.resend_id_count, on.resend_id_count);
  ShowLine(resend_id_delay_, controls.resend_id_delay, on.resend_id_delay);
  ShowLine(retry_count_, controls.retry_count, on.retry_count);
  ShowLine(retry_delay_, controls.retry_delay, on.retry_delay);
  read_back_->setEnabled(controls.read_back_enabled);
}

SelfDialPageControls SelfDialPageView::Shown() const {
  // Starting from the page's Controls keeps the entries, limits, enabled flags and read-back state
  // as the page has them; disabled fields are still read back.
  SelfDialPageControls shown = sheet_.self_dial_page.Controls();
  shown.self_dial_enabled = enable_->isChecked();
  shown.block_com_port = block_com_port_->isChecked();
  shown.continuous_connection = continuous_->isChecked();
  shown.transmit_id = transmit_id_->isChecked();
  shown.first_phone_number = FromQt(first_phone_->text());
  shown.second_phone_number = FromQt(second_phone_->text());
  shown.dial_order.selected = dial_order_->currentIndex();
  shown.id_message = MessageLinesFromQt(id_message_->toPlainText());
  shown.send_id_delay = FromQt(send_id_delay_->text());
  // For the editable box this is the text in its edit.
  shown.ack_message = FromQt(ack_->currentText());
  shown.resend_id_count = FromQt(resend_id_count_->text());
  shown.resend_id_delay = FromQt(resend_id_delay_->text());
  shown.retry_count = FromQt(retry_count_->text());
  shown.retry_delay = FromQt(retry_delay_->text());
  return shown;
}

bool SelfDialPageView::CommitShownSettings() {
  // Returns whether the page took the settings, after showing what it kept.
  const bool taken = sheet_.self_dial_page.OnSelfDialSettingChanged(Shown());
  Refresh();
  return taken;
}

void SelfDialPageView::CommitChange() {
  CommitShownSettings();
  FocusNamedField();
}

void SelfDialPageView::TakeIdMessage() {
  const SelfDialPageControls& controls = sheet_.self_dial_page.Controls();
  // Within the limit the message is committed like any other change.
  if (WithinMessageLimit(id_message_, controls.id_message, controls.limits.message_max_length)) {
    CommitChange();
    return;
  }
  // Typing past the limit: the edit goes back to the text it had, the cursor where it was.
  const QString kept = MessageLinesToQt(controls.id_message);
  // grown is how many characters the edit gained: with 10 kept, 12 shown and the cursor at 7, the
  // cursor goes back to 5, where the typing began.
  const int grown = static_cast<int>(id_message_->toPlainText().size() - kept.size());
  const int position = std::max(0, id_message_->textCursor().position() - grown);
  ShowMessageLines(id_message_, controls.id_message, controls.enabled.id_message);
  QTextCursor cursor = id_message_->textCursor();
  // Clamped to the restored text's length in case the cursor sat beyond it.
  cursor.setPosition(std::min(position, static_cast<int>(kept.size())));
  id_message_->setTextCursor(cursor);
}

void SelfDialPageView::PickAcknowledgement(int entry) {
  // The page gets the whole shown state along with the picked entry's index.
  sheet_.self_dial_page.OnAckSelected(Shown(), entry);
  Refresh();
  FocusNamedField();
}

// Maps a settings field to its widget on this page and gives nullptr for every other field;
// enable_, transmit_id_ and dial_order_ have no field here.
QWidget* SelfDialPageView::ControlOf(SettingsField field) const {
  switch (field) {
    case SettingsField::FirstPhoneNumber:
      return first_phone_;
    case SettingsField::SecondPhoneNumber:
      return second_phone_;
    case SettingsField::ContinuousConnection:
      return continuous_;
    case SettingsField::SelfDialBlockComPort:
      return block_com_port_;
    case SettingsField::IdMessage:
      return id_message_;
    case SettingsField::SendIdDelay:
      return send_id_delay_;
    case SettingsField::AckMessage:
      return ack_;
    case SettingsField::ResendIdCount:
      return resend_id_count_;
    case SettingsField::ResendIdDelay:
      return resend_id_delay_;
    case SettingsField::RetryCount:
      return retry_count_;
    case SettingsField::RetryDelay:
      return retry_delay_;
    default:
      return nullptr;
  }
}

}  // namespace orvant::gui
