#pragma once

#include "gui/page_view.h"

class QCheckBox;

namespace orvant::gui {

// The leased-line page: the three mode boxes (one choice), the block COM port box, the restore
// button and the diagram of a leased-line link.
class LeasedLinePageView : public PageView {
  Q_OBJECT

 public:
  LeasedLinePageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 protected:
  QWidget* ControlOf(SettingsField field) const override;

 private:
  QCheckBox* standard_dialup_ = nullptr;
  QCheckBox* master_ = nullptr;
  QCheckBox* slave_ = nullptr;
  QCheckBox* block_com_port_ = nullptr;
};

}  // namespace orvant::gui
