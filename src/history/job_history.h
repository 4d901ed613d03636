#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/job_record.h"

struct sqlite3;

namespace orvant {

// The layout version of the history database that this program writes (PRAGMA user_version).
// An older database is brought up to it in place; a newer one is refused and left as it is.
inline constexpr int kHistorySchemaVersion = 2;

// The job history database: $XDG_DATA_HOME/orvant-wizard/history.sqlite.
std::string HistoryDatabasePath();

// One connection to the job history, a SQLite database in WAL mode with a busy time-out, so
// that several ports (threads) and several programs add their rows at the same time. Every
// operation answers a problem text (in the person's words, naming the file) or nothing.
//
//   JobHistory history(HistoryDatabasePath(), JobHistory::Open::Create);
//   if (history.problem()) { report *history.problem(); }
//   std::vector<JobRecord> rows;
//   history.Find(JobFilter{.failed_only = true}, rows);
class JobHistory {
 public:
  // Create makes the folder and the database when missing (a job recording its row);
  // Existing only opens what is there (a listing: no file is an empty history).
  enum class Open { Create, Existing };

  JobHistory(const std::string& path, Open open);
  ~JobHistory();
  JobHistory(const JobHistory&) = delete;
  JobHistory& operator=(const JobHistory&) = delete;

  // Why the history could not be opened; nothing when it is open, or when Existing found no
  // file (then Find lists nothing).
  const std::optional<std::string>& problem() const { return problem_; }

  // Adds the row; record.id is ignored.
  std::optional<std::string> Add(const JobRecord& record);
  // The rows the filter wants, newest first.
  std::optional<std::string> Find(const JobFilter& filter, std::vector<JobRecord>& rows);
  // Removes the rows older than a history time; *removed says how many went.
  std::optional<std::string> ForgetBefore(const std::string& when, int* removed);

 private:
  std::optional<std::string> Prepare(bool create);
  std::optional<std::string> Problem(const std::string& doing) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  std::optional<std::string> problem_;
};

}  // namespace orvant
