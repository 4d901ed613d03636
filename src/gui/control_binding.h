#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <string_view>

#include "gui/qt_text.h"

namespace orvant::gui {

// A check box with the given text, found by tests and the skin under its object name.
inline QCheckBox* NamedCheckBox(std::string_view text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(ToQt(text), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// A page button with the given text and object name; it never takes Enter from the wizard's
// own default button.
inline QPushButton* NamedButton(std::string_view text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(ToQt(text), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// Copies a page model's check state and enabled flag onto a check box or checkable button
// without echoing the change back as an edit.
inline void ShowCheck(QAbstractButton* button, bool checked, bool enabled = true) {
  const QSignalBlocker block(button);
  button->setChecked(checked);
  button->setEnabled(enabled);
}

// Copies a page model's text onto an edit. The text is replaced only when it differs, and the
// cursor stays where the person was typing (the model may have changed the case or dropped a
// line break of what was typed).
inline void ShowLine(QLineEdit* edit, const std::string& text, bool enabled = true) {
  const QSignalBlocker block(edit);
  const QString shown = ToQt(text);
  if (edit->text() != shown) {
    const int cursor = edit->cursorPosition();
    edit->setText(shown);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
  }
  edit->setEnabled(enabled);
}

}  // namespace orvant::gui
