/*
 * Checks the job history from start to finish: where its database lives, that RecordJob and
 * RecordJobAt store rows that JobHistory::Find gives back newest first and filtered, that
 * ForgetBefore prunes old rows, and how an older layout, a newer layout, a file that is not a
 * database and a folder that cannot be made are handled. Each test works inside a TempDir, either
 * by pointing XDG_DATA_HOME at it or by passing a path directly, and reads back through a
 * JobHistory opened with Open::Existing. RunSql builds databases by hand over its own sqlite
 * connection, so the upgrade and refusal paths start from files the recorder did not write. The
 * last tests cover the date parser, the timestamp formatter and the file digest helpers.
 */
#include "history/job_history.h"
#include "history/sample_jobs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "app/app_test_util.h"
#include "history/file_digest.h"
#include "history/history_dates.h"
#include "history/history_schema.h"
#include "history/record_job.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;

// Shorthand for the shared sample write. An empty when is passed on as it is; the first recording
// test expects the recorder to stamp the current time in that case.
JobRecord Job(const std::string& when, const std::string& port, bool succeeded) {
  return history_test::SampleWrite(when, port, succeeded);
}

// Runs sql on the database at path with a fresh connection (a database as another program or
// an older or newer version of this one left it).
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT inside a void helper only returns from the helper, so a failed open stops the SQL
  // but not the calling test.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The sqlite error text is streamed into the failure message so a bad statement names itself;
  // error stays null when the statements ran.
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
  // sqlite3_free accepts a null pointer, so this is needed only for the error path.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Reduces rows to their ports in the order Find returned them, so one equality checks both which
// rows matched and their order.
std::vector<std::string> Ports(const std::vector<JobRecord>& rows) {
  std::vector<std::string> ports;
  for (const JobRecord& row : rows) {
    ports.push_back(row.port);
  }
  return ports;
}

TEST(JobHistoryTest, LivesInTheUsersDataFolder) {
  {
    // The trailing slash in the variable must not produce a doubled separator in the path.
    ScopedEnv data("XDG_DATA_HOME", "/srv/data/");
    EXPECT_EQ(HistoryDatabasePath(), "/srv/data/orvant-wizard/history.sqlite");
  }
  // With XDG_DATA_HOME unset, the path falls back to HOME/.local/share; the inner block has
  // already restored the first ScopedEnv.
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", "/home/tech");
  EXPECT_EQ(HistoryDatabasePath(), "/home/tech/.local/share/orvant-wizard/history.sqlite");
}

TEST(JobHistoryTest, RecordJobCreatesTheDatabaseAndKeepsEveryField) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.path());
  JobRecord record = Job("", "/dev/ttyUSB0", false);
  record.by_id = "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0";
  record.usb_serial = "A1";
  record.revision = "Rev\x85 2";  // a Windows-1252 byte from the modem stays as it is
  record.file = "site.qmx";
  record.verify = "verified";
  record.sent_commands = "AT&F\nAT&W0";
  // RecordJob writes to HistoryDatabasePath(), which now points inside the temp dir and does not
  // exist yet; nullopt means no problem was reported.
  ASSERT_EQ(RecordJob(record), std::nullopt);

  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  ASSERT_EQ(history.problem(), std::nullopt);
  std::vector<JobRecord> rows;
  ASSERT_EQ(history.Find({}, rows), std::nullopt);
  ASSERT_EQ(rows.size(), 1U);
  const JobRecord& row = rows[0];
  EXPECT_EQ(ParseHistoryDate(row.when), row.when);  // now, in the history's own form
  EXPECT_FALSE(row.user.empty());
  EXPECT_EQ(row.by_id, record.by_id);
  EXPECT_EQ(row.usb_serial, "A1");
  EXPECT_EQ(row.revision, "Rev\x85 2");
  EXPECT_EQ(row.firmware, 0x0106);
  // The relative name "site.qmx" comes back as an absolute path that still ends in the given name.
  EXPECT_EQ(row.file.front(), '/');
  EXPECT_EQ(row.file.substr(row.file.size() - 9), "/site.qmx");
  EXPECT_FALSE(row.succeeded);
  // The failed step and message come from SampleWrite, because this record was built with
  // succeeded false.
  EXPECT_EQ(row.failed_step, "Writing the setup line");
  EXPECT_EQ(row.verify, "verified");
  EXPECT_EQ(row.sent_commands, "AT&F\nAT&W0");
}

