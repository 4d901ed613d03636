#pragma once

#include <QProxyStyle>

namespace orvant {
class SkinSet;
}

namespace orvant::gui {

// The wizard's look across the whole application, on top of the Fusion style:
// - every check box and option button draws the chosen check graphics (on, off, selected,
//   unselected, and disabled for any that is disabled), 16 pixels square, and the check
//   buttons among the push buttons show the on and off graphics beside their text;
// - image buttons with the track look lie flat on the page's background and rise, lit, under
//   the mouse; with the hyper look their text is underlined under the mouse and the pointer
//   becomes a hand;
// - the detection dialog wears the "Detect" skin each time it opens.
// The graphics are read from the skin set when drawn, so a new choice shows at the next paint.
class SkinStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit SkinStyle(const SkinSet& skins);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void polish(QWidget* widget) override;
  // Greyed texts dark enough to read on the stone and wizard backgrounds.
  void polish(QPalette& palette) override;
  using QProxyStyle::polish;

 private:
  // The graphic for a check box or option button in the state the option describes.
  const QPixmap& CheckGraphicFor(const QStyleOption* option, bool option_button,
                                 const QPainter* painter) const;
  void DrawCheckGraphic(const QPixmap& graphic, const QRect& area, QPainter* painter) const;
  void DrawTrackBevel(const QStyleOption* option, QPainter* painter) const;
  void DrawButtonFocus(const QStyleOption* option, QPainter* painter) const;

  const SkinSet& skins_;
};

// The object name by which the style knows the detection dialog.
inline constexpr char kDetectDialogName[] = "detectModemDialog";

}  // namespace orvant::gui
