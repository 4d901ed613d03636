/*
 * Checks the Windows-1252 conversions both ways: a byte to its code point, a code point back to
 * its byte (-1 when the code page has none), and whole strings through UTF-8, where each unit that
 * cannot be held becomes "?" and is counted in replaced.
 */
#include "model/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orvant {
namespace {

TEST(TextEncodingTest, HighControlRangeFollowsWindows1252NotLatin1) {
  struct Case {
    unsigned char byte;
    char32_t character;
  };
  // Bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of
  // the same number, so the reverse lookup still finds them.
  for (const Case& c : {
           Case{0x41, U'A'},
           Case{0x7F, 0x7F},
           Case{0x80, U'€'},
           Case{0x81, 0x81},
           Case{0x8A, U'Š'},
           Case{0x8D, 0x8D},
           Case{0x8F, 0x8F},
           Case{0x90, 0x90},
           Case{0x91, U'‘'},
           Case{0x96, U'–'},
           Case{0x9D, 0x9D},
           Case{0x9F, U'Ÿ'},
           Case{0xA0, 0xA0},
           Case{0xDF, U'ß'},
           Case{0xFC, U'ü'},
           Case{0xFF, U'ÿ'},
       }) {
    EXPECT_EQ(Windows1252Character(c.byte), c.character) << int{c.byte};
    EXPECT_EQ(Windows1252Byte(c.character), int{c.byte}) << int{c.byte};
  }
  EXPECT_EQ(Windows1252Byte(U'Ł'), -1);
  EXPECT_EQ(Windows1252Byte(0x100), -1);
}

TEST(TextEncodingTest, EveryByteSurvivesTheWayToUtf8AndBack) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    bytes.push_back(static_cast<char>(byte));
  }
  // All 256 bytes, the undefined ones included, come back unchanged with nothing counted as
  // replaced.
  const Windows1252Text back = Utf8ToWindows1252(Windows1252ToUtf8(bytes));
  EXPECT_EQ(back.bytes, bytes);
  EXPECT_EQ(back.replaced, 0u);
  EXPECT_EQ(Windows1252ToUtf8("M\xFCller \x80"), "Müller €");
}

TEST(TextEncodingTest, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string bytes;
    std::size_t replaced;
  };
  // Broken UTF-8 costs one "?" per bad byte, so the overlong pair gives two and the surrogate
  // three, while a valid four-byte character gives one.
  for (const Case& c : {
           Case{"Grüße",
                "Gr\xFC\xDF"
                "e",
                0},
           Case{"Łódź",
                "?\xF3"
                "d?",
                2},
           Case{"日本", "??", 2}, Case{"a😀b", "a?b", 1},  // four bytes, one character
           Case{"a\xFC"
                "b",
                "a?b", 1},                  // Latin-1, not UTF-8
           Case{"a\xC3", "a?", 1},          // cut short
           Case{"\xC0\xAF", "??", 2},       // overlong "/"
           Case{"\xED\xA0\x80", "???", 3},  // a surrogate
       }) {
    const Windows1252Text text = Utf8ToWindows1252(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text.replaced, c.replaced) << c.utf8;
  }
}

}  // namespace
}  // namespace orvant
