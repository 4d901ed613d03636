/*
 * Stores one finished job by opening a fresh Create-mode JobHistory for each call, filling in the
 * record's missing time and user, making its file path absolute and adding it. The connection
 * closes as the call returns. HistoryProblemOnce lets only the first reported problem through.
 */
#include "history/record_job.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "history/history_dates.h"
#include "history/job_history.h"
#include "link/serial_device_facts.h"

namespace orvant {

namespace {

// The login name of the user the program runs as; the user id when the system has no name.
std::string LoginName() {
  // getpwuid_r puts the entry's strings in this buffer. If the buffer is too small or the user has
  // no entry, the lookup yields nothing and the numeric user id is used.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return std::to_string(getuid());
}

// The record is taken by value, so the caller's copy stays unchanged. An empty file stays empty.
JobRecord Completed(JobRecord record) {
  if (record.when.empty()) {
    record.when = HistoryTimestamp(std::chrono::system_clock::now());
  }
  if (record.user.empty()) {
    record.user = LoginName();
  }
  if (!record.file.empty()) {
    record.file = AbsolutePath(record.file);
  }
  return record;
}

}  // namespace

void AddPortIdentity(JobRecord& record, const std::string& device) {
  const SerialDeviceFacts facts = DescribeSerialDeviceIdentity(device);
  record.by_id = facts.by_id;
  record.usb_serial = facts.usb_serial;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // lexically_normal removes "." and ".." without touching the disk, so "/home/a/../b/./c.cfg"
  // becomes "/home/b/c.cfg".
  return error ? path : absolute.lexically_normal().string();
}

std::optional<std::string> RecordJob(const JobRecord& record) {
  return RecordJobAt(HistoryDatabasePath(), record);
}

std::optional<std::string> RecordJobAt(const std::string& path, const JobRecord& record) {
  JobHistory history(path, JobHistory::Open::Create);
  if (history.problem()) {
    return history.problem();
  }
  return history.Add(Completed(record));
}

std::optional<std::string> HistoryProblemOnce::Pass(const std::optional<std::string>& problem) {
  // exchange sets the flag and returns its old value atomically, so among concurrent callers with
  // problems only the first sees false. No problem never sets the flag.
  if (!problem || reported_.exchange(true)) {
    return std::nullopt;
  }
  return problem;
}

}  // namespace orvant
