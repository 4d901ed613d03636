/*
 * Builds the bold header band label, at least 26 pixels tall, and shows a band by passing its text
 * and its two colours to the clickable label.
 */
#include "gui/header_band_label.h"

#include <QColor>

#include "gui/qt_text.h"

namespace orvant::gui {

HeaderBandLabel::HeaderBandLabel(QWidget* parent) : ClickableLabel(parent) {
  setObjectName(QStringLiteral("ModemHeaderBand"));
  setMinimumHeight(26);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

void HeaderBandLabel::Show(const HeaderBand& band) {
  SetFullText(ToQt(band.text));
  SetColours(ColourOf(band.text_colour), ColourOf(band.background));
}

}  // namespace orvant::gui
