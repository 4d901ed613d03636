#include "wizard/detect_modem_dialog.h"

#include <string>

#include "app/ui.h"
#include "model/modem_model.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

void DetectModemDialog::OnDetectClicked() {
  if (close_requested_ || !controls_.detect_enabled) {
    return;
  }
  sheet_.com_page.DetectModem();
  const ModemIdentity& identity = sheet_.identity;
  if (identity.detected == 0 || identity.model != NoModel) {
    close_requested_ = true;
    return;
  }
  ShowChoice();
}

void DetectModemDialog::OnLeasedLineClicked() {
  if (controls_.leased_line_enabled) {
    ChooseModel(LeasedLine);
  }
}

void DetectModemDialog::OnAdvancedClicked() {
  if (controls_.advanced_enabled) {
    ChooseModel(Advanced56K);
  }
}

void DetectModemDialog::OnCancelClicked() {
  if (controls_.cancel_enabled) {
    close_requested_ = true;
  }
}

void DetectModemDialog::OnCloseAsked() {
  if (state_ == State::Choice) {
    sheet_.ui().Beep();
    return;
  }
  close_requested_ = true;
}

void DetectModemDialog::Close() {
  if (closed_) {
    return;
  }
  closed_ = true;
  close_requested_ = true;
  if (sheet_.identity.model != NoModel) {
    return;
  }
  // A model named on the open page (any entry but the auto-detect one) lets the person go on
  // editing; writing still waits for a detection.
  const ModemModel chosen = ModelFromName(sheet_.open_page.ModemTypeText());
  if (chosen != NoModel) {
    sheet_.ui().ShowMessage(std::string(msg::kNoModemDetectedMayContinue));
    sheet_.identity.model = chosen;
  } else {
    sheet_.ui().ShowMessage(std::string(msg::kNoModemDetectedSelectModem));
  }
}

// The modem carries the chip of the leased-line and the advanced 56K modem: only the person
// can tell which one it is.
void DetectModemDialog::ShowChoice() {
  state_ = State::Choice;
  controls_.intro_visible = false;
  controls_.power_note_visible = false;
  controls_.choice_text_visible = true;
  controls_.block_mode_note_visible = true;
  controls_.detect_visible = false;
  controls_.detect_enabled = false;
  controls_.cancel_visible = false;
  controls_.cancel_enabled = false;
  controls_.leased_line_visible = true;
  controls_.leased_line_enabled = true;
  controls_.advanced_visible = true;
  controls_.advanced_enabled = true;
}

void DetectModemDialog::ChooseModel(int model) {
  sheet_.identity.model = model;
  close_requested_ = true;
}

}  // namespace orvant
