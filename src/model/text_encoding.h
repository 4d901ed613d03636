#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvant {

// The two kinds of text the wizard handles. Configuration values (what a ".qmx" file holds and
// what goes to the modem, and the fixed texts of the string table) are single bytes of the
// Windows code page, Windows-1252, kept in the core exactly as read. Texts from the system
// (paths, device names, error reasons, and the messages built from them) are UTF-8. The window
// and the command-line tool convert each kind at their edge with the functions below.

// The character a Windows-1252 byte stands for. The five bytes the code page leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, as
// Windows itself reads them, so that every byte has its own character and comes back unchanged.
char32_t Windows1252Character(unsigned char byte);

// The byte that holds character c in Windows-1252; -1 when the code page has none for it.
int Windows1252Byte(char32_t c);

// A configuration value for a UTF-8 display.
std::string Windows1252ToUtf8(std::string_view bytes);

// What a UTF-8 text becomes as a configuration value. A character Windows-1252 cannot hold (and
// a byte that is not UTF-8) becomes "?"; `replaced` counts them, so that the front end can say so.
struct Windows1252Text {
  std::string bytes;
  std::size_t replaced = 0;
};
Windows1252Text Utf8ToWindows1252(std::string_view utf8);

// The character "?" stands in for a character the code page cannot hold.
inline constexpr char kUnrepresentableCharacter = '?';

}  // namespace orvant
