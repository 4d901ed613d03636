#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/job_record.h"

namespace orvant::cli {

// The text of a text for an HTML page: & < > " and ' as entities.
std::string HtmlEscaped(std::string_view text);

// The page of a site visit: one self-contained, printable HTML document (its style inline, no
// outside references, every text escaped) with a table of the jobs, failures first and each
// group newest first (port, by-id name, model, revision, firmware, file and its SHA-256, job,
// result, verified, time), then for each successful write the commands it sent, a line each.
// `since` is the history time the jobs start at ("" for all), `made` the time of the report.
std::string BuildSiteReport(std::vector<JobRecord> jobs, const std::string& since,
                            const std::string& made);

}  // namespace orvant::cli
