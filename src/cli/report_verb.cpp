/*
 * Turns the recorded job history into one saved HTML page. ReadOptions checks --since and --out,
 * and the history is searched with a filter holding that date. BuildSiteReport lays out the page
 * stamped with the current time, and WriteFileAtomically saves it. Help answers 0, a wrong command
 * line answers 2 with the usage on err, and a failed search or save answers 1.
 */
#include "cli/report_verb.h"

#include <chrono>
#include <ostream>
#include <string_view>

#include "cli/history_rows.h"
#include "cli/printed_text.h"
#include "cli/site_report.h"
#include "cli/verb_command_line.h"
#include "file/profile_file.h"
#include "history/history_dates.h"
#include "history/job_history.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli report [--since DATE] --out FILE\n"
    "Writes the jobs recorded on this machine as one printable HTML page for a site visit: a\n"
    "table of the modems (failures first) and the settings sent to each modem written.\n"
    "  --since DATE              only the jobs at or after this UTC date or time\n"
    "                            (2026-12-01, 2026-12-01T08:30); all jobs without it\n"
    "  --out FILE                save the page to this file\n";

struct ReportOptions {
  std::string since;
  std::string out;
};

std::optional<ReportOptions> ReadOptions(const std::vector<std::string>& args, std::string& problem,
                                         bool& help) {
  VerbCommandLine line("report");
  std::optional<std::string> since, out;
  line.AddValueOption("--since", since, "--since needs a date");
  line.AddValueOption("--out", out, "--out needs a file name");
  problem = line.Parse(args);
  help = line.HelpAsked();
  if (!problem.empty() || help) {
    return std::nullopt;
  }
  ReportOptions options;
  // The date is checked before --out, so a bad date is reported even when --out is missing too.
  if (std::optional<std::string> mistake = ReadDateOption("--since", since, options.since)) {
    problem = *mistake;
    return std::nullopt;
  }
  // --out is required but parsed as an optional value, so its absence is caught here rather than
  // by the parser.
  if (!out) {
    problem = "report needs --out FILE";
    return std::nullopt;
  }
  options.out = *out;
  return options;
}

}  // namespace

int RunReportVerb(const std::vector<std::string>& args, CliStreams& io) {
  std::string problem;
  bool help = false;
  const std::optional<ReportOptions> options = ReadOptions(args, problem, help);
  if (help) {
    io.out << kUsage;
    return 0;
  }
  if (!options) {
    io.err << "orvant-cli report: " << problem << "\n" << kUsage;
    return 2;
  }
  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  JobFilter filter;
  filter.since = options->since;
  std::vector<JobRecord> jobs;
  if (std::optional<std::string> failure = history.Find(filter, jobs)) {
    io.err << "orvant-cli report: " << *failure << "\n";
    return 1;
  }
  // Counted before jobs is moved into BuildSiteReport, after which the vector's state is
  // unspecified and unfit for the summary line.
  const std::size_t count = jobs.size();
  const std::string page = BuildSiteReport(std::move(jobs), options->since,
                                           HistoryTimestamp(std::chrono::system_clock::now()));
  const SaveResult saved = WriteFileAtomically(options->out, page);
  if (!saved.ok) {
    io.err << "orvant-cli report: the page could not be saved to " << options->out << ": "
           << saved.error << "\n";
    return 1;
  }
  io.out << "saved " << count << (count == 1 ? " job" : " jobs") << " to " << options->out << "\n";
  // A failed write of the summary line still turns the result into 1, even though the page was
  // saved.
  return FinishOutput("report", io);
}

}  // namespace orvant::cli
