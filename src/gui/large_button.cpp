/*
 * Shows a large image button whose caption is cut to fit the width the layout gives it, not the
 * width the caption would like. SetCaption stores the full caption and the tooltip text, then
 * ShowCaption draws the fitted version. resizeEvent calls ShowCaption again, so the cut follows
 * each new width. sizeHint and minimumSizeHint bound the width the button asks of its layout.
 */
#include "gui/large_button.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QStringList>
#include <algorithm>

#include "gui/icons.h"

namespace orvant::gui {

namespace {

constexpr int kPicturePixels = 48;
// The button's frame and the gaps around and after the picture.
constexpr int kChrome = 28;
// The narrowest caption room: a dozen characters.
constexpr int kFewestCharacters = 12;
// The widest caption a button asks for: the template captions fit, a file name does not.
constexpr int kMostCharacters = 30;

}  // namespace

LargeButton::LargeButton(QWidget* parent) : QToolButton(parent) {
  setIconSize(QSize(kPicturePixels, kPicturePixels));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Twelve pixels more than the picture, so the 48-pixel image never touches the frame.
  setMinimumHeight(kPicturePixels + 12);
}

void LargeButton::SetCaption(const QString& caption, const QString& whole) {
  caption_ = caption;
  whole_ = whole.isEmpty() ? caption : whole;
  ShowCaption();
  // The size hint depends on caption_, so the layout must be told to ask again.
  updateGeometry();
}

int LargeButton::TextRoom(int width) const {
  // Room left beside the picture, for example 200 - 48 - 28 = 124 pixels; it is never less than
  // one average character, even when the button is narrower than the picture.
  return std::max(width - iconSize().width() - kChrome, fontMetrics().averageCharWidth());
}

void LargeButton::ShowCaption() {
  const QFontMetrics metrics = fontMetrics();
  const int room = TextRoom(width());
  QStringList lines = caption_.split(QLatin1Char('\n'));
  bool shortened = false;
  for (QString& line : lines) {
    // Each line is cut separately, so a short first line stays whole beside a long file name.
    const QString fitted = metrics.elidedText(line, Qt::ElideMiddle, room);
    shortened = shortened || fitted != line;
    line = fitted;
  }
  setText(lines.join(QLatin1Char('\n')));
  // The tooltip is cleared when everything fits, so a caption that once was cut does not keep a
  // stale tooltip.
  setToolTip(shortened ? whole_ : QString());
}

QSize LargeButton::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  int widest = 0;
  for (const QString& line : caption_.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  // With an average character of 7 pixels the caption asks for at most 210 pixels, so a long file
  // name cannot widen the window.
  widest = std::min(widest, kMostCharacters * metrics.averageCharWidth());
  const int lines = static_cast<int>(caption_.count(QLatin1Char('\n'))) + 1;
  const int height = std::max(minimumHeight(), lines * metrics.lineSpacing() + 16);
  return {iconSize().width() + kChrome + widest, height};
}

QSize LargeButton::minimumSizeHint() const {
  const QSize hint = sizeHint();
  // Keeps the height of sizeHint but allows shrinking to twelve characters, for example 48 + 28 +
  // 84 = 160 pixels.
  return {iconSize().width() + kChrome + kFewestCharacters * fontMetrics().averageCharWidth(),
          hint.height()};
}

void LargeButton::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  ShowCaption();
}

LargeButton* MakeLargeButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new LargeButton(parent);
  button->setObjectName(QLatin1String(name));
  // Buttons whose object name has no picture are left without an icon.
  if (const std::optional<ButtonImage> image = ButtonImageFor(button->objectName())) {
    button->setIcon(ButtonIcon(*image));
  }
  button->SetCaption(caption);
  return button;
}

}  // namespace orvant::gui
