#pragma once

#include <QString>

class QWidget;

namespace orvant::gui {

// Makes a page usable from the keyboard as it is laid out: Tab goes through its controls from
// top to bottom, the left column before the right (the order of its layouts, grids by row and
// column, not the order the widgets were made in); a label in front of a field names that field;
// and buttons, check boxes, option buttons and field labels get a mnemonic (a letter of their
// caption, unique on the page, none of `taken`). Captions that have one keep it.
void PrepareKeyboardAccess(QWidget* page, const QString& taken);

}  // namespace orvant::gui
