/*
 * A proxy style over Fusion that draws the skin's check graphics in place of the marks of check
 * boxes, option buttons and checkable push buttons. It also draws the track and hyper looks that
 * ApplyButtonLook marks on buttons through dynamic properties. Each graphic is chosen from
 * skins_.graphics by the option's state: disabled first, then on or off, or selected or unselected
 * for option buttons. polish gives every button hover events, greys disabled text, and skins the
 * detection dialog when that dialog is polished.
 */
#include "gui/skin_style.h"

#include <QPalette>

#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include "gui/check_graphics.h"
#include "gui/skin_painter.h"
#include "wizard/skins.h"

namespace orvant::gui {

namespace {

bool HasLook(const QWidget* widget, const char* property) {
  // A null widget, or one without the property, reads as false.
  return widget != nullptr && widget->property(property).toBool();
}

const QPushButton* CheckButton(const QWidget* widget) {
  const auto* button = qobject_cast<const QPushButton*>(widget);
  // Only checkable push buttons count. Their label shows a check graphic, and they get no track
  // bevel or focus frame.
  return button != nullptr && button->isCheckable() ? button : nullptr;
}

CheckUse CheckUseOf(const QStyleOption* option, bool option_button) {
  // Disabled comes first, whatever the check state.
  if (!(option->state & QStyle::State_Enabled)) {
    return CheckUse::Disabled;
  }
  // A partly checked box (NoChange) counts as on.
  const bool on = (option->state & (QStyle::State_On | QStyle::State_NoChange)) != 0;
  if (option_button) {
    return on ? CheckUse::Selected : CheckUse::Unselected;
  }
  return on ? CheckUse::On : CheckUse::Off;
}

// The hyper look: the caption is underlined while the mouse is over the button.
bool HyperUnderMouse(const QStyleOption* option, const QWidget* widget) {
  // This needs hover events, which polish turns on for every button.
  return HasLook(widget, kHyperLookProperty) && (option->state & QStyle::State_MouseOver) &&
         (option->state & QStyle::State_Enabled);
}

}  // namespace

SkinStyle::SkinStyle(const SkinSet& skins)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), skins_(skins) {}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      // Indicators are sized to the graphic so the layout leaves exactly its room.
      return kCheckGraphicSize;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

const QPixmap& SkinStyle::CheckGraphicFor(const QStyleOption* option, bool option_button,
                                          const QPainter* painter) const {
  // The graphic is made at the device's pixel ratio, or 1.0 when the painter has no device.
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  const CheckUse use = CheckUseOf(option, option_button);
  const int position = skins_.graphics.DrawingPosition(use);
  if (use == CheckUse::Disabled) {
    // The disabled drawing has its own on and off forms.
    const bool on = (option->state & (QStyle::State_On | QStyle::State_NoChange)) != 0;
    return DisabledCheckGraphicPixmap(position, on, ratio);
  }
  return CheckGraphicPixmap(position, ratio);
}

