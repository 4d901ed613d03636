#include "history/history_schema.h"

#include <sqlite3.h>

#include <array>

#include "history/job_history.h"

namespace orvant {

namespace {

// Step n brings a database of version n to version n + 1. A new step goes at the end, and
// kHistorySchemaVersion grows by one with it.
constexpr std::array<const char*, kHistorySchemaVersion> kUpgradeSteps = {
    // 0 -> 1: the jobs, one row each.
    "CREATE TABLE jobs ("
    " id INTEGER PRIMARY KEY,"
    " at TEXT NOT NULL,"
    " program TEXT NOT NULL,"
    " user TEXT NOT NULL,"
    " port TEXT NOT NULL,"
    " by_id TEXT NOT NULL,"
    " usb_serial TEXT NOT NULL,"
    " model INTEGER NOT NULL,"
    " revision TEXT NOT NULL,"
    " firmware INTEGER NOT NULL,"
    " file TEXT NOT NULL,"
    " file_sha256 TEXT NOT NULL,"
    " job TEXT NOT NULL,"
    " result TEXT NOT NULL,"
    " failed_step TEXT NOT NULL,"
    " message TEXT NOT NULL,"
    " verify TEXT);"
    "CREATE INDEX jobs_at ON jobs(at);",
    // 1 -> 2: the commands a write sent, for the site report.
    "ALTER TABLE jobs ADD COLUMN sent_commands TEXT;",
};

bool Execute(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string NewerText(int version) {
  return "it was written by a newer version of the program (layout " + std::to_string(version) +
         ", this one knows layouts up to " + std::to_string(kHistorySchemaVersion) +
         "); it is left as it is";
}

}  // namespace

int HistorySchemaVersion(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    version = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return version;
}

std::optional<std::string> UpgradeHistorySchema(sqlite3* db) {
  // The usual case, an up-to-date history, takes no write lock (a listing then works on a
  // history the user may only read).
  if (HistorySchemaVersion(db) == kHistorySchemaVersion) {
    return std::nullopt;
  }
  if (!Execute(db, "BEGIN IMMEDIATE")) {
    return std::string(sqlite3_errmsg(db));
  }
  const int version = HistorySchemaVersion(db);
  std::optional<std::string> problem;
  if (version < 0) {
    problem = sqlite3_errmsg(db);
  } else if (version > kHistorySchemaVersion) {
    problem = NewerText(version);
  }
  for (int step = version; !problem && step < kHistorySchemaVersion; ++step) {
    if (!Execute(db, kUpgradeSteps[static_cast<std::size_t>(step)]) ||
        !Execute(db, "PRAGMA user_version = " + std::to_string(step + 1))) {
      problem = sqlite3_errmsg(db);
    }
  }
  if (problem) {
    Execute(db, "ROLLBACK");
    return problem;
  }
  if (!Execute(db, "COMMIT")) {
    problem = sqlite3_errmsg(db);
    Execute(db, "ROLLBACK");
  }
  return problem;
}

}  // namespace orvant