TEST(JobHistoryTest, FindsNewestFirstAndFilters) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  JobRecord by_id = Job("2026-12-02T09:00:00Z", "/dev/ttyUSB1", true);
  by_id.by_id = "/dev/serial/by-id/usb-B";
  JobRecord other_file = Job("2026-12-03T09:00:00Z", "/dev/ttyUSB2", true);
  other_file.file = "/sites/south.qmx";
  // Stored in this order: USB0 on the 1st (failed), USB1 on the 2nd (by-id set), USB2 on the 3rd
  // (other file), then USB0 on the 3rd in the same second as USB2.
  for (const JobRecord& record : {Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", false), by_id,
                                  other_file, Job("2026-12-03T09:00:00Z", "/dev/ttyUSB0", true)}) {
    ASSERT_EQ(RecordJobAt(path, record), std::nullopt);
  }
  struct Case {
    const char* name;
    JobFilter filter;
    std::vector<std::string> ports;
  };
  // An empty string or false leaves that part of the filter open, so each case narrows on one
  // field unless it sets several.
  const auto filter = [](std::string port, std::string since, std::string file, bool failed) {
    JobFilter result;
    result.port = std::move(port);
    result.since = std::move(since);
    result.file = std::move(file);
    result.failed_only = failed;
    return result;
  };
  // Worked through the four rows: newest first puts the two rows of the 3rd ahead, the
  // later-stored USB0 before USB2. A since of 00:00 on the 2nd drops only the row of the 1st. The
  // single failed row is USB0 on the 1st, so joining it with since the 2nd leaves nothing.
  const std::vector<Case> cases = {
      {"everything, newest first (same second: last stored first)",
       {},
       {"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB1", "/dev/ttyUSB0"}},
      {"port as given", filter("/dev/ttyUSB0", "", "", false), {"/dev/ttyUSB0", "/dev/ttyUSB0"}},
      {"port by its by-id name",
       filter("/dev/serial/by-id/usb-B", "", "", false),
       {"/dev/ttyUSB1"}},
      {"since a time",
       filter("", "2026-12-02T00:00:00Z", "", false),
       {"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB1"}},
      {"file", filter("", "", "/sites/south.qmx", false), {"/dev/ttyUSB2"}},
      {"failed", filter("", "", "", true), {"/dev/ttyUSB0"}},
      {"all together", filter("/dev/ttyUSB0", "2026-12-02T00:00:00Z", "", true), {}},
  };
  JobHistory history(path, JobHistory::Open::Existing);
  for (const Case& c : cases) {
    std::vector<JobRecord> rows;
    ASSERT_EQ(history.Find(c.filter, rows), std::nullopt) << c.name;
    EXPECT_EQ(Ports(rows), c.ports) << c.name;
  }
}

// The two rows sit one second either side of the cutoff, so the test pins the boundary: a row
// stamped exactly at the cutoff is kept.
TEST(JobHistoryTest, ForgetBeforeRemovesOnlyOlderRows) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  ASSERT_EQ(RecordJobAt(path, Job("2026-11-30T23:59:59Z", "old", true)), std::nullopt);
  ASSERT_EQ(RecordJobAt(path, Job("2026-12-01T00:00:00Z", "kept", true)), std::nullopt);
  JobHistory history(path, JobHistory::Open::Existing);
  // Starting at -1 shows that ForgetBefore really wrote the count rather than leaving it
  // untouched.
  int removed = -1;
  ASSERT_EQ(history.ForgetBefore("2026-12-01T00:00:00Z", &removed), std::nullopt);
  EXPECT_EQ(removed, 1);
  std::vector<JobRecord> rows;
  ASSERT_EQ(history.Find({}, rows), std::nullopt);
  EXPECT_EQ(Ports(rows), std::vector<std::string>{"kept"});
}

