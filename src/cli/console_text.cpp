/*
 * Decides from the locale's codeset whether the console writes UTF-8, and converts stored
 * Windows-1252 configuration text to UTF-8 only in that case.
 */
#include "cli/console_text.h"

#include <langinfo.h>

#include <cstring>

#include "model/text_encoding.h"

namespace orvant::cli {

bool ConsoleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string ConfigurationTextForConsole(std::string_view value, bool utf8_console) {
  return utf8_console ? Windows1252ToUtf8(value) : std::string(value);
}

}  // namespace orvant::cli
