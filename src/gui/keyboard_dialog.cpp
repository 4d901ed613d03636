#include "gui/keyboard_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace orvant::gui {

namespace {

// The button that has the focus, when Enter should press it (check boxes and option buttons
// leave Enter to the default button).
QAbstractButton* FocusedButton(const QWidget* window) {
  QWidget* focus = window->focusWidget();
  if (qobject_cast<QPushButton*>(focus) == nullptr &&
      qobject_cast<QToolButton*>(focus) == nullptr) {
    return nullptr;
  }
  auto* button = static_cast<QAbstractButton*>(focus);
  return button->isVisible() && button->isEnabled() ? button : nullptr;
}

}  // namespace

void KeyboardDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (QAbstractButton* button = FocusedButton(this)) {
      button->click();
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace orvant::gui
