#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

// The log file a verb was asked for, created empty; nullptr when none was asked for. It is
// decided before any modem is touched: when the log may not go where it was asked for (one of
// the job's own files or ports, a device, a named pipe, another user's link) or cannot be
// created, says so on err ("orvant-cli VERB: cannot write the log FILE: REASON; no modem was
// touched") and sets *failed.
std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     const std::vector<std::pair<std::string, std::string>>& kept,
                                     std::ostream& err, bool* failed);

// The devices of ports, each with the words "the port of this job", for OpenLineLog.
std::vector<std::pair<std::string, std::string>> PortsKeptFromLog(
    const std::vector<std::string>& devices);

// After the jobs: when writing the log failed on the way (a full disk), says so on err
// ("orvant-cli VERB: the byte log FILE could not be written: REASON; it ends there") and
// answers 1; 0 when the log is whole or none was asked for.
int ReportLineLog(std::string_view verb, const LineLog* log, const OutputOptions& output,
                  std::ostream& err);

// "log": {"path": FILE, "error": null or the reason writing it failed}, when a log was asked for.
void AddLineLogJson(nlohmann::json& document, const LineLog* log, const OutputOptions& output);

// Prints the document, indented, with a line end. A byte that is not UTF-8 in a text from the
// system (a device name) becomes U+FFFD instead of failing the whole output.
void PrintJson(const nlohmann::json& document, std::ostream& out);

}  // namespace orvant::cli
