#include "cli/printed_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <system_error>

#include "cli/verb.h"
#include "model/text_encoding.h"
#include "model/text_format.h"

namespace orvant::cli {

bool ConsoleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

namespace {

// A byte above 0x7E that stands for a printable character of Windows-1252 (not one of the
// control characters 0x7F and the code page's five unused bytes).
bool IsPrintableWindows1252(unsigned char byte) {
  const char32_t c = Windows1252Character(byte);
  return byte > 0x7E && c != 0x7F && (c < 0x80 || c > 0x9F);
}

}  // namespace

std::string VisibleText(std::string_view text, bool utf8_console) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (utf8_console && IsPrintableWindows1252(byte)) {
      shown += Windows1252ToUtf8(std::string_view(&c, 1));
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
    : raw_(raw && !(&io.out == &std::cout && isatty(STDOUT_FILENO) == 1)),
      utf8_console_(ConsoleIsUtf8()) {}

std::string TextPrinter::operator()(std::string_view text) const {
  return raw_ ? std::string(text) : VisibleText(text, utf8_console_);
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
