#pragma once

#include <QToolButton>

namespace orvant::gui {

// A large image button of the open and write pages: the picture its object name calls for
// (see icons.h) on the left, the caption, of one or more lines, beside it.
QToolButton* MakeLargeButton(const QString& caption, const char* name, QWidget* parent);

}  // namespace orvant::gui
