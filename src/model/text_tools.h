#pragma once

#include <string>
#include <string_view>

namespace orvant {

// Small text jobs that the pages, the wire and the front ends all need. Configuration values are
// single bytes in the Windows code page; these act on ASCII letters and digits only and leave
// every other byte as it is.

// Whether two texts are equal when ASCII letters are compared without regard to case
// ("Rev3" and "REV3").
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Whether the text begins with the prefix, ASCII letters compared without regard to case
// ("Hardware (RTS/CTS)" begins with "hard").
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The text with its ASCII letters made upper or lower case.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

// The value of one hexadecimal digit ('0'-'9', 'A'-'F', 'a'-'f'), or -1 for any other byte.
int HexDigitValue(char c);

// The text with every CR and LF removed: a value put inside an AT line or a one-line field,
// whose own line breaks would end the line early.
std::string WithoutLineBreaks(std::string_view text);

// The text without the blanks (space, tab, CR, LF, vertical tab, form feed) at its end: a value
// read from a modem's memory or reply, padded or followed by its line end.
std::string WithoutTrailingBlanks(std::string text);

}  // namespace orvant
