#pragma once

#include <QDialog>

namespace orvant::gui {

// A dialog driven from the keyboard as people expect: Enter on a focused push or tool button
// presses that button, as Space does; the default button takes Enter from the other controls.
class KeyboardDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvant::gui
