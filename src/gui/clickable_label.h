#pragma once

#include <QColor>

#include "gui/elided_label.h"
#include "pages/header_band.h"

namespace orvant::gui {

// A sunken, centred text that does something when clicked (the header band, the version text).
// Tab reaches it, Enter or Space does what a click does, and a dashed frame shows the focus.
// A mouse click leaves the focus where it was.
class ClickableLabel : public ElidedLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);
  void SetColours(const QColor& text, const QColor& background);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

inline QColor ColourOf(const Rgb& colour) {
  return {colour.red, colour.green, colour.blue};
}

}  // namespace orvant::gui
