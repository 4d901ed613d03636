#pragma once

#include <QIcon>
#include <QToolButton>

namespace orvant::gui {

// The pictures of the pages' large buttons.
enum class ButtonPicture {
  OpenFile,       // a folder with a sheet of paper
  Documentation,  // a book with a question mark
  SaveFile,       // a diskette
  SaveFileAs,     // a diskette with a pencil
  Terminal,       // a screen with a prompt
  WriteModem,     // a modem with an arrow into it
};

// The picture, drawn at 48 by 48 pixels; Qt greys it for a disabled button.
QIcon DrawButtonPicture(ButtonPicture picture);

// A large button: its picture on the left, the caption (one or more lines) beside it.
QToolButton* MakeLargeButton(const QString& caption, ButtonPicture picture, const char* name,
                             QWidget* parent);

}  // namespace orvant::gui
