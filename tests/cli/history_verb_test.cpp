/*
 * Checks the history verb against a job store kept in a temporary data folder. The fixture records
 * three jobs through RecordJob, and the tests read them back through the CLI as text and as JSON.
 * The tests cover filtering by port, time, file and failure, removal with --forget-before, exit
 * status 2 for bad command lines, and refusal of a store whose layout is newer. Job gives every
 * record the same model, revision, firmware and digest, and gives a failed one a message
 * containing an escape byte.
 */
#include "cli/history_verb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "cli/cli.h"
#include "cli/cli_run.h"
#include "history/job_history.h"
#include "history/record_job.h"
#include "history/sample_jobs.h"

namespace orvant::cli {
namespace {

using cli_test::RunCli;
using VerbRun = cli_test::CliRun;

// A write of an RS485/RS422 modem whose failure message carries an escape sequence, which must
// not reach the terminal.
JobRecord Job(const std::string& when, const std::string& port, bool succeeded) {
  JobRecord record = history_test::SampleWrite(when, port, succeeded);
  record.model = 3;
  record.revision = "Rev 1";
  // Shown in the expected output as V1.40. The high byte 0x01 and the low byte 0x28 (40) are each
  // printed in decimal, just as 0x0106 gives V1.06.
  record.firmware = 0x0128;
  record.file_sha256 = "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03";
  if (!succeeded) {
    record.failed_step = "Writing the port setup string";
    record.message = "ERROR\x1b[2J: no reply";
  }
  return record;
}

// A history of three jobs in a temporary data folder.
class HistoryVerbTest : public ::testing::Test {
 protected:
  // Three jobs, each a day apart. The middle one failed, on the second port. The newest is on the
  // first port but names another file. RecordJob returns nullopt when the record was stored.
  void SetUp() override {
    ASSERT_EQ(RecordJob(Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true)), std::nullopt);
    ASSERT_EQ(RecordJob(Job("2026-12-02T09:00:00Z", "/dev/ttyUSB1", false)), std::nullopt);
    JobRecord other = Job("2026-12-03T09:00:00Z", "/dev/ttyUSB0", true);
    other.file = "/sites/south.qmx";
    ASSERT_EQ(RecordJob(other), std::nullopt);
  }

  // Requires exit 0 and turns each entry of "jobs" into "port when", keeping the listing's order.
  // A case can then state both which jobs pass a filter and in what order they come.
  std::vector<std::string> JsonPorts(const std::vector<std::string>& args) {
    const VerbRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> ports;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    for (const auto& job : document.at("jobs")) {
      ports.push_back(job.at("port").get<std::string>() + " " + job.at("when").get<std::string>());
    }
    return ports;
  }

