/*
 * Paints the wizard's button pictures with QPainter and turns them into icons. ButtonImageOf
 * scales a painter so that every drawing routine works in one 32 by 32 unit square. Draw then
 * picks the routine for the requested picture, and Greyed makes the disabled form. ButtonIcon
 * builds both forms at several pixel sizes, and ButtonImageFor maps a button's object name to its
 * picture.
 */
#include "gui/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <utility>

#include "gui/artwork.h"

namespace orvant::gui {

namespace {

// Every picture is drawn in a 32 by 32 unit square, whatever its size in pixels.
const QColor kOutline(52, 60, 72);

// Round caps and joins keep outlines smooth at sharp turns; the default of 1.2 units is 0.6 pixels
// at 16 pixels and 2.4 at 64.
QPen Outline(qreal width = 1.2) {
  return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient Vertical(const QRectF& area, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  gradient.setColorAt(0.0, top);
  gradient.setColorAt(1.0, bottom);
  return gradient;
}

// A thick arrow along a vertical line, pointing down (into something) or up (out of it).
void DrawArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour) {
  // direction is +1 for a downward arrow and -1 for an upward one, and the head's base sits head
  // units back from the tip. For Write, from y 1 to 17, the base is at y 11; for ReadBack, from 18
  // to 1, it is at y 7.
  const qreal direction = to.y() > from.y() ? 1.0 : -1.0;
  const qreal head = 6.0;
  QPainterPath arrow;
  arrow.moveTo(from.x() - 2.6, from.y());
  arrow.lineTo(from.x() + 2.6, from.y());
  arrow.lineTo(to.x() + 2.6, to.y() - direction * head);
  arrow.lineTo(to.x() + 6.0, to.y() - direction * head);
  arrow.lineTo(to.x(), to.y());
  arrow.lineTo(to.x() - 6.0, to.y() - direction * head);
  arrow.lineTo(to.x() - 2.6, to.y() - direction * head);
  arrow.closeSubpath();
  painter.setPen(QPen(colour.darker(160), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Vertical(arrow.boundingRect(), colour.lighter(130), colour));
  painter.drawPath(arrow);
}

void DrawRestore(QPainter& painter) {
  const QColor blue(32, 112, 204);
  const QRectF circle(6.0, 6.0, 20.0, 20.0);
  painter.setPen(QPen(blue, 4.0, Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree: the arc starts at 100 degrees and sweeps 290
  // counterclockwise, ending at 30 and leaving a 70 degree gap at the upper right.
  painter.drawArc(circle, 100 * 16, 290 * 16);
  // The arrow head at the start of the arc, turning back toward the start.
  QPainterPath head;
  head.moveTo(10.2, 1.8);
  head.lineTo(19.0, 6.2);
  head.lineTo(11.4, 12.4);
  head.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(blue);
  painter.drawPath(head);
  // The factory-fresh star in the middle.
  painter.setBrush(QColor(255, 190, 30));
  painter.setPen(QPen(QColor(190, 120, 0), 0.8));
  QPainterPath star;
  // Ten points, 36 degrees apart, alternate between radius 5 and 2.2, starting at -90 degrees,
  // which is straight up because y grows downward; the even points are the five tips.
  for (int point = 0; point < 10; ++point) {
    const qreal angle = -M_PI / 2 + point * M_PI / 5;
    const qreal radius = point % 2 == 0 ? 5.0 : 2.2;
    const QPointF at(16.0 + radius * std::cos(angle), 16.5 + radius * std::sin(angle));
    point == 0 ? star.moveTo(at) : star.lineTo(at);
  }
  star.closeSubpath();
  painter.drawPath(star);
}

void DrawDisk(QPainter& painter) {
  // Later shapes cover earlier ones: first the body with its cut top-right corner, then the
  // shutter, its slot and the white label.
  QPainterPath body;
  body.moveTo(4.0, 3.0);
  body.lineTo(25.0, 3.0);
  body.lineTo(29.0, 7.0);
  body.lineTo(29.0, 29.0);
  body.lineTo(4.0, 29.0);
  body.closeSubpath();
  painter.setPen(Outline());
  painter.setBrush(Vertical(body.boundingRect(), QColor(70, 110, 190), QColor(30, 56, 120)));
  painter.drawPath(body);
  painter.setBrush(Vertical(QRectF(9, 3, 14, 9), QColor(232, 236, 240), QColor(170, 176, 186)));
  painter.drawRect(QRectF(9.0, 3.0, 14.0, 9.0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 70, 90));
  painter.drawRect(QRectF(18.0, 4.5, 3.0, 6.0));
  painter.setPen(Outline(0.8));
  painter.setBrush(QColor(250, 250, 246));
  painter.drawRect(QRectF(7.5, 16.0, 18.0, 11.5));
  painter.setPen(QPen(QColor(150, 170, 210), 0.9));
  painter.drawLine(QPointF(10.0, 20.0), QPointF(23.0, 20.0));
  painter.drawLine(QPointF(10.0, 23.5), QPointF(23.0, 23.5));
}

void DrawPencil(QPainter& painter) {
  painter.save();
  painter.translate(22.0, 22.0);
  // Rotated -45 degrees about (22, 22), the pencil's local y axis points down-right: the tip at
  // local y 10 lands near (29, 29) and the eraser end near (12, 12).
  painter.rotate(-45.0);
  painter.setPen(Outline(0.9));
  painter.setBrush(QColor(255, 196, 40));
  painter.drawRect(QRectF(-3.0, -11.0, 6.0, 15.0));
  painter.setBrush(QColor(232, 120, 130));
  painter.drawRect(QRectF(-3.0, -14.0, 6.0, 3.0));
  QPainterPath tip;
  tip.moveTo(-3.0, 4.0);
  tip.lineTo(3.0, 4.0);
  tip.lineTo(0.0, 10.0);
  tip.closeSubpath();
  painter.setBrush(QColor(240, 214, 170));
  painter.drawPath(tip);
  painter.setBrush(kOutline);
  painter.drawEllipse(QPointF(0.0, 9.0), 0.9, 0.9);
  painter.restore();
}

void DrawFolder(QPainter& painter) {
  // Drawn back to front: the back with its tab, then a sheet of paper, then the slanted front
  // panel that covers the sheet's lower part.
  QPainterPath back;
  back.moveTo(2.0, 8.0);
  back.lineTo(2.0, 5.0);
  back.lineTo(11.0, 5.0);
  back.lineTo(13.5, 8.0);
  back.lineTo(27.0, 8.0);
  back.lineTo(27.0, 27.0);
  back.lineTo(2.0, 27.0);
  back.closeSubpath();
  painter.setPen(Outline());
  painter.setBrush(Vertical(back.boundingRect(), QColor(236, 196, 96), QColor(200, 150, 50)));
  painter.drawPath(back);
  painter.setBrush(QColor(252, 252, 248));
  painter.drawRect(QRectF(5.5, 10.0, 19.0, 12.0));
  QPainterPath front;
  front.moveTo(2.0, 27.0);
  front.lineTo(7.0, 14.0);
  front.lineTo(31.0, 14.0);
  front.lineTo(27.0, 27.0);
  front.closeSubpath();
  painter.setBrush(Vertical(front.boundingRect(), QColor(255, 222, 130), QColor(226, 172, 64)));
  painter.drawPath(front);
}

void DrawBook(QPainter& painter) {
  painter.setPen(Outline());
  painter.setBrush(QColor(248, 246, 236));
  // The page block lies 3 units right of and 2 units below the cover drawn over it, so it shows
  // along the cover's right and bottom edges.
  painter.drawRoundedRect(QRectF(7.0, 4.0, 21.0, 25.0), 1.5, 1.5);
  painter.setBrush(Vertical(QRectF(4, 2, 21, 25), QColor(60, 120, 210), QColor(24, 64, 150)));
  painter.drawRoundedRect(QRectF(4.0, 2.0, 21.0, 25.0), 2.0, 2.0);
  painter.setPen(QPen(QColor(20, 44, 110), 1.6));
  painter.drawLine(QPointF(7.5, 3.0), QPointF(7.5, 26.0));
  QFont font = painter.font();
  // The pixel size is in units because the painter is scaled: the question mark is set at 16
  // pixels in a 32 pixel image and at 8 in a 16 pixel one.
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(QRectF(8.0, 4.0, 17.0, 21.0), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawMagnifier(QPainter& painter, QPointF centre, qreal radius) {
  // The handle goes first so that the glass covers its inner end; it starts 0.72 radius out along
  // the diagonal and runs 0.75 radius more, which for Detect is from about (24, 17) to (29.3,
  // 22.3).
  painter.setPen(QPen(QColor(60, 44, 30), 3.6, Qt::SolidLine, Qt::RoundCap));
  const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
  painter.drawLine(handle, handle + QPointF(radius * 0.75, radius * 0.75));
  // The focal point up-left of the centre makes a highlight there; both stops are partly
  // transparent over the modem behind.
  QRadialGradient glass(centre, radius, centre - QPointF(radius * 0.4, radius * 0.4));
  glass.setColorAt(0.0, QColor(255, 255, 255, 230));
  glass.setColorAt(1.0, QColor(170, 210, 240, 200));
  painter.setPen(QPen(QColor(90, 96, 110), 2.0));
  painter.setBrush(glass);
  painter.drawEllipse(centre, radius, radius);
}

void DrawCancel(QPainter& painter) {
  QRadialGradient fill(QPointF(13.0, 12.0), 15.0);
  fill.setColorAt(0.0, QColor(250, 96, 86));
  fill.setColorAt(1.0, QColor(190, 24, 24));
  painter.setPen(QPen(QColor(130, 16, 16), 1.2));
  painter.setBrush(fill);
  painter.drawEllipse(QPointF(16.0, 16.0), 13.0, 13.0);
  painter.setPen(QPen(QColor(255, 255, 255), 3.4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(11.0, 11.0), QPointF(21.0, 21.0));
  painter.drawLine(QPointF(21.0, 11.0), QPointF(11.0, 21.0));
}

void Draw(QPainter& painter, ButtonImage image) {
  // The modem sits low in Write and ReadBack to leave the top for the arrow, and to the left in
  // Detect to leave room for the magnifier.
  switch (image) {
    case ButtonImage::Restore:
      DrawRestore(painter);
      return;
    case ButtonImage::Terminal:
      PaintComputer(painter, QRectF(2.0, 3.0, 28.0, 27.0), true);
      return;
    case ButtonImage::Save:
      DrawDisk(painter);
      return;
    case ButtonImage::SaveAs:
      painter.save();
      // Scaled by 0.82 about the origin, the disk's right and bottom edges move from 29 to about
      // 23.8, leaving the lower right for the pencil drawn after restore.
      painter.scale(0.82, 0.82);
      DrawDisk(painter);
      painter.restore();
      DrawPencil(painter);
      return;
    case ButtonImage::Write:
      PaintModem(painter, QRectF(2.0, 17.0, 28.0, 13.0));
      DrawArrow(painter, QPointF(16.0, 1.0), QPointF(16.0, 17.0), QColor(40, 170, 60));
      return;
    case ButtonImage::Open:
      DrawFolder(painter);
      return;
    case ButtonImage::Documentation:
      DrawBook(painter);
      return;
    case ButtonImage::ReadBack:
      PaintModem(painter, QRectF(2.0, 17.0, 28.0, 13.0));
      DrawArrow(painter, QPointF(16.0, 18.0), QPointF(16.0, 1.0), QColor(40, 120, 220));
      return;
    case ButtonImage::Detect:
      PaintModem(painter, QRectF(1.0, 13.0, 26.0, 13.0));
      DrawMagnifier(painter, QPointF(19.0, 12.0), 7.0);
      return;
    case ButtonImage::Cancel:
      DrawCancel(painter);
      return;
    case ButtonImage::Modem:
      PaintModem(painter, QRectF(2.0, 9.0, 28.0, 15.0));
      return;
  }
}

// The disabled picture: grey, light and flat, so it reads as not available.
QImage Greyed(const QImage& image) {
  // Straight ARGB32 gives qGray unpremultiplied colours and takes the straight alpha that qRgba
  // writes back.
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Levels are squeezed into 120 to 230: black becomes 120, white 230, and grey 128 becomes
      // 120 + 128 * 110 / 255 = 175; alpha keeps seven eighths, so 255 becomes 223.
      const int level = 120 + qGray(line[x]) * 110 / 255;
      line[x] = qRgba(level, level, level, qAlpha(line[x]) * 7 / 8);
    }
  }
  return grey;
}

}  // namespace

QImage ButtonImageOf(ButtonImage image, int pixels, bool enabled) {
  QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Maps the routines' 32 unit square onto the whole image: at 48 pixels one unit is 1.5 pixels,
  // and at 16 it is half a pixel.
  painter.scale(pixels / 32.0, pixels / 32.0);
  Draw(painter, image);
  painter.end();
  return enabled ? picture : Greyed(picture);
}

QIcon ButtonIcon(ButtonImage image) {
  QIcon icon;
  // Each size is drawn afresh from the paths rather than scaled, in both normal and disabled
  // forms, so Qt can pick the closest size for each state.
  for (int pixels : {16, 20, 24, 32, 48, 64}) {
    icon.addPixmap(QPixmap::fromImage(ButtonImageOf(image, pixels)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(ButtonImageOf(image, pixels, false)), QIcon::Disabled);
  }
  return icon;
}

std::optional<ButtonImage> ButtonImageFor(const QString& object_name) {
  // Matching is exact and case sensitive; two names share the Modem picture, and any other name
  // yields std::nullopt.
  static const std::array<std::pair<const char*, ButtonImage>, 12> kByName = {{
      {"restoreButton", ButtonImage::Restore},
      {"terminalButton", ButtonImage::Terminal},
      {"saveButton", ButtonImage::Save},
      {"saveAsButton", ButtonImage::SaveAs},
      {"writeButton", ButtonImage::Write},
      {"openButton", ButtonImage::Open},
      {"documentationButton", ButtonImage::Documentation},
      {"readBackButton", ButtonImage::ReadBack},
      {"detectButton", ButtonImage::Detect},
      {"cancelButton", ButtonImage::Cancel},
      {"leasedLineButton", ButtonImage::Modem},
      {"advancedButton", ButtonImage::Modem},
  }};
  for (const auto& [name, image] : kByName) {
    if (object_name == QLatin1String(name)) {
      return image;
    }
  }
  return std::nullopt;
}

}  // namespace orvant::gui
