#include "cli/output_options.h"

#include <ostream>

#include "cli/json_failure.h"
#include "link/line_log.h"

namespace orvant::cli {

std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     std::ostream& err, bool* failed) {
  *failed = false;
  if (output.log.empty()) {
    return nullptr;
  }
  std::string error;
  std::unique_ptr<LineLog> log = LineLog::Create(output.log, &error);
  if (log == nullptr) {
    err << "orvant-cli " << verb << ": " << error << "\n";
    *failed = true;
  }
  return log;
}

void PrintJson(const nlohmann::json& document, std::ostream& out) {
  const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // An interruption now would leave half a document before its own.
  const HeldInterruptions held;
  out << text << "\n" << std::flush;
}

}  // namespace orvant::cli
