#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <optional>

namespace orvant::gui {

// The pictures on the wizard's image buttons, drawn by the program itself. The bitmap ids are
// those the pages name for them.
enum class ButtonImage {
  Restore,        // 141: restore factory values
  Terminal,       // 153: run the terminal emulator
  Save,           // 151: save the configuration file
  SaveAs,         // 152: save it under a new name
  Write,          // 146 enabled, 191 disabled: write the configuration into the modem
  Open,           // 149: open a configuration file
  Documentation,  // 160: the on-line modem documentation
  ReadBack,       // 164 enabled, 217 disabled: read settings back from the modem
  Detect,         // 229: detect the modem
  Cancel,         // 234: cancel
  Modem,          // 235: name the model of the modem
};

// The picture at the given size in pixels; the disabled picture is grey.
QImage ButtonImageOf(ButtonImage image, int pixels, bool enabled = true);
// An icon holding the enabled and disabled pictures at the usual sizes.
QIcon ButtonIcon(ButtonImage image);
// The picture that a page's button of this object name wears, if it has one.
std::optional<ButtonImage> ButtonImageFor(const QString& object_name);

}  // namespace orvant::gui
