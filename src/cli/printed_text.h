#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace orvant::cli {

struct CliStreams;

// Bytes from a file or from the modem on one line of a person's terminal, where an escape
// sequence or another control byte would act on the terminal instead of being seen: carriage
// return and line feed as \r and \n, every other control byte and every byte above 0x7E as
// \xHH (upper-case hexadecimal); other bytes as they are.
std::string VisibleText(std::string_view text);

// "--raw": print the bytes unchanged. Takes the option out of args and answers whether it was
// there.
bool TakeRawOption(std::vector<std::string>& args);

// How a verb prints bytes that came from a file or the modem: unchanged only when --raw asked
// for it and the output is not a terminal (a file or a pipe); made visible otherwise.
class TextPrinter {
 public:
  TextPrinter(const CliStreams& io, bool raw);
  std::string operator()(std::string_view text) const;

 private:
  bool raw_;
};

// The usage line of --raw, for the verbs that take it.
inline constexpr const char* kRawOptionUsage =
    "  --raw                     with the output going to a file or a pipe, print the bytes\n"
    "                            unchanged instead of showing control bytes as \\xHH\n";

// After a verb has printed its results: answers 0 when they all reached standard output, or says
// on err that they did not and answers 1 (a full disk, a closed output).
int FinishOutput(std::string_view verb, CliStreams& io);

}  // namespace orvant::cli
