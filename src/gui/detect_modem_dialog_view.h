#pragma once

#include "gui/keyboard_dialog.h"

class QLabel;
class QPushButton;

namespace orvant {
class WizardSheet;
class DetectModemDialog;
}  // namespace orvant

namespace orvant::gui {

// The "Detect Modem" window: the introduction and power-cycle note with "Detect Modem" and
// "Cancel", or, after a modem with the leased-line / advanced 56K chip was found, the choice text
// and block-mode note with the two model buttons. What shows and what a click does is the dialog
// model's business; the window draws it and closes when the model asks.
class DetectModemDialogView : public KeyboardDialog {
  Q_OBJECT

 public:
  explicit DetectModemDialogView(DetectModemDialog& model, QWidget* parent = nullptr);
  // Copies the model's controls onto the widgets.
  void Refresh();
  // Escape and the close box: the model decides whether the window may go.
  void reject() override;

 private:
  // Forwards a click to the model, redraws, and closes the window when the model is done.
  void Forward(void (DetectModemDialog::*operation)());

  DetectModemDialog& model_;
  QLabel* intro_ = nullptr;
  QLabel* power_note_ = nullptr;
  QLabel* choice_text_ = nullptr;
  QLabel* block_mode_note_ = nullptr;
  QPushButton* detect_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* leased_line_ = nullptr;
  QPushButton* advanced_ = nullptr;
};

// Runs the dialog modally over `parent`; once its window has closed, however that happened, the
// closing rule of the dialog model runs (the "No Modem was detected." messages).
void RunDetectModemDialog(WizardSheet& sheet, QWidget* parent = nullptr);

}  // namespace orvant::gui
