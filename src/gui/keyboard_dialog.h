#pragma once

#include <QDialog>

class QScrollArea;

namespace orvant::gui {

// A dialog driven from the keyboard as people expect: Enter on a focused push or tool button
// presses that button, as Space does; the default button takes Enter from the other controls.
// It opens no larger than the screen it is on (a high scale factor on a small screen) and wholly
// on it; a dialog whose content may not fit puts that content in a ScrollingContent area, so
// that its buttons stay in view.
class KeyboardDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// A scroll area for a dialog's content that asks for the content's whole size and scrolls
// only when the dialog is made smaller than that.
QScrollArea* ScrollingContent(QWidget* content, QWidget* parent);

}  // namespace orvant::gui
