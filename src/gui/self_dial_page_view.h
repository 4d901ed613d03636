#pragma once

#include "gui/page_view.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvant {
struct SelfDialPageControls;
}

namespace orvant::gui {

// The self-dial page: self-dial on or off, the two numbers and the dial order, the ID message
// and the acknowledgement with their delays and resends, the retries, the block COM port and
// continuous connection boxes, restore and read-back. Texts and boxes are taken in as they
// change, the number fields when the person leaves them.
class SelfDialPageView : public PageView {
  Q_OBJECT

 public:
  SelfDialPageView(WizardSheet& sheet, QWidget* parent = nullptr);
  void Refresh() override;

 protected:
  QWidget* ControlOf(SettingsField field) const override;

 private:
  // The controls as the widgets show them now.
  SelfDialPageControls Shown() const;
  // Hands the shown controls to the page; answers whether it took them.
  bool CommitShownSettings();
  // A change the person made in place (a box, a list, typing): taken, and when the page refused
  // a value the focus goes to the field its message names.
  void CommitChange();
  // The ID message changed: taken when it keeps to its limit, else the typing is undone.
  void TakeIdMessage();
  void PickAcknowledgement(int entry);
  void BuildLayout();
  void Connect();

  QCheckBox* enable_ = nullptr;
  QCheckBox* block_com_port_ = nullptr;
  QCheckBox* continuous_ = nullptr;
  QCheckBox* transmit_id_ = nullptr;
  QLineEdit* first_phone_ = nullptr;
  QLineEdit* second_phone_ = nullptr;
  QComboBox* dial_order_ = nullptr;
  QPlainTextEdit* id_message_ = nullptr;
  QLineEdit* send_id_delay_ = nullptr;
  QComboBox* ack_ = nullptr;
  QLineEdit* resend_id_count_ = nullptr;
  QLineEdit* resend_id_delay_ = nullptr;
  QLineEdit* retry_count_ = nullptr;
  QLineEdit* retry_delay_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* read_back_ = nullptr;
};

}  // namespace orvant::gui
