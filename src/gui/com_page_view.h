#pragma once

#include "gui/page_view.h"

class QComboBox;
class QLabel;

namespace orvant {
class LineProvider;
}

namespace orvant::gui {

class ElidedLabel;

// The COM parameters page: device and serial settings, restore, terminal and ports buttons. The
// terminal button runs the sheet's terminal dialog.
class ComPageView : public PageView {
  Q_OBJECT

 public:
  ComPageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 signals:
  void terminalRequested();

 protected:
  QWidget* ControlOf(SettingsField field) const override;

 private:
  void CommitShownSettings();
  // The Ports dialog: which device each COM index stands for.
  void ChoosePorts();

  void ShowDevicePath();

  QComboBox* device_ = nullptr;
  ElidedLabel* device_path_ = nullptr;
  QComboBox* baud_rate_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* data_bits_ = nullptr;
  QComboBox* stop_bits_ = nullptr;
  QComboBox* flow_control_ = nullptr;
};

}  // namespace orvant::gui
