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

// The length of the well-formed UTF-8 character of two to four bytes at text[at], when it is
// one that prints (not a C1 control, a surrogate or above U+10FFFF); 0 otherwise.
std::size_t PrintableUtf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() - at < length) {
    return 0;
  }
  for (std::size_t n = 1; n < length; ++n) {
    const auto next = static_cast<unsigned char>(text[at + n]);
    if ((next & 0xC0U) != 0x80U) {
      return 0;
    }
    code = (code << 6U) | (next & 0x3FU);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool well_formed =
      code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return well_formed && code >= 0xA0 ? length : 0;
}

std::string HexByte(unsigned char byte) {
  return FormatText("\\x%2.2X", static_cast<unsigned>(byte));
}

}  // namespace

std::string VisibleText(std::string_view text, TextKind kind) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n' && kind == TextKind::Name) {
      shown += "\\n";
      ++at;
    } else if (byte == '\r' && kind == TextKind::Lines && text.substr(at + 1, 1) == "\n") {
      ++at;  // a CR LF line end (a modem's reply quoted in a message) reads as its line feed
    } else if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) {
      shown += text[at++];
    } else if (const std::size_t length = byte < 0x80 ? 0 : PrintableUtf8Length(text, at)) {
      shown += text.substr(at, length);
      at += length;
    } else {
      shown += HexByte(byte);
      ++at;
    }
  }
  return shown;
}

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
      shown += HexByte(byte);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace orvant
