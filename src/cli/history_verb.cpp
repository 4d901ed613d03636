/*
 * Implements the history verb, which lists recorded jobs from the history database or, with
 * --forget-before, removes old ones. ReadOptions turns the command line into a JobFilter and
 * checks both dates. RunHistoryVerb then either forgets, or fetches the matching rows with Find
 * and prints each one as JSON or as a line with indented detail lines. A wrong command line gives
 * status 2 and a database failure 1; otherwise the status is FinishOutput's.
 */
#include "cli/history_verb.h"

#include <ostream>
#include <string_view>

#include "cli/history_rows.h"
#include "cli/output_options.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "history/job_history.h"
#include "history/record_job.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli history [--port DEVICE] [--since DATE] [--file FILE] [--failed] [--json]\n"
    "       orvant-cli history --forget-before DATE\n"
    "Lists the jobs recorded on this machine (detect, write, verify, read-back, password\n"
    "change), newest first. Dates are UTC: 2026-12-01, 2026-12-01T08:30 or 2026-12-01 08:30:15.\n"
    "  --port DEVICE             only the jobs on this port (as given, or its by-id name)\n"
    "  --since DATE              only the jobs at or after this date or time\n"
    "  --file FILE               only the jobs with this configuration file\n"
    "  --failed                  only the jobs that failed\n"
    "  --json                    print the jobs as one JSON document\n"
    "  --forget-before DATE      remove the jobs before this date or time, and list nothing\n";

struct HistoryOptions {
  JobFilter filter;
  bool json = false;
  // Set only when --forget-before was given and its date parsed; its presence selects forgetting
  // instead of listing.
  std::optional<std::string> forget_before;
};

// The options, or the mistake in `problem`.
std::optional<HistoryOptions> ReadOptions(const std::vector<std::string>& args,
                                          std::string& problem, bool& help) {
  VerbCommandLine line("history");
  std::optional<std::string> port, since, file, forget;
  HistoryOptions options;
  line.AddValueOption("--port", port, "--port takes a device path, such as /dev/ttyUSB0");
  line.AddValueOption("--since", since, "--since needs a date");
  line.AddValueOption("--file", file, "--file needs a file name");
  line.AddFlagOption("--failed", options.filter.failed_only);
  line.AddJsonOption();
  line.AddValueOption("--forget-before", forget, "--forget-before needs a date");
  problem = line.Parse(args);
  // The caller tests help before the options, so a help request prints the usage with status 0.
  help = line.HelpAsked();
  if (!problem.empty() || help) {
    return std::nullopt;
  }
  // --since goes straight into the filter; without it the filter's since stays as JobFilter sets
  // it.
  if (std::optional<std::string> mistake = ReadDateOption("--since", since, options.filter.since)) {
    problem = *mistake;
    return std::nullopt;
  }
  if (forget) {
    std::string when;
    if (std::optional<std::string> mistake = ReadDateOption("--forget-before", forget, when)) {
      problem = *mistake;
      return std::nullopt;
    }
    // Forgetting takes no other option: any listing option beside it, e.g. "--forget-before
    // 2026-01-01 --failed", is a command-line mistake.
    if (port || since || file || options.filter.failed_only || line.output().json) {
      problem = "--forget-before takes no other option";
      return std::nullopt;
    }
    options.forget_before = when;
  }
  options.filter.port = port.value_or("");
  // The file is compared as an absolute path, so a relative name is first resolved against the
  // current folder.
  options.filter.file = file ? AbsolutePath(*file) : std::string();
  options.json = line.output().json;
  return options;
}

void PrintJob(const JobRecord& record, const TextPrinter& printed, std::ostream& out) {
  // Fields are separated by two spaces. Port and file are system texts with control bytes escaped;
  // the revision, a modem text, goes through the TextPrinter.
  out << record.when << "  " << record.job << "  " << JobResultText(record) << "  "
      << SystemText(record.port) << "  " << JobModelText(record) << "  "
      << (record.revision.empty() ? std::string("-") : printed(record.revision)) << "  "
      << JobFirmwareText(record) << "  " << SystemText(record.file) << "\n";
  if (!record.by_id.empty()) {
    out << "    by-id: " << SystemText(record.by_id) << "\n";
  }
  if (!record.file_sha256.empty()) {
    out << "    sha256: " << record.file_sha256 << "\n";
  }
  // A failure without a recorded step prints only the message; with one, the step comes first.
  if (!record.succeeded) {
    if (record.failed_step.empty()) {
      out << "    failed: " << printed(record.message) << "\n";
    } else {
      out << "    failed at: " << printed(record.failed_step) << ": " << printed(record.message)
          << "\n";
    }
  }
  if (record.verify) {
    out << "    verify: " << printed(*record.verify) << "\n";
  }
}

int ForgetJobs(const std::string& before, CliStreams& io) {
  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  int removed = 0;
  // A database failure ends with status 1 and prints no count.
  if (std::optional<std::string> problem = history.ForgetBefore(before, &removed)) {
    io.err << "orvant-cli history: " << *problem << "\n";
    return 1;
  }
  // "job" is singular only for exactly one, e.g. "removed 0 jobs before ...".
  io.out << "removed " << removed << (removed == 1 ? " job" : " jobs") << " before " << before
         << "\n";
  return FinishOutput("history", io);
}

}  // namespace

int RunHistoryVerb(const std::vector<std::string>& args, CliStreams& io) {
  std::string problem;
  bool help = false;
  const std::optional<HistoryOptions> options = ReadOptions(args, problem, help);
  if (help) {
    io.out << kUsage;
    return 0;
  }
  if (!options) {
    io.err << "orvant-cli history: " << problem << "\n" << kUsage;
    return 2;
  }
  if (options->forget_before) {
    return ForgetJobs(*options->forget_before, io);
  }
  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  std::vector<JobRecord> rows;
  // Find's answer is the failure's text; nothing means the rows were filled.
  if (std::optional<std::string> failure = history.Find(options->filter, rows)) {
    io.err << "orvant-cli history: " << *failure << "\n";
    return 1;
  }
  if (options->json) {
    // With no matching rows the document is still printed, with an empty jobs array.
    nlohmann::json jobs = nlohmann::json::array();
    for (const JobRecord& record : rows) {
      jobs.push_back(JobJson(record));
    }
    PrintJson({{"verb", "history"}, {"jobs", jobs}}, io.out);
  } else {
    const TextPrinter printed(io, false);
    for (const JobRecord& record : rows) {
      PrintJob(record, printed, io.out);
    }
  }
  return FinishOutput("history", io);
}

}  // namespace orvant::cli
