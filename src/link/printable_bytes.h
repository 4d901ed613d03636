#pragma once

#include <string>
#include <string_view>

namespace orvant {

// Bytes of the serial line as a log line shows them: printable characters as they are, "\r"
// "\n" "\\" and "\xNN" for the rest, so one log line holds any run of bytes and a reader can
// tell every byte.
std::string PrintableBytes(std::string_view bytes);

}  // namespace orvant
