#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvant::gui {

// The core's texts are 8-bit; the window speaks Latin-1 at its edge.
inline QString ToQt(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace orvant::gui
