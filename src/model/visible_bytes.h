#pragma once

#include <string>
#include <string_view>

namespace orvant {

// How VisibleBytes shows what is not printable ASCII.
struct ByteForm {
  // A backslash as "\\", so that every escape reads back as the one byte it stands for (a log
  // of the line, whose bytes may be anything a modem or a person sent).
  bool escape_backslash = false;
  // The code page's printable characters above 0x7E in UTF-8 ("M\xFCller" as "Müller") instead
  // of \xHH: for a UTF-8 console, where a person reads the text.
  bool windows1252_in_utf8 = false;
};

// Bytes of a configuration file or of the serial line on one line of text, where a control byte
// would act on a terminal or break the line: carriage return and line feed as \r and \n, every
// other control byte and every byte above 0x7E as \xHH (upper-case hexadecimal), other bytes as
// they are; `form` changes backslashes and the code page's upper half.
std::string VisibleBytes(std::string_view bytes, ByteForm form = {});

// Text from the system or from outside the program (UTF-8: a device path, a process name, a USB
// product string, a message naming them) as a person's terminal may be given it: well-formed
// UTF-8 characters that print stay as they are, and so do line feeds (a CR LF reads as the line
// feed alone) unless it is a name, which must stay on one line (then \n); every other control byte
// (escape, carriage return, C1 controls) and every byte that is not part of a well-formed character
// is shown as \xHH, as VisibleBytes shows it.
enum class TextKind { Lines, Name };
std::string VisibleText(std::string_view text, TextKind kind = TextKind::Lines);

// The form of the byte logs of the line (orvant-cli --log and the simulated modem's log), so
// that both read alike.
inline constexpr ByteForm kLineLogForm{.escape_backslash = true};

}  // namespace orvant
