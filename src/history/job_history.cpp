/*
 * Keeps the record of finished jobs in one SQLite database file. The constructor opens the file,
 * and in Create mode makes it, through Prepare, which sets the busy timeout, reads the layout
 * version, switches an older or current layout to WAL and then calls UpgradeHistorySchema. Add
 * inserts one row, Find selects the rows a filter matches (newest first) and ForgetBefore deletes
 * old rows. Each call prepares its own Statement, and ReadRow maps result columns onto JobRecord
 * in kStoredColumns order. When opening fails, db_ stays null and problem_ holds the reason, which
 * the operations then answer.
 */
#include "history/job_history.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/paths.h"
#include "history/history_schema.h"

namespace orvant {

namespace {

// How long a write waits for another writer before the row is given up: long enough for many
// ports finishing at once, short enough that a locked database never holds up a job for long.
constexpr int kBusyTimeoutMs = 3000;

// Add binds parameters 1 to 17 in this order, and ReadRow reads columns 1 to 17 in this order
// after id at column 0, so changing it means changing both.
constexpr const char* kStoredColumns =
    "at, program, user, port, by_id, usb_serial, model, revision, firmware, file, "
    "file_sha256, job, result, failed_step, message, verify, sent_commands";

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    // The handle is reset explicitly so that ok() reports the failure; finalizing a null handle
    // later does nothing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary text such as the result word in
    // Add is safe to bind. The explicit length stores the bytes as given, without any conversion.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  // An empty optional is stored as SQL NULL, not as "", so OptionalText can tell "not recorded"
  // apart from "recorded empty".
  void Bind(int index, const std::optional<std::string>& text) {
    if (text) {
      Bind(index, *text);
    } else {
      sqlite3_bind_null(statement_, index);
    }
  }
  void Bind(int index, int64_t number) { sqlite3_bind_int64(statement_, index, number); }

