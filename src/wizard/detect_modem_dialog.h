#pragma once

namespace orvant {

class WizardSheet;

// What the "Detect Modem" dialog shows: which of its four texts are visible and which of its
// four buttons are visible and enabled.
struct DetectModemDialogControls {
  bool intro_visible = true;         // "The wizard will now attempt to auto-detect your modem..."
  bool power_note_visible = true;    // "NOTE: " / "You must cycle power on a Leased Line ..."
  bool choice_text_visible = false;  // "The wizard has detected your modem as either ..."
  bool block_mode_note_visible = false;  // "NOTE:" / "The Block COM port mode has been ..."
  bool detect_visible = true;
  bool detect_enabled = true;
  bool cancel_visible = true;
  bool cancel_enabled = true;
  bool leased_line_visible = false;
  bool leased_line_enabled = false;
  bool advanced_visible = false;
  bool advanced_enabled = false;
  bool operator==(const DetectModemDialogControls&) const = default;
};

// The modal "Detect Modem" dialog. It starts Ready ("Detect Modem" and "Cancel"); a run that
// finds the chip shared by the leased-line and advanced 56K modems switches it to Choice, where
// only the two model buttons are offered; every other outcome closes it. The front end draws
// Controls(), forwards the clicks, closes its window once CloseRequested() and then calls
// Close(), which also covers a window closed any other way.
class DetectModemDialog {
 public:
  enum class State { Ready, Choice };

  explicit DetectModemDialog(WizardSheet& sheet) : sheet_(sheet) {}
  DetectModemDialog(const DetectModemDialog&) = delete;
  DetectModemDialog& operator=(const DetectModemDialog&) = delete;

  State state() const { return state_; }
  const DetectModemDialogControls& Controls() const { return controls_; }
  // A click has finished the dialog; the window should close now.
  bool CloseRequested() const { return close_requested_; }

  // "Detect Modem": runs the detection on the COM page's device.
  void OnDetectClicked();
  // "Leased Line Modem" and "Advanced 56K Modem": the person names the model.
  void OnLeasedLineClicked();
  void OnAdvancedClicked();
  // "Cancel": closes without running the detection.
  void OnCancelClicked();
  // Escape or the window's close box. On the first screen it closes as "Cancel" does. At the
  // choice a modem has answered, and only naming its model may leave it: the request only
  // beeps.
  void OnCloseAsked();

  // The window has closed, however that happened. When no model is known, the person is told
  // that no modem was detected; a model chosen on the open page then stands in for it. Acts
  // once; later calls do nothing.
  void Close();

 private:
  void ShowChoice();
  void ChooseModel(int model);

  WizardSheet& sheet_;
  State state_ = State::Ready;
  DetectModemDialogControls controls_;
  bool close_requested_ = false;
  bool closed_ = false;
};

}  // namespace orvant
