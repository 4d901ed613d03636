/*
 * Tests the byte-level text helpers: case changes and case-blind comparisons that touch ASCII
 * letters only, hex digit values, and the removal of line breaks and trailing blanks.
 */
#include "model/text_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvant {
namespace {

// Configuration values are Windows-1252 bytes: only ASCII letters change case, every other
// byte (0xE9 "é", 0xC9 "É") stays as it is whatever the locale.
TEST(TextToolsTest, CaseActsOnAsciiLettersOnly) {
  struct Case {
    std::string text;
    std::string upper;
    std::string lower;
  };
  // The last case holds the characters just outside both letter ranges ('@' before 'A', '[' after
  // 'Z', '`' before 'a', '{' after 'z'), which a range check that is off by one would change.
  const std::vector<Case> cases = {
      {"", "", ""},
      {"Rev 3", "REV 3", "rev 3"},
      {"atS7=60\xE9", "ATS7=60\xE9", "ats7=60\xE9"},
      {"\xC9t\xE9", "\xC9T\xE9", "\xC9t\xE9"},
      {"[@`{", "[@`{", "[@`{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpperCase(c.text), c.upper);
    EXPECT_EQ(LowerCase(c.text), c.lower);
  }
}

TEST(TextToolsTest, ComparisonsIgnoreTheCaseOfAsciiLettersOnly) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
    bool a_starts_with_b;
  };
  // An empty b is a prefix of any text, and a b one blank longer than a is neither equal to it nor
  // a prefix of it.
  const std::vector<Case> cases = {
      {"Rev 3", "REV 3", true, true},
      {"Rev 3", "Rev 3 ", false, false},
      {"Hardware (RTS/CTS)", "hard", false, true},
      {"Hardware (RTS/CTS)", "", false, true},
      {"", "", true, true},
      {"\xC9t\xE9", "\xE9T\xE9", false, false},  // "É" and "é" are not ASCII letters
      {"[", "{", false, false},                  // 0x5B and 0x7B differ by 0x20 too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal);
    EXPECT_EQ(StartsWithIgnoringCase(c.a, c.b), c.a_starts_with_b);
  }
}

TEST(TextToolsTest, HexDigitValues) {
  const std::string digits = "0123456789ABCDEFabcdef";
  const std::vector<int> values = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                   11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    EXPECT_EQ(HexDigitValue(digits[i]), values[i]) << digits[i];
  }
  // The length 10 keeps the embedded NUL and the 0xFF after it, which would otherwise end the
  // string early; 0xFF may be negative where char is signed.
  for (const char c : std::string("Gg/:@`x \0\xFF", 10)) {
    EXPECT_EQ(HexDigitValue(c), -1) << static_cast<int>(c);
  }
}

// WithoutLineBreaks removes only CR and LF, keeping tab and vertical tab; WithoutTrailingBlanks
// strips every trailing whitespace byte but keeps leading ones.
TEST(TextToolsTest, LineBreaksAndTrailingBlanksGo) {
  EXPECT_EQ(WithoutLineBreaks("AT&Z0=555\r\nATH"), "AT&Z0=555ATH");
  EXPECT_EQ(WithoutLineBreaks("\r\r\n\n"), "");
  EXPECT_EQ(WithoutLineBreaks("a\tb\vc"), "a\tb\vc");
  EXPECT_EQ(WithoutTrailingBlanks("PUMP 7 \t\r\n\v\f"), "PUMP 7");
  EXPECT_EQ(WithoutTrailingBlanks("  lead"), "  lead");
  EXPECT_EQ(WithoutTrailingBlanks(" \r\n"), "");
}

}  // namespace
}  // namespace orvant