  // dir_ is declared before data_, so the folder already exists when XDG_DATA_HOME is pointed at
  // it.
  app_test::TempDir dir_;
  app_test::ScopedEnv data_{"XDG_DATA_HOME", dir_.path()};
};

TEST_F(HistoryVerbTest, ListsNewestFirstWithTheFilters) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> ports;
  };
  // A --since time one second after the middle job leaves only the newest job. The --file path
  // matches only after its ".." is resolved. --failed keeps only the middle job.
  const std::vector<Case> cases = {
      {{},
       {"/dev/ttyUSB0 2026-12-03T09:00:00Z", "/dev/ttyUSB1 2026-12-02T09:00:00Z",
        "/dev/ttyUSB0 2026-12-01T09:00:00Z"}},
      {{"--port", "/dev/ttyUSB1"}, {"/dev/ttyUSB1 2026-12-02T09:00:00Z"}},
      {{"--since", "2026-12-02 09:00:01"}, {"/dev/ttyUSB0 2026-12-03T09:00:00Z"}},
      {{"--file", "/sites/../sites/south.qmx"}, {"/dev/ttyUSB0 2026-12-03T09:00:00Z"}},
      {{"--failed"}, {"/dev/ttyUSB1 2026-12-02T09:00:00Z"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"history", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(JsonPorts(args), c.ports) << testing::PrintToString(c.args);
  }
}

TEST_F(HistoryVerbTest, PrintsAJobALineWithItsFailureMadeVisible) {
  const VerbRun run = RunCli({"history", "--failed"});
  ASSERT_EQ(run.status, 0) << run.err;
  // One line per job, then indented lines for the digest and the failure. The escape byte is
  // printed as the four characters \x1B rather than as the raw byte.
  EXPECT_EQ(run.out,
            "2026-12-02T09:00:00Z  write  failed  /dev/ttyUSB1  ORVANT-3  Rev 1  V1.40  "
            "/sites/north.qmx\n"
            "    sha256: 5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03\n"
            "    failed at: Writing the port setup string: ERROR\\x1B[2J: no reply\n");
}

TEST_F(HistoryVerbTest, JsonCarriesEveryField) {
  const VerbRun run = RunCli({"history", "--json", "--failed"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The JSON message keeps the raw escape byte as a string value. Fields with nothing recorded are
  // null rather than left out.
  const nlohmann::json job = nlohmann::json::parse(run.out).at("jobs").at(0);
  EXPECT_EQ(job.at("model"), 3);
  EXPECT_EQ(job.at("name"), "ORVANT-3 (Modem with RS485 Port)");
  EXPECT_EQ(job.at("firmware"), "V1.40");
  EXPECT_EQ(job.at("result"), "failed");
  EXPECT_EQ(job.at("failed_step"), "Writing the port setup string");
  EXPECT_EQ(job.at("message"), "ERROR\x1b[2J: no reply");
  EXPECT_TRUE(job.at("by_id").is_null());
  EXPECT_TRUE(job.at("verify").is_null());
  EXPECT_EQ(job.at("file_sha256").get<std::string>().size(), 64U);
}

TEST_F(HistoryVerbTest, ForgetBeforeRemovesTheOlderJobs) {
  // A bare day counts from that day's midnight UTC. Only the oldest job, a day earlier, is
  // removed, and the summary prints the full timestamp.
  const VerbRun forget = RunCli({"history", "--forget-before", "2026-12-02"});
  ASSERT_EQ(forget.status, 0) << forget.err;
  EXPECT_EQ(forget.out, "removed 1 job before 2026-12-02T00:00:00Z\n");
  EXPECT_EQ(JsonPorts({"history", "--json"}),
            (std::vector<std::string>{"/dev/ttyUSB0 2026-12-03T09:00:00Z",
                                      "/dev/ttyUSB1 2026-12-02T09:00:00Z"}));
}

TEST_F(HistoryVerbTest, WrongCommandLinesExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A --forget-before value that is not a real calendar day is rejected, as is --forget-before
  // combined with any other option.
  const std::vector<Case> cases = {
      {{"history", "--since", "last week"},
       "--since takes a date such as 2026-12-01 or 2026-12-01T08:30 (UTC), not 'last week'"},
      {{"history", "--forget-before", "2026-02-30"},
       "--forget-before takes a date such as 2026-12-01 or 2026-12-01T08:30 (UTC), not "
       "'2026-02-30'"},
      {{"history", "--forget-before", "2026-12-01", "--failed"},
       "--forget-before takes no other option"},
      {{"history", "--port", ""}, "--port takes a device path, such as /dev/ttyUSB0"},
      {{"history", "--fast"}, "unknown option '--fast'"},
  };
  // Every mistake exits 2, and the first line of standard error is the verb name followed by the
  // message.
  for (const Case& c : cases) {
    const VerbRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "orvant-cli history: " + c.message);
  }
}

TEST(HistoryVerbNoHistoryTest, AnEmptyOrNewerHistory) {
  app_test::TempDir dir;
  app_test::ScopedEnv data("XDG_DATA_HOME", dir.path());
  // With nothing recorded yet, listing still succeeds, with an empty jobs array.
  const VerbRun empty = RunCli({"history", "--json"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(nlohmann::json::parse(empty.out).at("jobs").size(), 0U);

  ASSERT_EQ(RecordJob(Job("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true)), std::nullopt);
  {
    // Opening the existing store right after recording shows it was created and reads cleanly
    // before its layout version is raised.
    JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
    ASSERT_EQ(history.problem(), std::nullopt);
  }
  // A newer program's layout: listing it says so and exits 1.
  sqlite3* db = nullptr;
  // The layout version is raised directly through SQLite, so the next listing must refuse the
  // store with status 1 and say it comes from a newer program.
  ASSERT_EQ(sqlite3_open(HistoryDatabasePath().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 5", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const VerbRun newer = RunCli({"history"});
  EXPECT_EQ(newer.status, 1);
  EXPECT_NE(newer.err.find("newer version of the program"), std::string::npos) << newer.err;
}

}  // namespace
}  // namespace orvant::cli
