/*
 * Draws a row of eight DIP switches and a one-switch legend, all geometry derived from the
 * rectangle it is given. The area is split into a number row (top third) and a body; the body is
 * cut into eight equal columns, each shrunk to a slot in which a white lever fills the lower half
 * when closed or the upper half when open. DipSwitchView and DipSwitchLegendView only store what
 * to draw and call these functions from paintEvent.
 */
#include "gui/dip_switch_painter.h"

#include <QPainter>
#include <algorithm>

#include "gui/qt_text.h"
#include "res/messages.h"

namespace orvant::gui {

namespace {

constexpr int kSwitchCount = 8;
// The picture's own size, and the legend's.
constexpr QSize kPictureSize{96, 45};
constexpr QSize kLegendSize{12, 24};

// The numbers take the top third of the picture, the switch body the rest.
QRect NumberRow(const QRect& area) {
  // Example: the 45-pixel-high picture gives a 15-pixel number row.
  return QRect(area.left(), area.top(), area.width(), area.height() / 3);
}

QRect Body(const QRect& area) {
  const QRect numbers = NumberRow(area);
  // QRect::bottom is top + height - 1, hence the +1; the height is the remainder, so an odd area
  // such as 46 splits 15 + 31 with no pixel lost.
  return QRect(area.left(), numbers.bottom() + 1, area.width(), area.height() - numbers.height());
}

QRect Column(const QRect& row, int index) {
  // Scaling before dividing spreads the rounding, so the eight columns always add up to the row
  // width; width 96 gives columns of 12 each.
  const int left = row.left() + row.width() * index / kSwitchCount;
  const int right = row.left() + row.width() * (index + 1) / kSwitchCount;
  return QRect(left, row.top(), right - left, row.height());
}

// The slot inside a switch's place on the body: narrower and shorter than the place.
QRect SlotIn(const QRect& place) {
  // At least one pixel each side; example: a 12 by 30 place gives margins 2 and 3 and an 8 by 24
  // slot.
  const int margin_x = std::max(1, place.width() / 5);
  const int margin_y = std::max(1, place.height() / 8);
  return place.adjusted(margin_x, margin_y, -margin_x, -margin_y);
}

void PaintSwitch(QPainter& painter, const QRect& slot, bool closed) {
  painter.fillRect(slot, kDipSwitchSlot);
  // The half is rounded down, so for an odd slot height of 25 the open lever is 12 high and the
  // closed one 13.
  const int half = slot.height() / 2;
  const QRect lever =
      closed ? QRect(slot.left(), slot.top() + half, slot.width(), slot.height() - half)
             : QRect(slot.left(), slot.top(), slot.width(), half);
  // Inset by one pixel so the dark slot shows as a frame around the lever.
  painter.fillRect(lever.adjusted(1, 1, -1, -1), kDipSwitchLever);
}

}  // namespace

QRect DipSwitchSlot(const QRect& area, int index) {
  return SlotIn(Column(Body(area), index));
}

void PaintDipSwitches(QPainter& painter, const QRect& area, const DipSwitchPicture& picture) {
  // Saved and restored so the font and pen set here do not leak into the caller's painter.
  painter.save();
  const QRect numbers = NumberRow(area);
  QFont font = painter.font();
  // Never below 6 pixels; a 15-pixel row gives 13.
  font.setPixelSize(std::max(6, numbers.height() - 2));
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (int index = 0; index < kSwitchCount; ++index) {
    painter.drawText(Column(numbers, index), Qt::AlignCenter, QString::number(index + 1));
  }
  const QRect body = Body(area);
  // The numbers are drawn in either case; for dont_care the text replaces the red body and
  // switches.
  if (picture.dont_care) {
    painter.drawText(body, Qt::AlignCenter, ToQt(msg::kRs485DipSwitchDontCare));
  } else {
    painter.fillRect(body, kDipSwitchBody);
    for (int index = 0; index < kSwitchCount; ++index) {
      PaintSwitch(painter, DipSwitchSlot(area, index),
                  picture.closed[static_cast<std::size_t>(index)]);
    }
  }
  painter.restore();
}

void PaintDipSwitchLegend(QPainter& painter, const QRect& area, bool closed) {
  // The whole legend area is body, with one slot inside it.
  painter.fillRect(area, kDipSwitchBody);
  PaintSwitch(painter, SlotIn(area), closed);
}

DipSwitchView::DipSwitchView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(kPictureSize);
}

void DipSwitchView::SetPicture(const DipSwitchPicture& picture) {
  // Repaints only when the picture actually differs.
  if (picture != picture_) {
    picture_ = picture;
    update();
  }
}

QSize DipSwitchView::sizeHint() const {
  // Prefers twice the minimum size, 192 by 90.
  return kPictureSize * 2;
}

void DipSwitchView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDipSwitches(painter, rect(), picture_);
}

DipSwitchLegendView::DipSwitchLegendView(bool closed, QWidget* parent)
    : QWidget(parent), closed_(closed) {
  setFixedSize(kLegendSize);
}

QSize DipSwitchLegendView::sizeHint() const {
  return kLegendSize;
}

void DipSwitchLegendView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDipSwitchLegend(painter, rect(), closed_);
}

}  // namespace orvant::gui