TEST(JobHistoryTest, AListingOfNoHistoryCreatesNothing) {
  TempDir dir;
  const std::string path = dir / "none/history.sqlite";
  // The folder "none" does not exist, so this is a listing before any job was ever recorded.
  JobHistory history(path, JobHistory::Open::Existing);
  EXPECT_EQ(history.problem(), std::nullopt);
  // rows starts with one stale entry so the test can see that Find clears the vector instead of
  // appending.
  std::vector<JobRecord> rows{Job("x", "y", true)};
  EXPECT_EQ(history.Find({}, rows), std::nullopt);
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

TEST(JobHistoryTest, UpgradesTheFirstLayoutInPlaceKeepingItsRows) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  // Layout 1 as another build left it: user_version 1, a row with id 7, and no sent_commands
  // column.
  RunSql(path,
         "CREATE TABLE jobs (id INTEGER PRIMARY KEY, at TEXT NOT NULL, program TEXT NOT NULL,"
         " user TEXT NOT NULL, port TEXT NOT NULL, by_id TEXT NOT NULL, usb_serial TEXT NOT NULL,"
         " model INTEGER NOT NULL, revision TEXT NOT NULL, firmware INTEGER NOT NULL,"
         " file TEXT NOT NULL, file_sha256 TEXT NOT NULL, job TEXT NOT NULL,"
         " result TEXT NOT NULL, failed_step TEXT NOT NULL, message TEXT NOT NULL, verify TEXT);"
         "CREATE INDEX jobs_at ON jobs(at);"
         "INSERT INTO jobs VALUES (7, '2026-01-05T10:00:00Z', 'orvant-cli', 'tech',"
         " '/dev/ttyUSB3', '', '', 3, 'Rev 1', 262, '', '', 'detect', 'succeeded', '', '', NULL);"
         "PRAGMA user_version = 1;");
  // Recording into the old file has to upgrade it in place rather than replace it, or row 7 would
  // be lost.
  ASSERT_EQ(RecordJobAt(path, Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true)), std::nullopt);
  JobHistory history(path, JobHistory::Open::Existing);
  std::vector<JobRecord> rows;
  ASSERT_EQ(history.Find({}, rows), std::nullopt);
  ASSERT_EQ(Ports(rows), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB3"}));
  EXPECT_EQ(rows[1].id, 7);
  EXPECT_EQ(rows[1].job, "detect");
  // Columns added by the upgrade read back as nullopt for rows that predate them, not as an empty
  // string.
  EXPECT_EQ(rows[1].sent_commands, std::nullopt);
}

TEST(JobHistoryTest, RefusesANewerLayoutAndLeavesItAsItIs) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  RunSql(path,
         "CREATE TABLE jobs (id INTEGER PRIMARY KEY, at TEXT, shape TEXT);"
         "PRAGMA user_version = 9;");
  // The file's bytes are captured before the refused write so the test can prove later that
  // nothing was changed.
  std::ifstream before_file(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(before_file)), {});

  const std::optional<std::string> problem =
      RecordJobAt(path, Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(path), std::string::npos) << *problem;
  EXPECT_NE(
      problem->find("newer version of the program (layout 9, this one knows layouts up to 2)"),
      std::string::npos)
      << *problem;
  std::vector<JobRecord> rows;
  JobHistory listing(path, JobHistory::Open::Existing);
  // Opening for a listing reports the same problem text, both at once and again from Find, so
  // callers get one message whichever path they take.
  EXPECT_EQ(listing.problem(), problem);
  EXPECT_EQ(listing.Find({}, rows), problem);

  std::ifstream after_file(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(after_file)), {});
  EXPECT_EQ(after, before);
  // No -wal side file may appear either, since opening in that journal mode would already touch
  // the folder.
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST(JobHistoryTest, AFileThatIsNoDatabaseIsAProblemNotACrash) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  // A settings-style text file sits where the database should be; the recorder must return a
  // problem that names the path instead of crashing.
  std::ofstream(path) << "[Modem Settings]\nDescription=not a database at all, but long enough\n";
  const std::optional<std::string> problem =
      RecordJobAt(path, Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(path), std::string::npos) << *problem;
}

