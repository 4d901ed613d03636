#pragma once

#include "gui/page_view.h"

class QComboBox;
class QLabel;

namespace orvant::gui {

// The welcome page: modem type, country and the version text.
class OpenPageView : public PageView {
  Q_OBJECT

 public:
  OpenPageView(CModemWizardSheet& sheet, const std::string& locale_name, QWidget* parent = nullptr);
  void Refresh() override;

 private:
  QComboBox* modem_type_ = nullptr;
  QComboBox* country_ = nullptr;
  QLabel* version_ = nullptr;
};

}  // namespace orvant::gui
