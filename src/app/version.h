#pragma once

#include <string>

namespace orvant {

// The program's version and build date as shown on the open page, e.g. "V2.11 12DEC26".
std::string VersionText();

}  // namespace orvant
