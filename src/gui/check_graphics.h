#pragma once

#include <QImage>
#include <QPixmap>

namespace orvant::gui {

// The nineteen small graphics that check boxes and option buttons can wear (ticks, crosses,
// lamps and boxes), by their position in the graphics table. Each is drawn 16 pixels square;
// `pixels` asks for a sharper copy on a high-density screen. A position outside the table
// gives an empty image.
QImage CheckGraphicImage(int position, int pixels = 16);

// The same as a pixmap for a screen of the given pixel ratio, made once and then shared.
const QPixmap& CheckGraphicPixmap(int position, qreal device_pixel_ratio = 1.0);

// The graphic of a disabled check box or option button: the disabled graphic at `position`,
// with a grey tick on it when the box is ticked (or the option chosen), so that a setting
// forced on does not look like one that is off.
QImage DisabledCheckGraphicImage(int position, bool checked, int pixels = 16);
const QPixmap& DisabledCheckGraphicPixmap(int position, bool checked,
                                          qreal device_pixel_ratio = 1.0);

}  // namespace orvant::gui
