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

// How a verb reports: text or one JSON document on standard output (--json), and where the
// bytes of the serial line are logged (--log FILE).
struct OutputOptions {
  bool json = false;
  std::string log;  // "" when not asked for
};

struct ParsedOutputOptions {
  OutputOptions output;
  std::vector<std::string> rest;  // the arguments that are not these options, in order
  std::string error;              // non-empty: the command line is wrong, this says why
};

// Which of the two options a verb takes.
enum class OutputKinds { Json, Log, JsonAndLog };

// Takes "--json" and "--log FILE" / "--log=FILE" out of the arguments, as far as the verb takes
// them; the others stay in rest.
ParsedOutputOptions ParseOutputOptions(const std::vector<std::string>& args, OutputKinds kinds);

// The log file a verb was asked for, created empty; nullptr when none was asked for. When it
// cannot be created, says so on err ("orvant-cli VERB: cannot write the log ...") and sets
// *failed.
std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     std::ostream& err, bool* failed);

// Configuration bytes (the Windows code page, as files and the modem hold them) as UTF-8 text,
// for JSON, whose strings are Unicode.
std::string ConfigurationTextAsUtf8(std::string_view bytes);

// Prints the document, indented, with a line end. A byte that is not UTF-8 in a text from the
// system (a device name) becomes U+FFFD instead of failing the whole output.
void PrintJson(const nlohmann::json& document, std::ostream& out);

}  // namespace orvant::cli
