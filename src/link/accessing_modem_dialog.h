#pragma once

#include <memory>
#include <string>

#include "app/ui.h"

namespace orvant {

// The small "Accessing Modem..." window that a modem job shows while it talks to the modem: a
// caption, a status line and a progress bar. The bar keeps its own range, step and position
// (0 to 100, step 10, at 0 when the window opens); the window only draws them. The window
// closes when this object goes.
class AccessingModemDialog {
 public:
  explicit AccessingModemDialog(Ui& ui);
  AccessingModemDialog(const AccessingModemDialog&) = delete;
  AccessingModemDialog& operator=(const AccessingModemDialog&) = delete;

  void SetCaption(const std::string& caption);
  // The status line shows the text at once.
  void SetStatus(const std::string& status);

  // The bar. A range whose upper bound lies below the lower one is taken as empty (upper =
  // lower); the position is kept inside the range.
  void SetRange(int lower, int upper);
  void SetStep(int step);
  // Clamped into the range.
  void SetPos(int position);
  // Moves the position on by the step; past the upper bound it starts again from the lower
  // bound (position - upper + lower), so a job longer than its range keeps moving.
  void StepIt();

  const std::string& caption() const { return caption_; }
  const std::string& status() const { return status_; }
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int step() const { return step_; }
  int position() const { return position_; }

 private:
  void ShowBar();

  std::unique_ptr<ProgressWindow> window_;
  std::string caption_;
  std::string status_;
  int lower_ = 0;
  int upper_ = 100;
  int step_ = 10;
  int position_ = 0;
};

}  // namespace orvant
