#pragma once

#include <QApplication>
#include <QString>
#include <QToolTip>
#include <QWidget>
#include <string>
#include <string_view>

#include "model/text_encoding.h"

namespace orvant::gui {

// The window's two text conversions, one per kind of text the core holds.
//
// Configuration text: the string table's texts and every configuration value (what a ".qmx"
// file holds and what goes to the modem) are Windows-1252 bytes. ToQt and FromQt convert them;
// they are the views' everyday pair, for captions and page values alike.
inline QString ToQt(std::string_view text) {
  return QString::fromStdString(Windows1252ToUtf8(text));
}
// What the person typed, as Windows-1252 bytes. A character the code page cannot hold becomes
// "?", and a tip at the field being typed in says so (the field then shows the "?").
inline std::string FromQt(const QString& text) {
  Windows1252Text converted = Utf8ToWindows1252(text.toStdString());
  if (converted.replaced != 0) {
    if (QWidget* field = QApplication::focusWidget()) {
      QToolTip::showText(field->mapToGlobal(field->rect().bottomLeft()),
                         QStringLiteral("Only characters of the Windows code page (Windows-1252) "
                                        "can be stored in a configuration; the others became "
                                        "\"?\"."),
                         field);
    }
    QApplication::beep();
  }
  return std::move(converted.bytes);
}

// System text: paths, device names, error reasons and the messages built from them are UTF-8.
inline QString SystemTextToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string SystemTextFromQt(const QString& text) {
  return text.toStdString();
}

}  // namespace orvant::gui
