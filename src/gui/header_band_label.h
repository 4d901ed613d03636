#pragma once

#include <QLabel>

#include "pages/header_band.h"

namespace orvant::gui {

// The sunken, centred band (control 1004) that says which modem is attached; a click on it
// starts a detection.
class HeaderBandLabel : public QLabel {
  Q_OBJECT

 public:
  explicit HeaderBandLabel(QWidget* parent = nullptr);
  void Show(const HeaderBand& band);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace orvant::gui
