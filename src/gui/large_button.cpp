#include "gui/large_button.h"

#include "gui/icons.h"

namespace orvant::gui {

namespace {

constexpr int kPicturePixels = 48;

}  // namespace

QToolButton* MakeLargeButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  if (const std::optional<ButtonImage> image = ButtonImageFor(button->objectName())) {
    button->setIcon(ButtonIcon(*image));
  }
  button->setIconSize(QSize(kPicturePixels, kPicturePixels));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(kPicturePixels + 12);
  return button;
}

}  // namespace orvant::gui