void SkinStyle::DrawCheckGraphic(const QPixmap& graphic, const QRect& area,
                                 QPainter* painter) const {
  // The graphic is centred with integer halves: an area 4 pixels wider than the graphic puts it 2
  // pixels in.
  const QRect target(area.left() + (area.width() - kCheckGraphicSize) / 2,
                     area.top() + (area.height() - kCheckGraphicSize) / 2, kCheckGraphicSize,
                     kCheckGraphicSize);
  painter->drawPixmap(target, graphic);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
    DrawCheckGraphic(CheckGraphicFor(option, element == PE_IndicatorRadioButton, painter),
                     option->rect, painter);
    return;
  }
  // The panel of a large (tool) image button.
  if (element == PE_PanelButtonTool && HasLook(widget, kTrackLookProperty) &&
      !(option->state & (State_Sunken | State_On))) {
    DrawTrackBevel(option, painter);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// A push button with the focus shows a dotted frame around its caption, as the image buttons
// do, however the focus came there: the default button's own frame looks the same with or
// without the focus, and Enter acts on the focused button.
void SkinStyle::DrawButtonFocus(const QStyleOption* option, QPainter* painter) const {
  // save and restore keep this pen, brush and hint from leaking into whatever is drawn next.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1.0, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  // The half-pixel inset puts the one-pixel line on pixel centres, inside the rect.
  painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
  painter->restore();
}

// The track look: flat on the page, a faint glass panel to show where the button is; under
// the mouse it rises in the highlight colour.
void SkinStyle::DrawTrackBevel(const QStyleOption* option, QPainter* painter) const {
  // A disabled button never shows the hover look.
  const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
  const QRectF area = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QColor highlight = option->palette.color(QPalette::Highlight);
  if (hovered) {
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255, 245));
    fill.setColorAt(1.0, highlight.lighter(180));
    painter->setBrush(fill);
    painter->setPen(QPen(highlight, 1.4));
  } else {
    // Half-transparent white lets the skin background show through the resting panel.
    painter->setBrush(QColor(255, 255, 255, 120));
    painter->setPen(QPen(QColor(0, 0, 0, 60), 1.0));
  }
  painter->drawRoundedRect(area, 4.0, 4.0);
  // The focus frame is a dotted line two pixels inside the panel, drawn over it.
  if (option->state & State_HasFocus) {
    painter->setPen(QPen(highlight, 1.0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(area.adjusted(2.0, 2.0, -2.0, -2.0), 3.0, 3.0);
  }
  painter->restore();
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  // Check buttons show their graphic instead of a bevel, and pressed or checked buttons get
  // Fusion's bevel.
  if (element == CE_PushButtonBevel && HasLook(widget, kTrackLookProperty) &&
      CheckButton(widget) == nullptr && !(option->state & (State_Sunken | State_On))) {
    DrawTrackBevel(option, painter);
    return;
  }
  if (element == CE_ToolButtonLabel) {
    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
      // A tool button's caption is drawn in the option's font.
      QStyleOptionToolButton label(*tool);
      if (HyperUnderMouse(option, widget)) {
        label.font.setUnderline(true);
      }
      QProxyStyle::drawControl(element, &label, painter, widget);
      return;
    }
  }
  if (element == CE_PushButtonLabel) {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button != nullptr) {
      // The work is done on a copy, so the caller's option is left as it was.
      QStyleOptionButton label(*button);
      if (CheckButton(widget) != nullptr) {
        // The label's icon is replaced by the check graphic for the button's state.
        const QPixmap& graphic = CheckGraphicFor(option, false, painter);
        // The disabled graphic is shown as it is, not greyed once more.
        label.icon = QIcon();
        label.icon.addPixmap(graphic, QIcon::Normal);
        label.icon.addPixmap(graphic, QIcon::Disabled);
        label.iconSize = QSize(kCheckGraphicSize, kCheckGraphicSize);
      }
      painter->save();
      // A push button's caption is drawn in the painter's font, so the underline goes there; the
      // restore below removes it.
      if (HyperUnderMouse(option, widget)) {
        QFont font = painter->font();
        font.setUnderline(true);
        painter->setFont(font);
      }
      QProxyStyle::drawControl(element, &label, painter, widget);
      // The focus frame is drawn after the label so it sits on top; check buttons get none.
      if ((option->state & State_HasFocus) && CheckButton(widget) == nullptr) {
        DrawButtonFocus(option, painter);
      }
      painter->restore();
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::polish(QPalette& palette) {
  QProxyStyle::polish(palette);
  // Disabled text in all three roles becomes this fixed grey in every palette the style polishes.
  const QColor readable_grey(96, 96, 96);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, readable_grey);
  }
}

void SkinStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
    // The hover attribute lets State_MouseOver reach the track and hyper drawing.
    widget->setAttribute(Qt::WA_Hover);
  }
  // The detection dialog is matched by object name and skinned when it is polished.
  if (widget->objectName() == QLatin1String(kDetectDialogName)) {
    ApplySkin(widget, skins_, SkinOwner::Detect);
  }
}

}  // namespace orvant::gui
