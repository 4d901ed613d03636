/*
 * Shows a text on one line, shortened in the middle: SetFullText stores it and ShowFitted re-fits
 * it whenever the text or the width changes, while the size hints bound the width asked of
 * layouts.
 */
#include "gui/elided_label.h"

#include <QResizeEvent>
#include <algorithm>

namespace orvant::gui {

namespace {

// What a label asks for at most, and at least, in characters.
constexpr int kMostCharacters = 60;
constexpr int kFewestCharacters = 8;

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text) {
  full_text_ = text;
  ShowFitted();
  updateGeometry();
}

void ElidedLabel::ShowFitted() {
  // Eight pixels of slack beyond frame and margins.
  const int margins = 2 * frameWidth() + contentsMargins().left() + contentsMargins().right() + 8;
  // Never below one average character, so eliding always gets a positive width.
  const int room = std::max(width() - margins, fontMetrics().averageCharWidth());
  const QString fitted = fontMetrics().elidedText(full_text_, Qt::ElideMiddle, room);
  setText(fitted);
  // The tooltip is cleared when the whole text fits.
  setToolTip(fitted != full_text_ ? full_text_ : QString());
}

QSize ElidedLabel::sizeHint() const {
  const QSize natural = QLabel::sizeHint();
  const int most = kMostCharacters * fontMetrics().averageCharWidth();
  const int wanted = fontMetrics().horizontalAdvance(full_text_) + 2 * frameWidth() + 16;
  // At least the natural width, at most 60 average characters.
  return {std::min(std::max(natural.width(), wanted), most), natural.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
  // Lets layouts squeeze it to eight characters.
  return {kFewestCharacters * fontMetrics().averageCharWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowFitted();
}

}  // namespace orvant::gui
