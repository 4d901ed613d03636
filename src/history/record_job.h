#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "history/job_record.h"

namespace orvant {

// Records one finished job in the job history (HistoryDatabasePath()), creating the folder and
// the database when missing. Fills record.when (now) and record.user (the login name) when they
// are empty, and makes a relative record.file absolute. Answers a problem text when the row
// could not be stored; the job itself has succeeded or failed regardless, so the caller says
// the problem once (see HistoryProblemOnce) and goes on. Safe to call from many ports'
// threads at once: each call has its own connection, and the database serializes the writes.
//
//   JobRecord record{.program = "orvant-cli", .port = device, .job = job_words::kWrite};
//   AddPortIdentity(record, device);
//   record.model = identity.model;   // revision and firmware likewise
//   record.file = file;
//   record.file_sha256 = FileSha256(file).value_or("");
//   record.succeeded = job.Succeeded();
//   if (auto problem = RecordJob(record)) { problems.Say(*problem); }
std::optional<std::string> RecordJob(const JobRecord& record);
// The same into the database at path (tests, or a history kept elsewhere).
std::optional<std::string> RecordJobAt(const std::string& path, const JobRecord& record);

// Fills record.by_id and record.usb_serial from what the system tells about the device (its
// /dev/serial/by-id name, the USB adaptor's serial number), without opening the device; both
// stay empty for a device without them (a pseudo-terminal, a built-in port).
void AddPortIdentity(JobRecord& record, const std::string& device);

// A configuration file's path as the history keeps it: absolute, without "." and "..".
std::string AbsolutePath(const std::string& path);

// Lets only the first of many history problems through, so that eight ports that cannot write
// their rows say so once, not eight times. Thread-safe.
class HistoryProblemOnce {
 public:
  // The problem to report, or nothing when there is none or one was already reported.
  std::optional<std::string> Pass(const std::optional<std::string>& problem);

 private:
  std::atomic<bool> reported_{false};
};

}  // namespace orvant
