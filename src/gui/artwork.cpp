/*
 * Draws a leased-line diagram: a computer, an RS-232 cable, a modem, a twisted pair to a second
 * modem, another cable, and a third-party device showing a prompt, with labels around them.
 * PaintLeasedLineDiagram lays everything out in fixed design units and scales them to the target
 * rectangle. LeasedLineDiagramPixmap renders the diagram into a pixmap for a given screen scale.
 * PaintModem, PaintComputer and the diagram save and restore the painter; the helpers in the
 * unnamed namespace leave pen, brush or font changed.
 */
#include "gui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "gui/qt_text.h"
#include "res/messages.h"

namespace orvant::gui {

namespace {

const QColor kOutline(52, 60, 72);
const QColor kCable(70, 76, 88);

// Outside area the end colours carry on (the default pad spread), so a shape larger than area is
// still filled.
QLinearGradient Vertical(const QRectF& area, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  gradient.setColorAt(0.0, top);
  gradient.setColorAt(1.0, bottom);
  return gradient;
}

// A serial cable between two points on one height, with its plugs at both ends.
void PaintCable(QPainter& painter, QPointF from, QPointF to) {
  painter.setPen(QPen(kCable, 2.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from, to);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCable);
  // Each plug is a 6 by 7 block centred on the line's height; the first starts at from and the
  // second ends at to.
  painter.drawRoundedRect(QRectF(from.x(), from.y() - 3.5, 6.0, 7.0), 1.0, 1.0);
  painter.drawRoundedRect(QRectF(to.x() - 6.0, to.y() - 3.5, 6.0, 7.0), 1.0, 1.0);
}

// The leased line: a twisted pair of copper wires between the two modems.
void PaintTwistedPair(QPainter& painter, QPointF from, QPointF to) {
  const std::array<QColor, 2> wires = {QColor(214, 120, 40), QColor(0, 78, 152)};
  const qreal length = to.x() - from.x();
  for (std::size_t wire = 0; wire < wires.size(); ++wire) {
    QPainterPath path;
    // The second wire is half a period ahead, so the two waves mirror each other and cross every 6
    // steps.
    const qreal phase = wire == 0 ? 0.0 : M_PI;
    for (int step = 0; step <= 48; ++step) {
      const qreal x = from.x() + length * step / 48.0;
      // One period takes 12 steps (2π over π/6), so 48 steps draw 4 twists of ±3.2; between modems
      // 40 units apart, each twist is 10 units long.
      const qreal y = from.y() + 3.2 * std::sin(phase + step * M_PI / 6.0);
      step == 0 ? path.moveTo(x, y) : path.lineTo(x, y);
    }
    painter.setPen(QPen(wires[wire], 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
}

void PaintLabel(QPainter& painter, const QRectF& area, const QString& text, bool bold) {
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(bold);
  painter.setFont(font);
  painter.setPen(QColor(30, 36, 48));
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

}  // namespace

void PaintModem(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Vertical(area, QColor(236, 238, 242), QColor(160, 166, 178)));
  // Rounding grows with height but stays at least 1.5: a 26-high modem gets 26 × 0.18 = 4.68.
  const qreal corner = std::max<qreal>(1.5, area.height() * 0.18);
  painter.drawRoundedRect(area, corner, corner);
  // The lamp strip spans the middle 86% of the width and is 30% of the height; at height 26 it
  // runs from 11.7 to 3.9 units above the bottom edge.
  const QRectF strip(area.left() + area.width() * 0.07, area.bottom() - area.height() * 0.45,
                     area.width() * 0.86, area.height() * 0.3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(58, 64, 76));
  painter.drawRoundedRect(strip, 1.0, 1.0);
  const std::array<QColor, 3> lamps = {QColor(60, 220, 80), QColor(255, 176, 0),
                                       QColor(60, 220, 80)};
  const qreal radius = strip.height() * 0.28;
  for (std::size_t index = 0; index < lamps.size(); ++index) {
    // Lamps sit at 22%, 36% and 50% of the strip's width, with a radius of 28% of its height (2.18
    // for a 7.8-high strip).
    const QPointF centre(strip.left() + strip.width() * (0.22 + 0.14 * static_cast<qreal>(index)),
                         strip.center().y());
    painter.setBrush(lamps[index]);
    painter.drawEllipse(centre, radius, radius);
  }
  painter.restore();
}

void PaintComputer(QPainter& painter, const QRectF& area, bool prompt) {
  painter.save();
  painter.translate(area.topLeft());
  // The scale is not uniform: a 66 by 60 area stretches the box 2.36 by 2.22 times, and pen widths
  // grow with it.
  painter.scale(area.width() / 28.0, area.height() / 27.0);
  // Drawn in a 28 by 27 unit box: the screen, its neck and its foot.
  painter.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Vertical(QRectF(0, 0, 28, 21), QColor(214, 218, 224), QColor(150, 156, 168)));
  painter.drawRoundedRect(QRectF(0.0, 0.0, 28.0, 21.0), 2.0, 2.0);
  painter.setBrush(prompt ? QColor(20, 28, 34) : QColor(40, 90, 160));
  painter.drawRect(QRectF(2.5, 2.5, 23.0, 16.0));
  if (!prompt) {
    // A light sky on the desktop.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vertical(QRectF(3, 3, 22, 15), QColor(120, 170, 230), QColor(40, 90, 160)));
    painter.drawRect(QRectF(3.0, 3.0, 22.5, 15.5));
  }
  painter.setPen(QPen(kOutline, 1.2));
  painter.setBrush(Vertical(QRectF(8, 21, 12, 6), QColor(180, 184, 192), QColor(120, 126, 138)));
  painter.drawRect(QRectF(11.0, 21.0, 6.0, 3.0));
  painter.drawRoundedRect(QRectF(6.0, 24.0, 16.0, 3.0), 1.0, 1.0);
  if (prompt) {
    const QColor green(80, 240, 110);
    painter.setPen(QPen(green, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A green ">" and an underscore, drawn on the dark screen as a command prompt.
    painter.drawPolyline(QPolygonF({QPointF(5.5, 6.5), QPointF(9.0, 9.5), QPointF(5.5, 12.5)}));
    painter.drawLine(QPointF(11.0, 14.0), QPointF(17.0, 14.0));
  }
  painter.restore();
}

void PaintLeasedLineDiagram(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(area.topLeft());
  painter.scale(area.width() / kLeasedLineDiagramSize.width(),
                area.height() / kLeasedLineDiagramSize.height());

  // Inset by half the 1-unit pen, so the outline stays inside the design box.
  const QRectF panel(0.5, 0.5, kLeasedLineDiagramSize.width() - 1.0,
                     kLeasedLineDiagramSize.height() - 1.0);
  painter.setPen(QPen(QColor(150, 160, 175), 1.0));
  painter.setBrush(Vertical(panel, QColor(255, 255, 255), QColor(232, 239, 248)));
  painter.drawRoundedRect(panel, 8.0, 8.0);

  // Cables and the pair run at the modems' middle height, 31 + 26 / 2 = 44.
  const qreal line_y = 44.0;
  const QRectF pc(12.0, 12.0, 66.0, 60.0);
  const QRectF device(350.0, 12.0, 66.0, 60.0);
  const QRectF near_modem(132.0, 31.0, 62.0, 26.0);
  const QRectF far_modem(234.0, 31.0, 62.0, 26.0);

  // The lines are drawn before the computers and modems, so those cover the line ends; the cables
  // start 2 units inside the computers.
  PaintCable(painter, QPointF(pc.right() - 2.0, line_y), QPointF(near_modem.left(), line_y));
  PaintCable(painter, QPointF(far_modem.right(), line_y), QPointF(device.left() + 2.0, line_y));
  PaintTwistedPair(painter, QPointF(near_modem.right(), line_y), QPointF(far_modem.left(), line_y));
  PaintComputer(painter, pc, false);
  PaintComputer(painter, device, true);
  PaintModem(painter, near_modem);
  PaintModem(painter, far_modem);

  PaintLabel(painter, QRectF(0.0, 78.0, 90.0, 44.0), ToQt(msg::kLeasedLineDiagramPc), true);
  PaintLabel(painter, QRectF(338.0, 78.0, 90.0, 44.0), ToQt(msg::kLeasedLineDiagramThirdParty),
             true);
  // Each RS-232 label fills the gap between a computer and its modem, for example 78 to 132, which
  // is 54 units wide.
  PaintLabel(painter, QRectF(pc.right(), 20.0, near_modem.left() - pc.right(), 16.0),
             ToQt(msg::kLeasedLineDiagramRs232), false);
  PaintLabel(painter, QRectF(far_modem.right(), 20.0, device.left() - far_modem.right(), 16.0),
             ToQt(msg::kLeasedLineDiagramRs232), false);
  // The leased line label runs from one modem's centre to the other's (163 to 265), below the
  // modems, which end at 57.
  PaintLabel(
      painter,
      QRectF(near_modem.center().x(), 64.0, far_modem.center().x() - near_modem.center().x(), 16.0),
      ToQt(msg::kLeasedLineDiagramLeasedLine), true);
  painter.restore();
}

QPixmap LeasedLineDiagramPixmap(qreal device_pixel_ratio) {
  // The pixmap holds the logical size times the ratio in real pixels, for example twice each side
  // at 2.0; setting the ratio lets the painter keep working in logical units.
  QPixmap diagram(kLeasedLineDiagramSize * device_pixel_ratio);
  diagram.setDevicePixelRatio(device_pixel_ratio);
  // A new pixmap's content is undefined, so it is cleared to transparent first.
  diagram.fill(Qt::transparent);
  QPainter painter(&diagram);
  PaintLeasedLineDiagram(painter, QRectF(QPointF(0, 0), QSizeF(kLeasedLineDiagramSize)));
  painter.end();
  return diagram;
}

}  // namespace orvant::gui
