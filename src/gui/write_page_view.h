#pragma once

#include "gui/page_view.h"

class QCheckBox;

namespace orvant::gui {

class LargeButton;

// The save/write page: the header band and four large buttons, "Save Configuration File" (with
// the file's name on a second line), "Save Configuration File As", "Run Terminal Emulator" and
// "Write Configuration to the Modem", with the check box "Verify after writing" under it.
class WritePageView : public PageView {
  Q_OBJECT

 public:
  WritePageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 private:
  LargeButton* save_ = nullptr;
  LargeButton* save_as_ = nullptr;
  LargeButton* terminal_ = nullptr;
  LargeButton* write_ = nullptr;
  QCheckBox* verify_ = nullptr;
};

}  // namespace orvant::gui
