/*
 * Builds the modem-detection window on a DetectModemDialog model and keeps it a mirror of that
 * model. Every button click goes through Forward, which runs the model's handler, copies the
 * model's control flags onto the widgets with Refresh, and accepts the window once the model
 * reports CloseRequested. Escape and the close box go through reject, which asks the model first
 * and closes only when it agrees. RunDetectModemDialog owns model and view for the modal run and
 * calls the model's Close after exec returns, however the window ended.
 */
#include "gui/detect_modem_dialog_view.h"
#include "gui/control_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <string_view>

#include "gui/keyboard_access.h"
#include "gui/qt_text.h"
#include "res/messages.h"
#include "wizard/detect_modem_dialog.h"

namespace orvant::gui {

namespace {

// Notes wrap, so a long message makes the window taller rather than wider than its 420-pixel
// minimum.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  return label;
}

// A note: its heading on the first line, the text on the second.
QString Note(std::string_view heading, std::string_view text) {
  return ToQt(heading) + QLatin1Char('\n') + ToQt(text);
}

// Visibility and enabled state are both written each time, so a Refresh fully overwrites whatever
// the previous one set.
void Show(QWidget* widget, bool visible, bool enabled = true) {
  widget->setVisible(visible);
  widget->setEnabled(enabled);
}

}  // namespace

DetectModemDialogView::DetectModemDialogView(DetectModemDialog& model, QWidget* parent)
    : KeyboardDialog(parent), model_(model) {
  setWindowTitle(ToQt(msg::kDetectCaption));
  setObjectName(QStringLiteral("detectModemDialog"));
  intro_ = NamedLabel("introText", ToQt(msg::kDetectIntro), this);
  power_note_ = NamedLabel(
      "powerCycleNote", Note(msg::kDetectPowerCycleNoteHeading, msg::kDetectPowerCycleNote), this);
  choice_text_ = NamedLabel("choiceText", ToQt(msg::kDetectChooseModel), this);
  block_mode_note_ = NamedLabel(
      "blockModeNote", Note(msg::kDetectBlockModeNoteHeading, msg::kDetectBlockModeNote), this);
  detect_ = NamedButton(msg::kDetectButton, "detectButton", this);
  // Detect is made the default button, so Enter starts detection on the first screen.
  detect_->setDefault(true);
  cancel_ = NamedButton(msg::kDetectCancel, "cancelButton", this);
  leased_line_ = NamedButton(msg::kDetectLeasedLineButton, "leasedLineButton", this);
  advanced_ = NamedButton(msg::kDetectAdvancedButton, "advancedButton", this);

  auto* layout = new QVBoxLayout(this);
  for (QLabel* label : {intro_, power_note_, choice_text_, block_mode_note_}) {
    layout->addWidget(label);
  }
  // The stretch keeps the button row at the bottom whichever labels are hidden.
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {detect_, cancel_, leased_line_, advanced_}) {
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  setMinimumWidth(420);
  PrepareKeyboardAccess(this, QString());

  // Each button hands the matching model handler to Forward; the view itself decides nothing about
  // what a click means.
  connect(detect_, &QPushButton::clicked, this,
          [this] { Forward(&DetectModemDialog::OnDetectClicked); });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { Forward(&DetectModemDialog::OnCancelClicked); });
  connect(leased_line_, &QPushButton::clicked, this,
          [this] { Forward(&DetectModemDialog::OnLeasedLineClicked); });
  connect(advanced_, &QPushButton::clicked, this,
          [this] { Forward(&DetectModemDialog::OnAdvancedClicked); });
  // Refreshed before exec, so the window first appears with only the controls the model offers.
  Refresh();
}

void DetectModemDialogView::Refresh() {
  const DetectModemDialogControls& controls = model_.Controls();
  Show(intro_, controls.intro_visible);
  Show(power_note_, controls.power_note_visible);
  Show(choice_text_, controls.choice_text_visible);
  Show(block_mode_note_, controls.block_mode_note_visible);
  // Buttons take both flags from the model; labels only take visibility and stay enabled.
  Show(detect_, controls.detect_visible, controls.detect_enabled);
  Show(cancel_, controls.cancel_visible, controls.cancel_enabled);
  Show(leased_line_, controls.leased_line_visible, controls.leased_line_enabled);
  Show(advanced_, controls.advanced_visible, controls.advanced_enabled);
  // The buttons that had the focus may have gone: it passes to the first button offered, so
  // the keyboard can answer the model choice at once.
  QWidget* focus = focusWidget();
  // Example: after a chip was found, detect and cancel are hidden, so the loop skips them and the
  // focus lands on leased_line_, the first button offered in this order.
  if (focus == nullptr || !focus->isVisible() || !focus->isEnabled()) {
    for (QPushButton* button : {detect_, cancel_, leased_line_, advanced_}) {
      if (button->isVisible() && button->isEnabled()) {
        button->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
}

// The model call comes first so that Refresh draws its new state; the close check comes last so
// the widgets are current if the window stays.
void DetectModemDialogView::Forward(void (DetectModemDialog::*operation)()) {
  (model_.*operation)();
  Refresh();
  if (model_.CloseRequested()) {
    // accept leaves by the Accepted path and does not pass through reject, so OnCloseAsked is not
    // called here.
    accept();
  }
}

void DetectModemDialogView::reject() {
  // If the model leaves CloseRequested false, Escape and the close box do nothing and the window
  // stays open.
  model_.OnCloseAsked();
  if (model_.CloseRequested()) {
    QDialog::reject();
  }
}

void RunDetectModemDialog(WizardSheet& sheet, QWidget* parent) {
  // The model is declared before the view, so it outlives the view, which keeps only a reference
  // to it.
  DetectModemDialog model(sheet);
  DetectModemDialogView view(model, parent);
  view.exec();
  // The window manager may leave no window active once the dialog is gone: the wizard takes
  // the keyboard back.
  if (parent != nullptr) {
    parent->window()->activateWindow();
  }
  // Runs after exec whether the window was accepted or rejected.
  model.Close();
}

}  // namespace orvant::gui
