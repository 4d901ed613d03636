#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace orvant::cli {

struct CliStreams;

// Whether the console's locale (LC_CTYPE, as main set it from the environment) writes UTF-8.
bool ConsoleIsUtf8();

// Bytes from a file or from the modem (Windows-1252 text) on one line of a person's terminal,
// where an escape sequence or another control byte would act on the terminal instead of being
// seen: carriage return and line feed as \r and \n, every other control byte as \xHH
// (upper-case hexadecimal); on a UTF-8 console the code page's printable characters above 0x7E
// in UTF-8 ("M\xFCller" shows as "Müller"), elsewhere those bytes as \xHH too; other bytes as
// they are.
std::string VisibleText(std::string_view text, bool utf8_console = false);

// "--raw": print the bytes unchanged. Takes the option out of args and answers whether it was
// there.
bool TakeRawOption(std::vector<std::string>& args);

// How a verb prints bytes that came from a file or the modem: unchanged only when --raw asked
// for it and the output is not a terminal (a file or a pipe); made visible otherwise, for the
// console's character set.
class TextPrinter {
 public:
  TextPrinter(const CliStreams& io, bool raw);
  std::string operator()(std::string_view text) const;

 private:
  bool raw_;
  bool utf8_console_;
};

// The usage line of --raw, for the verbs that take it.
inline constexpr const char* kRawOptionUsage =
    "  --raw                     with the output going to a file or a pipe, print the bytes\n"
    "                            unchanged instead of showing control bytes as \\xHH\n";

// After a verb has printed its results: answers 0 when they all reached standard output, or says
// on err that they did not and answers 1 (a full disk, a closed output).
int FinishOutput(std::string_view verb, CliStreams& io);

}  // namespace orvant::cli
