#pragma once

#include "gui/clickable_label.h"
#include "pages/header_band.h"

namespace orvant::gui {

// The band at the top of a page that says which modem is attached; a click on it, or Enter or Space
// while it has the focus, starts a detection.
class HeaderBandLabel : public ClickableLabel {
  Q_OBJECT

 public:
  explicit HeaderBandLabel(QWidget* parent = nullptr);
  void Show(const HeaderBand& band);
};

}  // namespace orvant::gui
