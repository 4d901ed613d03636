/*
 * Runs the verify verb through the same planned-job path as write. It parses the shared write-job
 * options, answers the usage for --help, and answers the mistake plus usage with 2 for a wrong
 * command line. It checks that the FILE can be read, then passes RunPlanJobs a job whose step on
 * each port calls only VerifyOnPort, so each plan is made as a write would make it, but this step
 * sends no write.
 */
#include "cli/verify_verb.h"

#include <optional>
#include <ostream>
#include <string_view>

#include "cli/file_argument.h"
#include "cli/port_write_plan.h"
#include "cli/verb_command_line.h"
#include "history/job_record.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli verify FILE [--com N | --port DEVICE]... [--choose leased|56k] [--json]\n"
    "                              [--log FILE]\n"
    "Detects the modem and tells whether it still holds what the configuration FILE says,\n"
    "field by field, without writing anything. Given several ports, verifies every modem at\n"
    "the same time; exit status 0 only when every port verified.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names); repeat\n"
    "                            for several modems\n"
    "  --choose leased|56k       which of the two models answering alike is attached:\n"
    "                            leased line (ORVANT-4) or advanced 56K (ORVANT-5);\n"
    "                            default: the file's model\n"
    "  --json                    print the result as one JSON document\n"
    "  --log FILE                log every byte on the line(s) into FILE\n";

}  // namespace

int RunVerifyVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("verify");
  std::string problem;
  std::optional<WriteJobOptions> options = ParseWriteJobOptions(line, args, problem);
  // Help is checked before the options, so --help prints the usage and answers 0 even when the
  // other words are wrong.
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  if (!options) {
    io.err << "orvant-cli verify: " << problem << "\n" << kUsage;
    return 2;
  }
  // Verify has no --verify switch of its own; the option is forced on after parsing.
  options->verify = true;
  if (!CheckReadableFile("verify", options->file, io.err)) {
    return 1;
  }
  const PlanJob job{"verify", job_words::kVerify, "nothing was verified",
                    [](const WritePlan& plan, PortUi& ui, VerbLink& link, PortResult& result) {
                      // The port starts out marked as succeeded. "verified" is the success text,
                      // and the prefix is empty, where the write verb passes "written, but ".
                      result.ok = true;
                      VerifyOnPort(plan, ui, link, result, "verified", "");
                    },
                    false};
  return RunPlanJobs(job, *options, line.output(), io);
}

}  // namespace orvant::cli
