/*
 * Runs the write verb: parses the shared write-job options plus its own --verify switch, checks
 * that the FILE can be read, and passes RunPlanJobs a job whose step on each port is WriteOnPort.
 * WriteOnPort writes the plan through WriteModel. Only after a complete write, and only with
 * --verify, it then reads back through VerifyOnPort, using texts that say the write already
 * happened.
 */
#include "cli/write_verb.h"

#include "cli/file_argument.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/detect_verb.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/port_runs.h"
#include "cli/port_write_plan.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "history/job_record.h"
#include "link/line_log.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"
#include "protocol/modem_writes.h"
#include "protocol/write_plan.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli write FILE [--com N | --port DEVICE]... [--choose leased|56k] [--verify]\n"
    "                             [--json] [--log FILE]\n"
    "Detects the modem and writes the configuration FILE into it. Given several ports, writes\n"
    "every modem at the same time and ends with a summary; exit status 0 only when every port\n"
    "succeeded.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names); repeat\n"
    "                            for several modems\n"
    "  --choose leased|56k       which of the two models answering alike is attached:\n"
    "                            leased line (ORVANT-4) or advanced 56K (ORVANT-5);\n"
    "                            default: the file's model\n"
    "  --verify                  after a successful write, read back what the modem can tell\n"
    "                            and compare it with what was sent; a difference fails the port\n"
    "  --json                    print the result as one JSON document\n"
    "  --log FILE                log every byte on the line(s) into FILE\n";

// The write on one port from its plan; with --verify, what the modem can tell is then read back
// and compared.
void WriteOnPort(const WriteJobOptions& options, const WritePlan& plan, PortUi& ui, VerbLink& link,
                 PortResult& result) {
  // On an incomplete write the step returns without setting ok or sent_commands, and it never goes
  // on to verify.
  if (!WriteModel(JobServices{ui, link.clock(), link.lines()}, plan)) {
    result.result = "the configuration was not written completely";
    return;
  }
  result.ok = true;
  result.result = "written";
  // The sent commands are recorded only once the whole plan has been written.
  result.sent_commands = WrittenCommandLines(plan);
  if (options.verify) {
    // The "written, but " prefix makes a verify problem still report that the write itself
    // happened.
    VerifyOnPort(plan, ui, link, result, "written and verified", "written, but ");
  }
}

}  // namespace

int RunWriteVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("write");
  bool verify = false;
  // --verify must be registered before ParseWriteJobOptions, since that call runs the parse.
  line.AddFlagOption("--verify", verify);
  std::string problem;
  std::optional<WriteJobOptions> options = ParseWriteJobOptions(line, args, problem);
  // Help wins over any other mistake and answers 0.
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  const OutputOptions& output = line.output();
  if (!options) {
    io.err << "orvant-cli write: " << problem << "\n" << kUsage;
    return 2;
  }
  options->verify = verify;
  if (!CheckReadableFile("write", options->file, io.err)) {
    return 1;
  }

  // The lambda holds a reference to *options, which lives only until this function returns, so the
  // job must not be kept beyond RunPlanJobs.
  const WriteJobOptions& chosen = *options;
  const PlanJob job{"write", job_words::kWrite, "nothing was written",
                    [&chosen](const WritePlan& plan, PortUi& ui, VerbLink& link,
                              PortResult& result) { WriteOnPort(chosen, plan, ui, link, result); },
                    true};
  return RunPlanJobs(job, chosen, output, io);
}

}  // namespace orvant::cli