  std::string Text(int column) const {
    // A NULL column reads as "". The byte count is taken after the text pointer so that it
    // measures that same text.
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  std::optional<std::string> OptionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
      return std::nullopt;
    }
    return Text(column);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The record is "succeeded" only for that exact word; "failed", NULL or any other text reads as
// false.
JobRecord ReadRow(const Statement& row) {
  JobRecord record;
  record.id = sqlite3_column_int64(row.get(), 0);
  record.when = row.Text(1);
  record.program = row.Text(2);
  record.user = row.Text(3);
  record.port = row.Text(4);
  record.by_id = row.Text(5);
  record.usb_serial = row.Text(6);
  record.model = sqlite3_column_int(row.get(), 7);
  record.revision = row.Text(8);
  record.firmware = sqlite3_column_int(row.get(), 9);
  record.file = row.Text(10);
  record.file_sha256 = row.Text(11);
  record.job = row.Text(12);
  record.succeeded = row.Text(13) == "succeeded";
  record.failed_step = row.Text(14);
  record.message = row.Text(15);
  record.verify = row.OptionalText(16);
  record.sent_commands = row.OptionalText(17);
  return record;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string HistoryDatabasePath() {
  return DataDirectory() + "/history.sqlite";
}

// With Existing and no file, the constructor returns with db_ null and problem_ empty, so a
// listing sees an empty history and no file is created.
JobHistory::JobHistory(const std::string& path, Open open) : path_(path) {
  if (open == Open::Existing && !FileExists(path)) {
    return;
  }
  problem_ = Prepare(open == Open::Create);
  // sqlite3_open_v2 can hand back a handle even when it fails; closing it here leaves db_ null as
  // the single sign that the history is unusable.
  if (problem_ && db_ != nullptr) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

JobHistory::~JobHistory() {
  sqlite3_close(db_);
}

std::optional<std::string> JobHistory::Prepare(bool create) {
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  // A bare file name has no parent folder, so the database is opened in the current directory.
  if (create && !folder.empty() && !MakePrivateFolder(folder)) {
    return "the job history cannot be kept in " + folder + ": the folder cannot be created";
  }
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // Problem falls back to "out of memory" when SQLite could not allocate a handle at all.
    return Problem("opening it");
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The last connection to close would otherwise fold the WAL into the database and sync it to
  // disk, which costs a job tens of milliseconds; SQLite folds it in as it grows instead.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A newer layout is refused before anything (the journal mode included) is written to it.
  const int version = HistorySchemaVersion(db_);
  if (version < 0) {
    return Problem("reading it");
  }
  if (version <= kHistorySchemaVersion &&
      (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
       sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)) {
    return Problem("setting it up");
  }
  // A failed upgrade is reported as the file being unusable rather than as a step that failed.
  if (std::optional<std::string> problem = UpgradeHistorySchema(db_)) {
    return "the job history " + path_ + " cannot be used: " + *problem;
  }
  return std::nullopt;
}

std::optional<std::string> JobHistory::Problem(const std::string& doing) const {
  return "the job history " + path_ + " failed on " + doing + ": " +
         (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
}

std::optional<std::string> JobHistory::Add(const JobRecord& record) {
  if (db_ == nullptr) {
    // When Existing found no file, problem_ is empty, so Add reports "not open" instead of a false
    // success.
    return problem_ ? problem_ : std::optional<std::string>("the job history is not open");
  }
  Statement insert(db_, std::string("INSERT INTO jobs (") + kStoredColumns +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  if (!insert.ok()) {
    return Problem("adding a row");
  }
  insert.Bind(1, record.when);
  insert.Bind(2, record.program);
  insert.Bind(3, record.user);
  insert.Bind(4, record.port);
  insert.Bind(5, record.by_id);
  insert.Bind(6, record.usb_serial);
  insert.Bind(7, int64_t{record.model});
  insert.Bind(8, record.revision);
  insert.Bind(9, int64_t{record.firmware});
  insert.Bind(10, record.file);
  insert.Bind(11, record.file_sha256);
  insert.Bind(12, record.job);
  // These two words are the ones ReadRow and Find's failed-only test compare against.
  insert.Bind(13, std::string(record.succeeded ? "succeeded" : "failed"));
  insert.Bind(14, record.failed_step);
  insert.Bind(15, record.message);
  insert.Bind(16, record.verify);
  insert.Bind(17, record.sent_commands);
  // After the busy timeout runs out, a locked database fails here too, and the row is not stored.
  if (sqlite3_step(insert.get()) != SQLITE_DONE) {
    return Problem("adding a row");
  }
  return std::nullopt;
}

std::optional<std::string> JobHistory::Find(const JobFilter& filter, std::vector<JobRecord>& rows) {
  // The rows are cleared first, so older contents never mix in; an error partway through keeps the
  // rows read so far.
  rows.clear();
  if (db_ == nullptr) {
    // problem_ is empty when Existing found no file, so the answer is success with no rows.
    return problem_;
  }
  // Each parameter is tested against '' or 0, so an empty filter field matches every row. ?1
  // matches either the port or its by-id name. Times compare as text, so since
  // "2026-12-13T00:00:00Z" keeps "2026-12-13T07:54:18Z". Rows from the same second come out in
  // reverse insertion order.
  Statement query(db_, std::string("SELECT id, ") + kStoredColumns +
                           " FROM jobs WHERE (?1 = '' OR port = ?1 OR by_id = ?1)"
                           " AND (?2 = '' OR at >= ?2) AND (?3 = '' OR file = ?3)"
                           " AND (?4 = 0 OR result <> 'succeeded') ORDER BY at DESC, id DESC");
  if (!query.ok()) {
    return Problem("reading it");
  }
  query.Bind(1, filter.port);
  query.Bind(2, filter.since);
  query.Bind(3, filter.file);
  query.Bind(4, int64_t{filter.failed_only ? 1 : 0});
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
    rows.push_back(ReadRow(query));
  }
  if (step != SQLITE_DONE) {
    return Problem("reading it");
  }
  return std::nullopt;
}

std::optional<std::string> JobHistory::ForgetBefore(const std::string& when, int* removed) {
  *removed = 0;
  if (db_ == nullptr) {
    return problem_;
  }
  // The comparison is strict, so a row stamped exactly at `when` stays.
  Statement remove(db_, "DELETE FROM jobs WHERE at < ?1");
  if (!remove.ok()) {
    return Problem("removing old rows");
  }
  remove.Bind(1, when);
  // sqlite3_changes counts the rows of this connection's latest statement, which is this DELETE.
  if (sqlite3_step(remove.get()) != SQLITE_DONE) {
    return Problem("removing old rows");
  }
  *removed = sqlite3_changes(db_);
  return std::nullopt;
}

}  // namespace orvant
