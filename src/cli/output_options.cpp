/*
 * Shared helpers for how verbs report. They open the byte log before any modem is touched, report
 * a log that failed later on, add the log's state to a JSON document and print a document in one
 * piece.
 */
#include "cli/output_options.h"

#include <ostream>

#include "cli/json_failure.h"
#include "link/line_log.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     const std::vector<std::pair<std::string, std::string>>& kept,
                                     std::ostream& err, bool* failed) {
  *failed = false;
  // An empty path means no log was asked for; that is not a failure, and *failed stays false.
  if (output.log.empty()) {
    return nullptr;
  }
  std::vector<LineLog::ProtectedFile> protected_files;
  // Each (path, role) pair becomes a file the log may not be created over, so Create can refuse
  // with a reason.
  for (const auto& [path, role] : kept) {
    protected_files.push_back({path, role});
  }
  std::string error;
  std::unique_ptr<LineLog> log = LineLog::Create(output.log, protected_files, &error);
  if (log == nullptr) {
    // Create's error may contain the file name, so its control bytes are shown rather than sent.
    err << "orvant-cli " << verb << ": " << VisibleText(error, TextKind::Name)
        << "; no modem was touched\n";
    *failed = true;
  }
  return log;
}

std::vector<std::pair<std::string, std::string>> PortsKeptFromLog(
    const std::vector<std::string>& devices) {
  std::vector<std::pair<std::string, std::string>> kept;
  for (const std::string& device : devices) {
    kept.emplace_back(device, "the port of this job");
  }
  return kept;
}

int ReportLineLog(std::string_view verb, const LineLog* log, const OutputOptions& output,
                  std::ostream& err) {
  // No log or a whole log both count as success.
  if (log == nullptr || log->Good()) {
    return 0;
  }
  err << "orvant-cli " << verb << ": the byte log " << VisibleText(output.log, TextKind::Name)
      << " could not be written: " << log->Error() << "; it ends there\n";
  return 1;
}

void AddLineLogJson(nlohmann::json& document, const LineLog* log, const OutputOptions& output) {
  if (log == nullptr) {
    return;
  }
  // "error" is null for a whole log, so a script can test it alone.
  document["log"] = {
      {"path", output.log},
      {"error", log->Good() ? nlohmann::json(nullptr) : nlohmann::json(log->Error())}};
}

void PrintJson(const nlohmann::json& document, std::ostream& out) {
  const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // An interruption now would leave half a document before its own.
  const HeldInterruptions held;
  out << text << "\n" << std::flush;
}

}  // namespace orvant::cli
