#include "gui/large_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvant::gui {

namespace {

constexpr int kPictureSize = 48;

const QColor kOutline(40, 40, 40);
const QColor kDarkBlue(0, 78, 152);
const QColor kPaper(250, 250, 245);

void DrawPaper(QPainter& painter, const QRectF& sheet) {
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(kPaper);
  painter.drawRect(sheet);
  painter.setPen(QPen(QColor(120, 120, 120), 1.5));
  for (qreal y = sheet.top() + 6; y < sheet.bottom() - 3; y += 5) {
    painter.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
  }
}

void DrawFolder(QPainter& painter) {
  DrawPaper(painter, QRectF(14, 6, 22, 26));
  QPainterPath folder;
  folder.moveTo(4, 16);
  folder.lineTo(16, 16);
  folder.lineTo(19, 20);
  folder.lineTo(44, 20);
  folder.lineTo(40, 42);
  folder.lineTo(6, 42);
  folder.closeSubpath();
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(QColor(240, 196, 64));
  painter.drawPath(folder);
}

void DrawBook(QPainter& painter) {
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(12, 8, 30, 34));
  painter.setBrush(kDarkBlue);
  painter.drawRect(QRectF(8, 5, 30, 34));
  painter.setPen(QPen(QColor(255, 255, 0), 1));
  QFont font = painter.font();
  font.setPixelSize(24);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(8, 5, 30, 34), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawDiskette(QPainter& painter) {
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(kDarkBlue);
  painter.drawRoundedRect(QRectF(6, 6, 34, 36), 3, 3);
  painter.setBrush(QColor(200, 200, 200));
  painter.drawRect(QRectF(14, 6, 18, 11));
  painter.setBrush(kDarkBlue);
  painter.drawRect(QRectF(25, 8, 4, 7));
  DrawPaper(painter, QRectF(11, 23, 24, 19));
}

void DrawPencil(QPainter& painter) {
  painter.save();
  painter.translate(36, 34);
  painter.rotate(-45);
  painter.setPen(QPen(kOutline, 1.2));
  painter.setBrush(QColor(230, 120, 30));
  painter.drawRect(QRectF(-3, -16, 6, 20));
  QPainterPath tip;
  tip.moveTo(-3, 4);
  tip.lineTo(3, 4);
  tip.lineTo(0, 10);
  tip.closeSubpath();
  painter.setBrush(QColor(240, 210, 160));
  painter.drawPath(tip);
  painter.restore();
}

void DrawTerminal(QPainter& painter) {
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(QColor(190, 190, 190));
  painter.drawRoundedRect(QRectF(4, 6, 40, 30), 3, 3);
  painter.setBrush(QColor(20, 20, 20));
  painter.drawRect(QRectF(8, 10, 32, 22));
  painter.setPen(QPen(QColor(0, 230, 0), 2));
  painter.drawLine(QPointF(12, 15), QPointF(17, 19));
  painter.drawLine(QPointF(17, 19), QPointF(12, 23));
  painter.drawLine(QPointF(20, 24), QPointF(28, 24));
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(QColor(160, 160, 160));
  painter.drawRect(QRectF(16, 36, 16, 4));
  painter.drawRect(QRectF(10, 40, 28, 3));
}

void DrawModem(QPainter& painter) {
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(QColor(90, 90, 100));
  painter.drawRoundedRect(QRectF(4, 28, 40, 14), 3, 3);
  painter.setPen(Qt::NoPen);
  for (int led = 0; led < 4; ++led) {
    painter.setBrush(led % 2 == 0 ? QColor(0, 230, 0) : QColor(255, 200, 0));
    painter.drawEllipse(QPointF(11 + led * 6, 35), 2, 2);
  }
  painter.setBrush(QColor(200, 30, 30));
  QPainterPath arrow;
  arrow.moveTo(20, 4);
  arrow.lineTo(28, 4);
  arrow.lineTo(28, 14);
  arrow.lineTo(34, 14);
  arrow.lineTo(24, 25);
  arrow.lineTo(14, 14);
  arrow.lineTo(20, 14);
  arrow.closeSubpath();
  painter.setPen(QPen(kOutline, 1.2));
  painter.drawPath(arrow);
}

}  // namespace

QIcon DrawButtonPicture(ButtonPicture picture) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case ButtonPicture::OpenFile:
      DrawFolder(painter);
      break;
    case ButtonPicture::Documentation:
      DrawBook(painter);
      break;
    case ButtonPicture::SaveFile:
      DrawDiskette(painter);
      break;
    case ButtonPicture::SaveFileAs:
      DrawDiskette(painter);
      DrawPencil(painter);
      break;
    case ButtonPicture::Terminal:
      DrawTerminal(painter);
      break;
    case ButtonPicture::WriteModem:
      DrawModem(painter);
      break;
  }
  painter.end();
  return QIcon(pixmap);
}

QToolButton* MakeLargeButton(const QString& caption, ButtonPicture picture, const char* name,
                             QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setIcon(DrawButtonPicture(picture));
  button->setIconSize(QSize(kPictureSize, kPictureSize));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(kPictureSize + 12);
  return button;
}

}  // namespace orvant::gui