TEST(JobHistoryTest, AnUnwritableFolderIsReportedAndFailsNothingElse) {
  // A folder under a regular file cannot be made, not even by root.
  TempDir dir;
  std::ofstream(dir / "plain-file") << "x";
  const std::string path = dir / "plain-file/orvant-wizard/history.sqlite";
  const std::optional<std::string> problem =
      RecordJobAt(path, Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("the folder cannot be created"), std::string::npos) << *problem;

  HistoryProblemOnce once;
  // HistoryProblemOnce passes nullopt straight through, returns a problem the first time, and
  // returns nullopt when the same problem comes again.
  EXPECT_EQ(once.Pass(std::nullopt), std::nullopt);
  EXPECT_EQ(once.Pass(problem), problem);
  EXPECT_EQ(once.Pass(problem), std::nullopt);
}

TEST(JobHistoryTest, ManyPortsWriteTheirRowsAtOnce) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  constexpr int kPorts = 8;
  constexpr int kJobsPerPort = 10;
  std::vector<std::optional<std::string>> problems(kPorts);
  std::vector<std::thread> ports;
  for (int port = 0; port < kPorts; ++port) {
    // Each thread writes only its own slot in problems, so the vector needs no lock; the joins
    // below order those writes before the checks.
    ports.emplace_back([&, port] {
      // A thread stops at its first problem so that one failure is not overwritten by later
      // successes.
      for (int job = 0; job < kJobsPerPort && !problems[port]; ++job) {
        problems[port] = RecordJobAt(
            path, Job("2026-12-01T09:00:00Z", "/dev/ttyUSB" + std::to_string(port), true));
      }
    });
  }
  for (std::thread& port : ports) {
    port.join();
  }
  for (const std::optional<std::string>& problem : problems) {
    EXPECT_EQ(problem, std::nullopt);
  }
  JobHistory history(path, JobHistory::Open::Existing);
  std::vector<JobRecord> rows;
  ASSERT_EQ(history.Find({}, rows), std::nullopt);
  // Every one of the 8 × 10 = 80 writes must land; all rows share one timestamp, so the count is
  // the only way to catch a lost write.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kPorts * kJobsPerPort));
}

TEST(HistoryDatesTest, ReadsTheDatesAPersonGives) {
  struct Case {
    const char* text;
    std::optional<std::string> when;
  };
  // Accepted forms are a date alone (read as midnight), a T or a space before the time, optional
  // seconds and an optional Z, all read as UTC. Rejected are 29 February in a non-leap year, month
  // 13, hour 24, a one-digit minute, any other separator, words, an empty string and a signed
  // year.
  const std::vector<Case> cases = {
      {"2026-12-01", "2026-12-01T00:00:00Z"},
      {"2026-12-01T08:30", "2026-12-01T08:30:00Z"},
      {"2026-12-01 08:30:15", "2026-12-01T08:30:15Z"},
      {"2026-12-01T08:30:15Z", "2026-12-01T08:30:15Z"},
      {"2024-02-29", "2024-02-29T00:00:00Z"},
      {"2026-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-12-01T24:00", std::nullopt},
      {"2026-12-01T08:3", std::nullopt},
      {"2026-12-01x08:30", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
      {"+026-12-01", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseHistoryDate(c.text), c.when) << c.text;
  }
  // The epoch formats with second precision and a Z suffix, the same form ParseHistoryDate
  // returns.
  EXPECT_EQ(HistoryTimestamp(std::chrono::system_clock::from_time_t(0)), "1970-01-01T00:00:00Z");
}

TEST(FileDigestTest, HashesTheFilesBytes) {
  // The digest is lowercase hex, 64 characters.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  TempDir dir;
  std::ofstream(dir / "site.qmx", std::ios::binary) << "abc";
  EXPECT_EQ(FileSha256(dir / "site.qmx"), Sha256Hex("abc"));
  // A missing file gives nullopt, not the digest of empty input.
  EXPECT_EQ(FileSha256(dir / "missing.qmx"), std::nullopt);
}

}  // namespace
}  // namespace orvant
