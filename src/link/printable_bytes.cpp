/*
 * Escapes each byte on its own: CR, LF and backslash get two-character escapes, and other control
 * bytes and anything from 0x7F up become \xNN, so the bytes O K CR LF show as OK\r\n.
 */
#include "link/printable_bytes.h"

#include "wizard/text_format.h"

namespace orvant {

std::string PrintableBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\\') {
      text += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      text += FormatText("\\x%02X", static_cast<unsigned>(byte));
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace orvant
