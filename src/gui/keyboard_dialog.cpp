#include "gui/keyboard_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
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

// Asks for the whole content and the room of a scroll bar beside it.
class WholeContentArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QWidget* content = widget();
    if (content == nullptr) {
      return QScrollArea::sizeHint();
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return content->sizeHint() + QSize(bar + 2 * frameWidth(), 2 * frameWidth());
  }
};

const QString kScrollingContentName = QStringLiteral("scrollingContent");

// What the desktop takes for a window's title bar and borders.
const QSize kWindowFrame(16, 48);

}  // namespace

QScrollArea* ScrollingContent(QWidget* content, QWidget* parent) {
  auto* area = new WholeContentArea(parent);
  area->setObjectName(kScrollingContentName);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidget(content);
  return area;
}

void KeyboardDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) {
    return;
  }
  const QRect room = shown_on->availableGeometry();
  const QSize most = room.size() - kWindowFrame;
  // As large as its content asks (a desktop otherwise stops at two thirds of the screen, and
  // the content would scroll with room to spare), never larger than the screen.
  // A scrolling content gets the room it lacks, as far as the screen allows.
  QSize lacking(0, 0);
  for (const QScrollArea* area : findChildren<QScrollArea*>(kScrollingContentName)) {
    if (area->widget() != nullptr) {
      lacking = lacking.expandedTo(area->widget()->sizeHint() - area->viewport()->size());
    }
  }
  const QSize wanted = (size() + lacking).expandedTo(sizeHint().boundedTo(most)).boundedTo(most);
  if (wanted != size()) {
    resize(wanted);
  }
  // Wholly on the screen, title bar included.
  const int x = std::clamp(pos().x(), room.left(), std::max(room.left(), room.right() - width()));
  const int y = std::clamp(pos().y(), room.top(),
                           std::max(room.top(), room.bottom() - height() - kWindowFrame.height()));
  if (x != pos().x() || y != pos().y()) {
    move(x, y);
  }
}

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
