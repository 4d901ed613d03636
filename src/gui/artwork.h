#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace orvant::gui {

// Pieces of the wizard's pictures, shared by the button pictures and the diagrams.
// A desk modem: a light grey case with a dark front strip and three lamps, filling `area`.
void PaintModem(QPainter& painter, const QRectF& area);
// A computer screen on its stand, filling `area`; with `prompt` the screen shows a terminal
// prompt.
void PaintComputer(QPainter& painter, const QRectF& area, bool prompt);

// The leased-line page's diagram of the link it sets up: a PC (or other device) joined by
// RS232 to a modem, that modem joined by the leased line to a second modem, and the second
// modem joined by RS232 to the third-party device.
inline constexpr QSize kLeasedLineDiagramSize{428, 128};
void PaintLeasedLineDiagram(QPainter& painter, const QRectF& area);
// The diagram at its own size, sharp on a screen of the given pixel ratio.
QPixmap LeasedLineDiagramPixmap(qreal device_pixel_ratio = 1.0);

}  // namespace orvant::gui
