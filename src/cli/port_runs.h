#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/port_options.h"
#include "cli/verb.h"
#include "wizard/modem_model.h"

namespace orvant {
class LineLog;
class Ui;
}  // namespace orvant

namespace orvant::cli {

// How one port's job ended.
struct PortResult {
  PortOptions port;
  std::string device;  // the device the port stood for ("/dev/ttyUSB0"), "" when none
  ModemIdentity identity;
  bool ok = false;
  std::string result;                 // "written", "detected", or what went wrong
  std::vector<std::string> messages;  // what the job told the person on the way (errors ...)
  int64_t elapsed_ms = 0;
};

// One port's job: it fills identity, ok and result. It runs with the Ui and the link it is
// given and touches nothing shared.
using PortWork = std::function<void(Ui& ui, VerbLink& link, PortResult& result)>;

// Runs the work on every port. One port runs here with the console (messages on standard
// error, questions on a terminal). Several ports run at the same time, a thread each: on a
// terminal a live line per port shows its job, step and progress; otherwise one line per port
// is printed as it finishes (both on standard error). Answers the results in the order of ports.
std::vector<PortResult> RunOnPorts(const std::vector<PortOptions>& ports, LineLog* log,
                                   const PortWork& work, CliStreams& io);

// The summary: a line per port with port, model, revision, firmware, result and time.
void PrintPortSummary(const std::vector<PortResult>& results, std::ostream& out);

// {"verb": ..., "ok": ..., "ports": [{"port", "device", "ok", "result", "model", "name",
// "revision", "firmware", "detected", "messages", "seconds"}, ...]}
nlohmann::json PortResultsJson(std::string_view verb, const std::vector<PortResult>& results);

// "V1.06", or "" when the firmware was not read.
std::string FirmwareText(int32_t firmware);

// 0 when every port succeeded, 1 otherwise.
int PortRunStatus(const std::vector<PortResult>& results);

}  // namespace orvant::cli
