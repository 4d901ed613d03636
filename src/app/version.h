#pragma once

#include <string>
#include <string_view>

namespace orvant {

// The program's version and build date as shown on the open page, e.g. "V2.11 12DEC26".
std::string VersionText();

// What a program's --version prints: its name, the package version and the build date, e.g.
// "orvant-cli 2.11.0 (built 12DEC26)".
std::string ProgramVersionText(std::string_view program);

}  // namespace orvant
