#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace orvant::cli {

struct CliStreams;

// Whether the console's locale (LC_CTYPE, as main set it from the environment) writes UTF-8.
bool ConsoleIsUtf8();

// How a verb prints bytes that came from a file or the modem (Windows-1252 text) on a person's
// terminal, where an escape sequence or another control byte would act on the terminal instead
// of being seen: unchanged only when --raw asked for it and the output is not a terminal (a file
// or a pipe); otherwise as VisibleBytes shows them, the code page's printable characters in
// UTF-8 on a UTF-8 console and as \xHH on any other.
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

// After a verb has printed its results: answers 0 when they all reached standard output and
// everything said reached standard error; otherwise answers 1, and says on err when standard
// output failed (a full disk, a closed output).
int FinishOutput(std::string_view verb, CliStreams& io);

}  // namespace orvant::cli
