/*
 * Turns an elided label into a control that emits clicked from the mouse or the keyboard, with
 * colours set by SetColours.
 */
#include "gui/clickable_label.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace orvant::gui {

ClickableLabel::ClickableLabel(QWidget* parent) : ElidedLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::SetColours(const QColor& text, const QColor& background) {
  // The focus frame is drawn in the text's own colour, so it shows on any background.
  setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; padding: 2px; "
                               "border: 2px solid %2; }"
                               "QLabel:focus { border: 2px dashed %1; }")
                    .arg(text.name(), background.name()));
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Emits only when the button is released inside the label, so a press dragged off it cancels.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  ElidedLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Accepted so the key does not also reach the parent widget.
      event->accept();
      emit clicked();
      return;
    default:
      ElidedLabel::keyPressEvent(event);
  }
}

}  // namespace orvant::gui
