#pragma once

#include "gui/page_view.h"

class QToolButton;

namespace orvant::gui {

// The save/write page: the header band and four large buttons, "Save Configuration File" (with
// the file's name on a second line), "Save Configuration File As", "Run Terminal Emulator" and
// "Write Configuration to the Modem".
class WritePageView : public PageView {
  Q_OBJECT

 public:
  WritePageView(CModemWizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 private:
  QToolButton* save_ = nullptr;
  QToolButton* save_as_ = nullptr;
  QToolButton* terminal_ = nullptr;
  QToolButton* write_ = nullptr;
};

}  // namespace orvant::gui
