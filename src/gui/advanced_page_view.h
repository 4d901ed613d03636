#pragma once

#include "gui/page_view.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvant::gui {

// The advanced features page: check and change the modem's setup password, callback security
// with its location password and number, and block COM port. Password boxes hide what is
// typed.
class AdvancedPageView : public PageView {
  Q_OBJECT

 public:
  AdvancedPageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 protected:
  QWidget* ControlOf(SettingsField field) const override;

 private:
  void CommitShownSettings();

  QLineEdit* current_password_ = nullptr;
  QPushButton* validate_password_ = nullptr;
  QLineEdit* new_password_ = nullptr;
  QPushButton* write_password_ = nullptr;
  QCheckBox* callback_security_ = nullptr;
  QLineEdit* location_password_ = nullptr;
  QLineEdit* callback_phone_ = nullptr;
  QPushButton* write_callback_ = nullptr;
  QCheckBox* block_com_port_ = nullptr;
};

}  // namespace orvant::gui
