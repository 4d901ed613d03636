#include "model/visible_bytes.h"

#include "model/text_encoding.h"
#include "model/text_format.h"

namespace orvant {

namespace {

// A byte above 0x7E that stands for a printable character of Windows-1252 (not one of the
// control characters 0x7F and the code page's five unused bytes).
bool IsPrintableWindows1252(unsigned char byte) {
  const char32_t c = Windows1252Character(byte);
  return byte > 0x7E && c != 0x7F && (c < 0x80 || c > 0x9F);
}

}  // namespace

std::string VisibleBytes(std::string_view bytes, ByteForm form) {
  std::string shown;
  shown.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\\' && form.escape_backslash) {
      shown += "\\\\";
    } else if (form.windows1252_in_utf8 && IsPrintableWindows1252(byte)) {
      shown += Windows1252ToUtf8(std::string_view(&c, 1));
    } else if (byte < 0x20 || byte > 0x7E) {
      shown += FormatText("\\x%2.2X", static_cast<unsigned>(byte));
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace orvant
