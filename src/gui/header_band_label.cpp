#include "gui/header_band_label.h"

#include <QMouseEvent>

#include "gui/qt_text.h"

namespace orvant::gui {

namespace {
QString CssColour(const Rgb& colour) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red).arg(colour.green).arg(colour.blue);
}
}  // namespace

HeaderBandLabel::HeaderBandLabel(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("ModemHeaderBand"));
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(26);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

void HeaderBandLabel::Show(const HeaderBand& band) {
  setText(ToQt(band.text));
  setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; padding: 3px; }")
                    .arg(CssColour(band.text_colour), CssColour(band.background)));
}

void HeaderBandLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace orvant::gui
