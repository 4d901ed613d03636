#pragma once

class QWidget;

namespace orvant::gui {

// For start-up measurements: when the environment names a file in ORVANT_STARTUP_MARK, the
// wall-clock time (nanoseconds since the epoch) at which the window has first been painted is
// written there. Does nothing otherwise.
void MarkFirstPaint(QWidget* window);

}  // namespace orvant::gui
