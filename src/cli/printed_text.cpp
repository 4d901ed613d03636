/*
 * Chooses how a verb's text reaches the console and turns stream failures into an exit status;
 * FinishOutput belongs after a verb's last print.
 */
#include "cli/printed_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <system_error>

#include "cli/verb.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

bool ConsoleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Raw is dropped only when out is std::cout on a terminal; any other stream keeps the request.
TextPrinter::TextPrinter(const CliStreams& io, bool raw)
    : raw_(raw && !(&io.out == &std::cout && isatty(STDOUT_FILENO) == 1)),
      utf8_console_(ConsoleIsUtf8()) {}

std::string TextPrinter::operator()(std::string_view text) const {
  return raw_ ? std::string(text) : VisibleBytes(text, {.windows1252_in_utf8 = utf8_console_});
}

int FinishOutput(std::string_view verb, CliStreams& io) {
  // Cleared so that a nonzero errno after the flush comes from this flush, not from earlier calls.
  errno = 0;
  io.out.flush();
  if (!io.out) {
    const int error = errno;
    io.err << "orvant-cli " << verb << ": the output could not be written";
    if (error != 0) {
      io.err << " (" << std::generic_category().message(error) << ")";
    }
    io.err << "\n";
  }
  // Standard error that failed on the way cannot say so itself: the exit status does.
  io.err.flush();
  return io.out && io.err ? 0 : 1;
}

}  // namespace orvant::cli
