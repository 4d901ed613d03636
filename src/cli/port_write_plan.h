#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_options.h"
#include "cli/port_runs.h"
#include "cli/verb_command_line.h"
#include "model/configuration.h"
#include "protocol/write_plan.h"

namespace orvant::cli {

// What write and verify are told: the configuration file, the ports (none: the port the file
// names), which of the two models that answer alike is attached, and whether a write is
// verified.
struct WriteJobOptions {
  std::string file;
  std::vector<PortOptions> ports;
  int32_t chosen_model = NoModel;  // from --choose; 0 when not given
  bool verify = false;             // --verify (write only)
};

// Adds FILE, the ports, --choose, --json and --log to the verb's command line, parses it and
// takes the options; on a mistake names it in problem and answers nothing (also for --help).
std::optional<WriteJobOptions> ParseWriteJobOptions(VerbCommandLine& line,
                                                    const std::vector<std::string>& args,
                                                    std::string& problem);

// The plan of the file's configuration (loaded once for every port) for the modem on this
// port: the port settled (--port, --com or the file's own), the modem detected and its model
// settled (--choose or the file's model for the two that answer alike), the file checked for
// it as the wizard does before a write. Answers nothing when the job must not go on; the result
// then says why, ending with nothing_done ("nothing was written").
std::optional<WritePlan> PlanForPort(const WriteJobOptions& options, const Configuration& config,
                                     PortUi& ui, VerbLink& link, PortResult& result,
                                     std::string_view nothing_done);

// Runs the verify of the plan on the port and takes it into the result: ok stays as it is only
// when the modem holds what was sent; the result then reads `verified`, otherwise it says what
// differed or why the read-back failed, after `before` ("written, but ").
void VerifyOnPort(const WritePlan& plan, PortUi& ui, VerbLink& link, PortResult& result,
                  std::string_view verified, std::string_view before);

// For ports where no verify ran (the write or the detection failed): a verify that failed,
// saying that nothing was read back and why.
void NoteVerifyNotRun(std::vector<PortResult>& results);

// A verb that works on each port from the file's plan: write and verify.
struct PlanJob {
  std::string_view verb;          // "write"
  std::string_view job_word;      // the history's word for it (job_words)
  std::string_view nothing_done;  // "nothing was written"
  // What the verb does on a port once its plan is made.
  std::function<void(const WritePlan&, PortUi&, VerbLink&, PortResult&)> work;
  bool says_loaded_text = false;  // one port that succeeded prints the model's success text
};

// Loads the configuration file once and runs the job on every port at the same time (each
// recorded in the history), then prints the JSON document, or the summary of several ports, and
// every port's verify. Answers the exit status: 0 when every port succeeded.
int RunPlanJobs(const PlanJob& job, const WriteJobOptions& options, const OutputOptions& output,
                CliStreams& io);

}  // namespace orvant::cli
