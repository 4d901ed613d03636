/*
 * Provides byte-by-byte text helpers: case folding, case-insensitive comparison, hex digit values,
 * and stripping of trailing blanks or line breaks. Only ASCII letters, digits and the listed
 * blanks are acted on, so Windows-1252 bytes above 0x7F, accented letters included, pass through
 * unchanged.
 */
#include "model/text_tools.h"

#include <algorithm>

namespace orvant {

namespace {

char LowerCaseLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string WithoutTrailingBlanks(std::string text) {
  // Stops at the first non-blank from the end, so inner blanks stay: "a b \r\n" becomes "a b".
  while (!text.empty() && IsBlank(text.back())) {
    text.pop_back();
  }
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal never reads past the end of b; "Rev3" and "REV3" both
  // fold to "rev3".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerCaseLetter(x) == LowerCaseLetter(y);
         });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // A prefix longer than the text gives false; an empty prefix gives true for any text.
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperCaseLetter);
  return text;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), LowerCaseLetter);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  // For example, 'G', ' ' or 'x' all give -1.
  return -1;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      clean += c;
    }
  }
  return clean;
}

}  // namespace orvant
