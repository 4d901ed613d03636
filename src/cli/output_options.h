#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvant {
class LineLog;
}

namespace orvant::cli {

// How a verb reports: text or one JSON document on standard output (--json), bytes from a file
// or the modem unchanged on a file or a pipe (--raw), and where the bytes of the serial line are
// logged (--log FILE).
struct OutputOptions {
  bool json = false;
  bool raw = false;
  std::string log;  // "" when not asked for
};

// The log file a verb was asked for, created empty; nullptr when none was asked for. When it
// cannot be created, says so on err ("orvant-cli VERB: cannot write the log ...") and sets
// *failed.
std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     std::ostream& err, bool* failed);

// Prints the document, indented, with a line end. A byte that is not UTF-8 in a text from the
// system (a device name) becomes U+FFFD instead of failing the whole output.
void PrintJson(const nlohmann::json& document, std::ostream& out);

}  // namespace orvant::cli
