/*
 * Draws the small check box, option button and lamp graphics with QPainter and hands them out as
 * images or cached pixmaps. Every drawing routine works in a 16 by 16 unit square.
 * CheckGraphicImage scales the painter to the requested pixel size, and DrawGraphic then picks the
 * routine for a position. DisabledCheckGraphicImage paints a grey tick over that image for a
 * checked control. Both pixmap functions share one static cache keyed on position, checked state
 * and pixel size.
 */
#include "gui/check_graphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "wizard/skins.h"

namespace orvant::gui {

namespace {

// Every graphic is drawn in a 16 by 16 unit square, whatever its size in pixels.
const QRectF kBox(1.5, 1.5, 13.0, 13.0);
const QColor kBoxBorder(104, 120, 140);
const QColor kNavy(0, 78, 152);
// The mark on a disabled ticked box: the grey of disabled texts.
const QColor kDisabledMark(96, 96, 96);

enum class Mark { None, Tick, Cross, Dot };

// The look of one lamp: on picks the glowing shades of lit and off the darkened ones, while round
// picks a circular bezel and lens over a rounded square.
struct Lamp {
  QColor lit;  // the colour of the glowing lamp
  bool on;
  bool round;
};

// Fills kBox with a top-to-bottom gradient and a 1-unit border. The half-unit offset of kBox puts
// that border exactly on whole pixels at 16 pixels, so it stays crisp.
void DrawBox(QPainter& painter, const QColor& top, const QColor& bottom, const QColor& border) {
  QLinearGradient fill(kBox.topLeft(), kBox.bottomLeft());
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  painter.setPen(QPen(border, 1.0));
  painter.setBrush(fill);
  painter.drawRoundedRect(kBox, 2.0, 2.0);
}

void DrawTick(QPainter& painter, const QColor& colour) {
  QPainterPath tick;
  tick.moveTo(4.0, 8.3);
  tick.lineTo(6.8, 11.2);
  tick.lineTo(12.2, 4.6);
  painter.setPen(QPen(colour, 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
}

void DrawCross(QPainter& painter, const QColor& colour) {
  painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(4.8, 4.8), QPointF(11.2, 11.2));
  painter.drawLine(QPointF(11.2, 4.8), QPointF(4.8, 11.2));
}

// A white box with a mark in it; the disabled box is grey and empty.
void DrawMarkedBox(QPainter& painter, Mark mark, const QColor& mark_colour) {
  DrawBox(painter, QColor(255, 255, 255), QColor(230, 235, 242), kBoxBorder);
  if (mark == Mark::Tick) {
    DrawTick(painter, mark_colour);
  } else if (mark == Mark::Cross) {
    DrawCross(painter, mark_colour);
  }
}

void DrawDisabledBox(QPainter& painter) {
  DrawBox(painter, QColor(226, 226, 226), QColor(208, 208, 208), QColor(160, 160, 160));
  // A faint horizontal bar inside the grey box marks it as unavailable.
  painter.setPen(QPen(QColor(188, 188, 188), 1.0));
  painter.drawLine(QPointF(4.5, 8.0), QPointF(11.5, 8.0));
}

void DrawOption(QPainter& painter, bool selected) {
  const QRectF ring(1.5, 1.5, 13.0, 13.0);
  QLinearGradient fill(ring.topLeft(), ring.bottomLeft());
  fill.setColorAt(0.0, QColor(255, 255, 255));
  fill.setColorAt(1.0, QColor(230, 235, 242));
  painter.setPen(QPen(kBoxBorder, 1.0));
  painter.setBrush(fill);
  painter.drawEllipse(ring);
  if (selected) {
    // The gradient's centre sits a unit up and left of the dot's centre at (8, 8), which shifts
    // the lighter shade toward the top left.
    QRadialGradient dot(QPointF(7.0, 7.0), 4.0);
    dot.setColorAt(0.0, kNavy.lighter(160));
    dot.setColorAt(1.0, kNavy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QPointF(8.0, 8.0), 3.4, 3.4);
  }
}

// A panel lamp in a grey bezel: lit, it glows in its colour with a bright centre; dark, it
// shows the same colour deep and dull.
void DrawLamp(QPainter& painter, const Lamp& lamp) {
  const QRectF bezel(0.8, 0.8, 14.4, 14.4);
  // The lens is the bezel inset by 2 units on every side, leaving a 2-unit rim in view.
  const QRectF lens = bezel.adjusted(2.0, 2.0, -2.0, -2.0);
  QLinearGradient rim(bezel.topLeft(), bezel.bottomRight());
  rim.setColorAt(0.0, QColor(236, 236, 236));
  rim.setColorAt(1.0, QColor(110, 110, 110));
  painter.setPen(QPen(QColor(90, 90, 90), 0.8));
  painter.setBrush(rim);
  if (lamp.round) {
    painter.drawEllipse(bezel);
  } else {
    painter.drawRoundedRect(bezel, 2.5, 2.5);
  }

  // darker(f) divides brightness by f / 100 and lighter(f) multiplies it. An unlit edge therefore
  // has about a third of the lamp colour's brightness, and a lit centre about 1.65 times it.
  const QColor edge = lamp.on ? lamp.lit : lamp.lit.darker(330);
  const QColor centre = lamp.on ? lamp.lit.lighter(165) : lamp.lit.darker(210);
  // The focal point up and left of the centre pulls the bright centre colour off-centre, like
  // light on a curved lens.
  QRadialGradient glass(QPointF(7.0, 6.6), 6.5, QPointF(6.2, 5.8));
  glass.setColorAt(0.0, centre);
  glass.setColorAt(1.0, edge);
  painter.setPen(QPen(lamp.lit.darker(lamp.on ? 170 : 400), 0.7));
  painter.setBrush(glass);
  if (lamp.round) {
    painter.drawEllipse(lens);
  } else {
    painter.drawRoundedRect(lens, 1.5, 1.5);
  }

  // The reflection of the room's light on the glass.
  QColor shine(255, 255, 255, lamp.on ? 210 : 90);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shine);
  painter.drawEllipse(QRectF(4.6, 4.2, 3.6, 2.4));
}

const QColor kGreen(40, 200, 60);
const QColor kRed(232, 40, 32);
const QColor kAmber(255, 170, 0);
const QColor kBlue(40, 120, 255);
const QColor kGrey(150, 150, 150);

// Positions 0 to 18 have a graphic; any other value draws nothing and leaves the image
// transparent.
void DrawGraphic(QPainter& painter, int position) {
  switch (position) {
    case 0:  // 200: green tick
      DrawMarkedBox(painter, Mark::Tick, QColor(28, 150, 56));
      return;
    case 1:  // 199: empty box
      DrawMarkedBox(painter, Mark::None, QColor());
      return;
    case 2:  // 218: red cross
      DrawMarkedBox(painter, Mark::Cross, QColor(204, 36, 36));
      return;
    case 3:  // 209: grey, for anything disabled
      DrawDisabledBox(painter);
      return;
    case 4:  // 186
      DrawLamp(painter, {kGreen, true, true});
      return;
    case 5:  // 208
      DrawLamp(painter, {kGreen, false, true});
      return;
    case 6:  // 203
      DrawLamp(painter, {kRed, true, true});
      return;
    case 7:  // 207
      DrawLamp(painter, {kRed, false, true});
      return;
    case 8:  // 184
      DrawLamp(painter, {kAmber, true, true});
      return;
    case 9:  // 183
      DrawLamp(painter, {kAmber, false, true});
      return;
    case 10:  // 204
      DrawLamp(painter, {kBlue, true, false});
      return;
    case 11:  // 205
      DrawLamp(painter, {kBlue, false, false});
      return;
    case 12:  // 223: the usual ticked box
      DrawMarkedBox(painter, Mark::Tick, kNavy);
      return;
    case 13:  // 224: the usual clear box
      DrawMarkedBox(painter, Mark::None, QColor());
      return;
    case 14:  // 221
      DrawOption(painter, true);
      return;
    case 15:  // 220
      DrawOption(painter, false);
      return;
    case 16:  // 219: a lamp that is switched off for good
      DrawLamp(painter, {kGrey, true, true});
      return;
    case 17:  // 202
      DrawLamp(painter, {kGreen, true, false});
      return;
    case 18:  // 201
      DrawLamp(painter, {kGreen, false, false});
      return;
    default:
      return;
  }
}

}  // namespace

QImage CheckGraphicImage(int position, int pixels) {
  // Returns a null QImage, not a blank one, for a bad position or a size of zero or less.
  if (position < 0 || position >= kCheckGraphicCount || pixels <= 0) {
    return {};
  }
  // Premultiplied ARGB filled with transparency leaves everything outside the drawn shapes, such
  // as the corners around a round lamp, see-through.
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 16-unit drawing onto the image; 32 pixels gives a scale of 2, so kBox lands at 3 to
  // 29.
  painter.scale(pixels / 16.0, pixels / 16.0);
  DrawGraphic(painter, position);
  painter.end();
  return image;
}

QImage DisabledCheckGraphicImage(int position, bool checked, int pixels) {
  QImage image = CheckGraphicImage(position, pixels);
  // A null image passes through unchanged, and an unchecked control gets the graphic exactly as
  // CheckGraphicImage draws it.
  if (image.isNull() || !checked) {
    return image;
  }
  // The disabled picture keeps its grey; a grey tick on it tells a ticked box from a clear one.
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(pixels / 16.0, pixels / 16.0);
  DrawTick(painter, kDisabledMark);
  painter.end();
  return image;
}

const QPixmap& CheckGraphicPixmap(int position, qreal device_pixel_ratio) {
  // The unchecked variant is the plain graphic, so this shares cache entries with
  // DisabledCheckGraphicPixmap(position, false, ...).
  return DisabledCheckGraphicPixmap(position, false, device_pixel_ratio);
}

const QPixmap& DisabledCheckGraphicPixmap(int position, bool checked, qreal device_pixel_ratio) {
  static std::map<std::tuple<int, bool, int>, QPixmap> made;
  // The key holds the rounded pixel size rather than the ratio; with a size of 16, a ratio of 1.5
  // gives 24 pixels.
  const int pixels = static_cast<int>(std::lround(kCheckGraphicSize * device_pixel_ratio));
  const auto key = std::make_tuple(position, checked, pixels);
  auto found = made.find(key);
  if (found == made.end()) {
    QPixmap pixmap = QPixmap::fromImage(DisabledCheckGraphicImage(position, checked, pixels));
    // The ratio makes Qt show the larger bitmap at its logical size, so it is sharper rather than
    // enlarged.
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    found = made.emplace(key, std::move(pixmap)).first;
  }
  return found->second;
}

}  // namespace orvant::gui
