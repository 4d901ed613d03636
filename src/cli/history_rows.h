#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "history/job_record.h"

namespace orvant::cli {

// How the history and report verbs show a recorded job.

// "ORVANT-2", or "-" when the job found no model.
std::string JobModelText(const JobRecord& record);
// "succeeded" or "failed".
std::string JobResultText(const JobRecord& record);
// "V1.06", or "-" when the firmware was not read.
std::string JobFirmwareText(const JobRecord& record);

// A text from the system (a port, a path) for a terminal: its UTF-8 as it is, but every control
// byte as \xHH, so that a file name cannot act on the terminal; "-" when empty.
std::string SystemText(std::string_view text);

// The job as one JSON object; texts from the modem converted from Windows-1252, fields that were
// not recorded null.
nlohmann::json JobJson(const JobRecord& record);

// Reads a date option's value (--since, --forget-before) into a history time. Answers the
// mistake ("--since takes a date such as 2026-12-01 or 2026-12-01T08:30 (UTC), not 'soon'")
// or nothing.
std::optional<std::string> ReadDateOption(std::string_view name,
                                          const std::optional<std::string>& value,
                                          std::string& when);

}  // namespace orvant::cli
