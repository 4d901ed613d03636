#pragma once

#include <string>
#include <string_view>

namespace orvant::cli {

// Whether the console's locale (LC_CTYPE, as main set it from the environment) writes UTF-8.
bool ConsoleIsUtf8();

// A configuration value (Windows-1252 bytes) as the console prints it: converted to UTF-8 when
// the console writes UTF-8; otherwise the stored bytes unchanged, which a Windows-1252 or
// Latin-1 console shows as they are and a script under the C locale gets byte for byte.
std::string ConfigurationTextForConsole(std::string_view value, bool utf8_console);

}  // namespace orvant::cli
