/*
 * Builds the self-contained HTML page of a site visit from job records. BuildSiteReport sorts the
 * jobs failures first and writes a summary and one table row per job through WriteJobRow. It then
 * writes one section of sent commands per successful write through WriteSentCommands. Port, path
 * and modem texts go through SystemCell or ModemCell, both ending in HtmlEscaped.
 */
#include "cli/site_report.h"

#include <algorithm>
#include <sstream>

#include "cli/history_rows.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

// Inline so the page needs no other file; tr.failed tints failed rows, and the print rules keep a
// row or a write's section on one page.
constexpr const char* kStyle =
    "body{font-family:sans-serif;font-size:10pt;margin:1.5em;color:#000}"
    "h1{font-size:16pt}h2{font-size:13pt;margin-top:1.5em}h3{font-size:11pt;margin-bottom:.3em}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #888;padding:.2em .4em;text-align:left;vertical-align:top}"
    "th{background:#eee}tr.failed td{background:#fdd}"
    ".hash{font-family:monospace;font-size:8pt;word-break:break-all}"
    "pre{border:1px solid #888;padding:.4em;white-space:pre-wrap;word-break:break-all}"
    "@media print{body{margin:0}tr,section{page-break-inside:avoid}th{background:#ddd}}";

// A text from the system (port, path), escaped, with control bytes shown.
std::string SystemCell(std::string_view text) {
  return HtmlEscaped(SystemText(text));
}

// A text from the modem or a configuration file (Windows-1252), in UTF-8, escaped.
std::string ModemCell(std::string_view bytes) {
  // An empty field shows as a dash, so no cell is left blank.
  if (bytes.empty()) {
    return "-";
  }
  return HtmlEscaped(VisibleBytes(bytes, {.windows1252_in_utf8 = true}));
}

std::string ResultCell(const JobRecord& job) {
  std::string cell = JobResultText(job);
  // Added only for a failure that recorded a step or a message; a missing one shows as a dash, so
  // message X alone gives '-: X'.
  if (!job.succeeded && (!job.failed_step.empty() || !job.message.empty())) {
    cell += "<br>" + ModemCell(job.failed_step) + ": " + ModemCell(job.message);
  }
  return cell;
}

void WriteJobRow(const JobRecord& job, std::ostream& page) {
  page << "<tr" << (job.succeeded ? "" : " class=\"failed\"") << "><td>" << SystemCell(job.port)
       << "</td><td>" << SystemCell(job.by_id) << "</td><td>" << JobModelText(job) << "</td><td>"
       << ModemCell(job.revision) << "</td><td>" << JobFirmwareText(job) << "</td><td>"
       << SystemCell(job.file) << "</td><td class=\"hash\">" << SystemCell(job.file_sha256)
       << "</td><td>" << HtmlEscaped(job.job) << "</td><td>" << ResultCell(job) << "</td><td>"
       << (job.verify ? ModemCell(*job.verify) : std::string("not verified")) << "</td><td>"
       << HtmlEscaped(job.when) << "</td></tr>\n";
}

void WriteSentCommands(const JobRecord& job, std::ostream& page) {
  page << "<section><h3>" << SystemCell(job.port) << " &ndash; " << JobModelText(job) << ", "
       << HtmlEscaped(job.when) << "</h3>\n";
  // A successful write whose record lacks its commands still gets a section, with a note instead.
  if (!job.sent_commands) {
    page << "<p>The commands of this write were not recorded.</p></section>\n";
    return;
  }
  page << "<pre>";
  // Each line goes through ModemCell on its own, so an empty line in the listing prints as a dash.
  std::istringstream lines(*job.sent_commands);
  for (std::string line; std::getline(lines, line);) {
    page << ModemCell(line) << "\n";
  }
  page << "</pre></section>\n";
}

// Failures first; within each group the newest first, as the history lists them.
void SortFailuresFirst(std::vector<JobRecord>& jobs) {
  std::stable_sort(jobs.begin(), jobs.end(), [](const JobRecord& a, const JobRecord& b) {
    // True only for a failure before a success, so failures come first; stable_sort keeps each
    // group in the caller's order.
    return !a.succeeded && b.succeeded;
  });
}

}  // namespace

// Works byte by byte, so UTF-8 sequences pass through unchanged; escaping both quotes makes the
// text fit inside either kind of attribute.
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string BuildSiteReport(std::vector<JobRecord> jobs, const std::string& since,
                            const std::string& made) {
  SortFailuresFirst(jobs);
  // For the summary: 5 jobs with 2 failures print '5 jobs, 2 failed'.
  const auto failed =
      std::count_if(jobs.begin(), jobs.end(), [](const JobRecord& job) { return !job.succeeded; });
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
       << "<title>Modem commissioning record</title>\n<style>" << kStyle << "</style></head>\n"
       << "<body>\n<h1>Modem commissioning record</h1>\n<p>Jobs "
       << (since.empty() ? std::string("of the whole history") : "since " + HtmlEscaped(since))
       << ", made " << HtmlEscaped(made) << ": " << jobs.size() << " jobs, " << failed
       << " failed. Times are UTC.</p>\n<h2>Modems</h2>\n<table>\n<thead><tr><th>Port</th>"
       << "<th>By-id name</th><th>Model</th><th>Revision</th><th>Firmware</th><th>File</th>"
       << "<th>SHA-256 of the file</th><th>Job</th><th>Result</th><th>Verified</th>"
       << "<th>Time</th></tr></thead>\n<tbody>\n";
  for (const JobRecord& job : jobs) {
    WriteJobRow(job, page);
  }
  page << "</tbody>\n</table>\n<h2>Settings sent</h2>\n";
  bool any_write = false;
  for (const JobRecord& job : jobs) {
    // Only successful writes get a section, in the sorted order; a failed write appears in the
    // table alone.
    if (job.job == job_words::kWrite && job.succeeded) {
      WriteSentCommands(job, page);
      any_write = true;
    }
  }
  if (!any_write) {
    page << "<p>No modem was written.</p>\n";
  }
  page << "</body></html>\n";
  return page.str();
}

}  // namespace orvant::cli
