#include "model/text_encoding.h"

#include <array>

namespace orvant {
namespace {

// 0x80 to 0x9F, where Windows-1252 differs from Latin-1 (whose bytes are the first 256
// characters of Unicode). The unused bytes keep their own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The character that starts at text[at] and how many bytes it takes; a byte that does not
// start a well-formed UTF-8 sequence (a stray continuation byte, a cut or overlong sequence,
// a surrogate) is one unknown character of one byte.
struct Decoded {
  char32_t c;
  std::size_t length;
  bool valid;
};

Decoded DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return {lead, 1, true};
  }
  // The lead byte's high bits give the length; its low bits begin the character.
  std::size_t length = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
  } else {
    return {0, 1, false};
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = lead & (0x7F >> length);
  if (at + length > text.size()) {
    return {0, 1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return {0, 1, false};
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return {0, 1, false};
  }
  return {c, length, true};
}

}  // namespace

char32_t Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    return kHighControls[byte - 0x80];
  }
  return byte;
}

int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<int>(c);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      return static_cast<int>(0x80 + i);
    }
  }
  return -1;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(byte)));
  }
  return out;
}

Windows1252Text Utf8ToWindows1252(std::string_view utf8) {
  Windows1252Text text;
  text.bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded decoded = DecodeUtf8(utf8, at);
    const int byte = decoded.valid ? Windows1252Byte(decoded.c) : -1;
    if (byte < 0) {
      text.bytes.push_back(kUnrepresentableCharacter);
      ++text.replaced;
    } else {
      text.bytes.push_back(static_cast<char>(byte));
    }
    at += decoded.length;
  }
  return text;
}

}  // namespace orvant
