#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvant {

// The UTC time of a history row, ISO 8601 to the second: "2026-12-13T07:54:18Z". Rows sort by
// this text.
std::string HistoryTimestamp(std::chrono::system_clock::time_point when);

// A date or time a person gives on the command line, as a history time: "2026-12-01" (the
// start of that day), "2026-12-01T08:30", "2026-12-01 08:30:15" or the same with a trailing
// "Z". Times are UTC. Nothing when the text is none of these or names no real day.
std::optional<std::string> ParseHistoryDate(std::string_view text);

}  // namespace orvant
