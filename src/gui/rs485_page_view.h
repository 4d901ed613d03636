#pragma once

#include "gui/page_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace orvant::gui {

class DipSwitchView;

// The RS485/RS422 page: the port mode, the station boxes, the block COM port box, the
// recommended DIP-switch positions, the COM settings line, restore and read-back.
class Rs485PageView : public PageView {
  Q_OBJECT

 public:
  Rs485PageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 private:
  void CommitShownSettings();

  QComboBox* mode_ = nullptr;
  QCheckBox* block_com_port_ = nullptr;
  QCheckBox* termination_ = nullptr;
  QCheckBox* biasing_ = nullptr;
  DipSwitchView* dip_switches_ = nullptr;
  QLabel* port_line_ = nullptr;
  QPushButton* read_back_ = nullptr;
};

}  // namespace orvant::gui
