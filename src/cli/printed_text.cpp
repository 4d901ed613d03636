#include "cli/printed_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <ostream>
#include <system_error>

#include "cli/verb.h"
#include "model/text_format.h"

namespace orvant::cli {

std::string VisibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte > 0x7E) {
      shown += FormatText("\\x%2.2X", static_cast<unsigned>(byte));
    } else {
      shown += c;
    }
  }
  return shown;
}

bool TakeRawOption(std::vector<std::string>& args) {
  const auto end = std::remove(args.begin(), args.end(), std::string("--raw"));
  const bool given = end != args.end();
  args.erase(end, args.end());
  return given;
}

TextPrinter::TextPrinter(const CliStreams& io, bool raw)
    : raw_(raw && !(&io.out == &std::cout && isatty(STDOUT_FILENO) == 1)) {}

std::string TextPrinter::operator()(std::string_view text) const {
  return raw_ ? std::string(text) : VisibleText(text);
}

int FinishOutput(std::string_view verb, CliStreams& io) {
  errno = 0;
  io.out.flush();
  if (io.out) {
    return 0;
  }
  const int error = errno;
  io.err << "orvant-cli " << verb << ": the output could not be written";
  if (error != 0) {
    io.err << " (" << std::generic_category().message(error) << ")";
  }
  io.err << "\n" << std::flush;
  return 1;
}

}  // namespace orvant::cli
