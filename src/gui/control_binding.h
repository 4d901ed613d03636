#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>
#include <string>

#include "gui/qt_text.h"

namespace orvant::gui {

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
