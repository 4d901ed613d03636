/*
 * Loads a skin's background picture, builds the brush a window is filled with, and gives image
 * buttons their skin colours, looks and icons. ApplySkin gets or makes the window's SkinPainter
 * through Of and hands it the record through SetSkin. SetSkin loads the picture and calls Place to
 * build brush_. From then on the painter's event filter rebuilds brush_ on resizes and fills the
 * window with it on each paint. The button looks are stored as dynamic properties that the skin
 * style reads when it draws.
 */
#include "gui/skin_painter.h"

#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "gui/backgrounds.h"
#include "gui/file_preview_dialog.h"
#include "gui/icons.h"

namespace orvant::gui {

namespace {

// Where the picture's top-left corner goes in a window of the given size.
QPoint Placement(BackgroundStyle style, const QSize& picture, const QSize& window) {
  // right and bottom are the free space, and they are negative when the picture is larger than the
  // window, so the picture starts left of or above the window and is cropped. Example: a 100x50
  // picture in a 300x200 window with Center gives (100, 75).
  const int right = window.width() - picture.width();
  const int bottom = window.height() - picture.height();
  switch (style) {
    case BackgroundStyle::TopCenter:
      return {right / 2, 0};
    case BackgroundStyle::TopRight:
      return {right, 0};
    case BackgroundStyle::LeftCenter:
      return {0, bottom / 2};
    case BackgroundStyle::Center:
      return {right / 2, bottom / 2};
    case BackgroundStyle::RightCenter:
      return {right, bottom / 2};
    case BackgroundStyle::BottomLeft:
      return {0, bottom};
    case BackgroundStyle::BottomCenter:
      return {right / 2, bottom};
    case BackgroundStyle::BottomRight:
      return {right, bottom};
    // ComposeBackground never passes Tile here and handles Stretch itself; any other style puts
    // the picture at the top-left corner.
    default:
      return {0, 0};
  }
}

QColor ToColour(int32_t value) {
  // The colour is fully opaque; the packed value is split into red, green and blue by
  // ColourFromValue.
  const Rgb rgb = ColourFromValue(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

void SetTextColours(QWidget* widget, QPalette::ColorRole role, const SkinRecord& record) {
  QPalette palette = widget->palette();
  // Active and Inactive get the same colour so the text does not change when the window loses
  // focus; Disabled takes the record's own disabled colour.
  palette.setColor(QPalette::Active, role, ToColour(record.text_colour));
  palette.setColor(QPalette::Inactive, role, ToColour(record.text_colour));
  palette.setColor(QPalette::Disabled, role, ToColour(record.disabled_text_colour));
  widget->setPalette(palette);
}

// The open and write pages carry the wizard's large image buttons.
int IconPixelsFor(SkinOwner owner) {
  return owner == SkinOwner::Open || owner == SkinOwner::Write ? 32 : 20;
}

}  // namespace

SkinPicture LoadSkinPicture(const SkinRecord& record, int display_depth) {
  SkinPicture picture;
  if (!record.background_path.empty()) {
    if (const std::optional<std::string> bytes = ReadBackgroundPicture(record)) {
      // fromRawData does not copy, so data points into *bytes, which stays alive until the read
      // below finishes inside this block.
      QByteArray data =
          QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
      QBuffer buffer(&data);
      QImageReader reader(&buffer);
      // Auto-transform applies the orientation stored in the file, such as a rotated photo.
      reader.setAutoTransform(true);
      picture.image = reader.read();
    }
    // This is set only when a path was given. It is true when the file could not be read or did
    // not decode into an image.
    picture.file_unreadable = picture.image.isNull();
  }
  // This covers both an empty path and a failed file; the built-in bitmap for the record and
  // display depth is used instead.
  if (picture.image.isNull()) {
    picture.image = BuiltInBackground(record.BackgroundBitmapId(display_depth));
  }
  return picture;
}

QImage ComposeBackground(const QImage& picture, BackgroundStyle style, const QSize& size,
                         const QColor& plain) {
  // Tile returns the picture unchanged because the brush repeats it; a null picture or an empty
  // size leaves nothing to place.
  if (style == BackgroundStyle::Tile || picture.isNull() || size.isEmpty()) {
    return picture;
  }
  // The plain fill shows wherever the picture does not cover the window.
  QImage background(size, QImage::Format_RGB32);
  background.fill(plain);
  QPainter painter(&background);
  if (style == BackgroundStyle::Stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(background.rect(), picture);
  } else {
    painter.drawImage(Placement(style, picture.size(), size), picture);
  }
  painter.end();
  return background;
}

SkinPainter* SkinPainter::Of(QWidget* window) {
  // Only direct children are searched. The new painter is made a child of the window, so later
  // calls find it here instead of making another.
  if (auto* painter = window->findChild<SkinPainter*>(QString(), Qt::FindDirectChildrenOnly)) {
    return painter;
  }
  return new SkinPainter(window);
}

SkinPainter::SkinPainter(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
}

void SkinPainter::SetSkin(const SkinRecord& record, int display_depth) {
  paints_graphic_ = record.PaintsBackground();
  // Resetting first means a record that paints no graphic leaves no stale picture or unreadable
  // flag behind.
  picture_unreadable_ = false;
  picture_ = QImage();
  if (paints_graphic_) {
    SkinPicture picture = LoadSkinPicture(record, display_depth);
    picture_ = std::move(picture.image);
    picture_unreadable_ = picture.file_unreadable;
  }
  style_ = record.DrawingStyle();
  Place();
}

void SkinPainter::Place() {
  // The plain colour is read from the palette anew at each placement.
  const QColor plain = window_->palette().color(QPalette::Window);
  if (!paints_graphic_) {
    brush_ = QBrush(plain);
  } else if (style_ == BackgroundStyle::Tile) {
    // A tiled pixmap repeats from the window's origin, so this brush needs no rebuild on resize.
    brush_ = QBrush(QPixmap::fromImage(picture_));
  } else {
    // The picture is composed at the current window size, which is why a resize calls Place again.
    brush_ =
        QBrush(QPixmap::fromImage(ComposeBackground(picture_, style_, window_->size(), plain)));
  }
  window_->update();
}

bool SkinPainter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    // Only a composed, non-tiled graphic depends on the window size.
    if (event->type() == QEvent::Resize && paints_graphic_ && style_ != BackgroundStyle::Tile) {
      Place();
    } else if (event->type() == QEvent::Paint) {
      // Filling here, before the event reaches the window, puts the background under whatever the
      // window paints itself.
      QPainter painter(window_);
      painter.fillRect(window_->rect(), brush_);
    }
  }
  // The base answers false, so the event is never swallowed and the window still paints and
  // resizes normally.
  return QObject::eventFilter(watched, event);
}

void ApplyButtonLook(QAbstractButton* button, const SkinRecord& record, int icon_pixels) {
  SetTextColours(button, QPalette::ButtonText, record);
  // The skin style checks these properties to draw the track bevel and the hyper underline.
  button->setProperty(kTrackLookProperty, record.button_track_look != 0);
  button->setProperty(kHyperLookProperty, record.button_hyper_look != 0);
  // Without WA_Hover the style would not get the mouse-over state that the track and hyper looks
  // react to.
  button->setAttribute(Qt::WA_Hover);
  if (record.button_hyper_look != 0) {
    button->setCursor(Qt::PointingHandCursor);
  } else {
    button->unsetCursor();
  }
  // A check button shows the check graphics instead of a picture of its own.
  const auto image = ButtonImageFor(button->objectName());
  // A button that already has an icon keeps it, so a later call with another size does not replace
  // it.
  if (image && button->icon().isNull() && !button->isCheckable()) {
    button->setIcon(ButtonIcon(*image));
    button->setIconSize(QSize(icon_pixels, icon_pixels));
  }
  button->update();
}

void ApplySkin(QWidget* window, const SkinSet& skins, SkinOwner owner) {
  const SkinRecord& record = skins.Record(owner);
  SkinPainter::Of(window)->SetSkin(record, skins.display_depth);
  // The frame's colours and looks are not used; its buttons are the wizard's own.
  if (owner == SkinOwner::Main) {
    return;
  }
  // findChildren searches all descendants of the window, not only its direct children.
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // Check boxes and option buttons wear the check graphics, drawn by the style.
    if (qobject_cast<QCheckBox*>(button) == nullptr &&
        qobject_cast<QRadioButton*>(button) == nullptr) {
      ApplyButtonLook(button, record, IconPixelsFor(owner));
    }
  }
  if (owner == SkinOwner::Detect) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      SetTextColours(label, QPalette::WindowText, record);
    }
  }
}

}  // namespace orvant::gui
