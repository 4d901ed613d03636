#pragma once

#include <QImage>

namespace orvant::gui {

// The built-in background graphics, made by the program itself: the stone graphic (194, and
// 195 with the reduced palette of a shallow display) and the wizard graphic (193, and 197).
// Both tile without seams. Any other id gives the stone graphic. Made once, then shared.
const QImage& BuiltInBackground(int bitmap_id);

// The picture reduced to the sixteen standard colours of a shallow display, with an ordered
// dither so that soft shades survive as a fine pattern.
QImage ReduceToSixteenColours(const QImage& picture);

}  // namespace orvant::gui
