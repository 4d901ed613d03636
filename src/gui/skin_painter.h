#pragma once

#include <QBrush>
#include <QImage>
#include <QObject>
#include <QSize>

#include "wizard/skins.h"

class QWidget;
class QAbstractButton;

namespace orvant::gui {

// The picture a skin's background shows: the image file named by the record's path when that
// file can be read, otherwise the built-in graphic of the record's type on this display.
struct SkinPicture {
  QImage image;
  bool file_unreadable = false;  // a path was given but names no picture the wizard can read
};
SkinPicture LoadSkinPicture(const SkinRecord& record, int display_depth);

// The background of a window of the given size: the picture placed by the style over the
// window's plain colour. Tile gives the picture itself (the painter repeats it).
QImage ComposeBackground(const QImage& picture, BackgroundStyle style, const QSize& size,
                         const QColor& plain);

// Paints a skin's background behind a window and everything in it. It watches the window: on
// a resize it places the picture again; on a paint it only fills the window with what it
// placed, before the window draws itself.
class SkinPainter : public QObject {
  Q_OBJECT

 public:
  // The painter of the window, made on first use.
  static SkinPainter* Of(QWidget* window);
  void SetSkin(const SkinRecord& record, int display_depth);
  bool PaintsGraphic() const { return paints_graphic_; }
  bool PictureUnreadable() const { return picture_unreadable_; }
  // What a paint fills the window with (for tests and screenshots).
  const QBrush& Brush() const { return brush_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit SkinPainter(QWidget* window);
  void Place();

  QWidget* window_;
  bool paints_graphic_ = false;
  bool picture_unreadable_ = false;
  QImage picture_;
  BackgroundStyle style_ = BackgroundStyle::Tile;
  QBrush brush_;
};

// Dynamic properties that tell the style how to draw a skinned image button.
inline constexpr char kTrackLookProperty[] = "orvantTrackLook";
inline constexpr char kHyperLookProperty[] = "orvantHyperLook";

// The text colours and the track and hyper looks of one image button (a push or tool button),
// and, when it has no picture yet, the picture its name calls for (larger on the open and write
// pages, where the buttons are large).
void ApplyButtonLook(QAbstractButton* button, const SkinRecord& record, int icon_pixels);

// Applies a skin to the window that wears it: the background on the window, and for every
// skin but the frame's, the looks of the window's image buttons (and, for the detection
// dialog, the colour of its texts).
void ApplySkin(QWidget* window, const SkinSet& skins, SkinOwner owner);

}  // namespace orvant::gui
