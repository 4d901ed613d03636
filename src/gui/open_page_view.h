#pragma once

#include "gui/page_view.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orvant::gui {

class ClickableLabel;

// The welcome page: "Open Configuration File" and "Run On-line Modem Documentation", the
// modem-type list with its note, the country list, "Software License" and the version text.
class OpenPageView : public PageView {
  Q_OBJECT

 public:
  // The desktop's locale name goes to the page model, whose first display pre-selects the
  // country from it.
  OpenPageView(WizardSheet& sheet, const std::string& locale_name, QWidget* parent = nullptr);
  void Refresh() override;

 signals:
  // The version text was clicked (after the page model has run its handler).
  void versionTextClicked();

 private:
  QToolButton* open_file_ = nullptr;
  QToolButton* documentation_ = nullptr;
  QComboBox* modem_type_ = nullptr;
  QLabel* note_ = nullptr;
  QComboBox* country_ = nullptr;
  QPushButton* licence_ = nullptr;
  ClickableLabel* version_ = nullptr;
};

}  // namespace orvant::gui
