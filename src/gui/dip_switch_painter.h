#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include "pages/rs485_page.h"

class QPainter;

namespace orvant::gui {

// Colours of the DIP-switch pictures: a red switch body, dark slots, white levers.
inline const QColor kDipSwitchBody{190, 30, 30};
inline const QColor kDipSwitchSlot{40, 40, 40};
inline const QColor kDipSwitchLever{255, 255, 255};

// The slot of switch `index` (0 = switch 1) in a row of eight drawn into `area`. A closed (on)
// switch has its lever in the lower half of the slot, an open (off) one in the upper half.
QRect DipSwitchSlot(const QRect& area, int index);

// Draws the recommended switch positions into `area`: the numbers 1 to 8 over a row of eight
// switches, or over the words "Don't Care" when the positions do not matter.
void PaintDipSwitches(QPainter& painter, const QRect& area, const DipSwitchPicture& picture);

// Draws one switch on its own, closed or open, for the legend beside the picture.
void PaintDipSwitchLegend(QPainter& painter, const QRect& area, bool closed);

// A picture of DIP switches; it only draws what it was given.
class DipSwitchView : public QWidget {
  Q_OBJECT

 public:
  explicit DipSwitchView(QWidget* parent = nullptr);
  void SetPicture(const DipSwitchPicture& picture);
  const DipSwitchPicture& Picture() const { return picture_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DipSwitchPicture picture_;
};

// One switch of the legend ("On (Closed)" or "Off (Open)").
class DipSwitchLegendView : public QWidget {
  Q_OBJECT

 public:
  DipSwitchLegendView(bool closed, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool closed_;
};

}  // namespace orvant::gui
