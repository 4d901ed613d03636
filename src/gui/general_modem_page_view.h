#pragma once

#include "gui/page_view.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvant::gui {

// The general modem page: basic and advanced AT settings, the modem-to-modem speed with its
// two-button mode pair, phone number 1 and the user command.
class GeneralModemPageView : public PageView {
  Q_OBJECT

 public:
  GeneralModemPageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 protected:
  QWidget* ControlOf(SettingsField field) const override;

 private:
  void CommitShownSettings();

  QLineEdit* phone_number_1_ = nullptr;
  QCheckBox* auto_answer_ = nullptr;
  QComboBox* rings_ = nullptr;
  QCheckBox* ignore_dtr_ = nullptr;
  QCheckBox* ignore_carrier_detect_ = nullptr;
  QCheckBox* disable_error_correction_ = nullptr;
  QCheckBox* disable_command_echo_ = nullptr;
  QCheckBox* disable_data_compression_ = nullptr;
  QComboBox* flow_control_ = nullptr;
  QCheckBox* save_power_ = nullptr;
  QComboBox* save_power_seconds_ = nullptr;
  QPushButton* auto_speed_ = nullptr;
  QPushButton* fixed_speed_button_ = nullptr;
  QButtonGroup* speed_mode_ = nullptr;
  QComboBox* auto_detect_maximum_ = nullptr;
  QComboBox* fixed_speed_ = nullptr;
  QLineEdit* user_command_ = nullptr;
};

}  // namespace orvant::gui
