/*
 * Tests the site report two ways: BuildSiteReport run directly on hand-made job records, and the
 * report verb run end to end over a history kept under a temporary data folder. The page checks
 * cover row order, escaping of every text, UTF-8 modem text, one settings section per successful
 * write and nothing fetched from outside. The verb checks cover the --since filter and the refusal
 * of bad command lines and of targets that are not regular files.
 */
#include "cli/report_verb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "cli/cli.h"
#include "cli/cli_run.h"
#include "cli/site_report.h"
#include "history/record_job.h"
#include "history/sample_jobs.h"

namespace orvant::cli {
namespace {

using cli_test::RunCli;
using VerbRun = cli_test::CliRun;

// Every record gets the same 64-character hash. A failed record gets a step and a message for its
// row, and a successful one gets commands holding \r\n, <, & and > so their escaping can be
// checked.
JobRecord Write(const std::string& when, const std::string& port, bool succeeded) {
  JobRecord record = history_test::SampleWrite(when, port, succeeded);
  record.file_sha256 = std::string(64, 'c');
  if (!succeeded) {
    record.failed_step = "Sending the ID message";
    record.message = "ERRORSD";
  } else {
    record.sent_commands = "AT&F\r\nATS0=1 <&>\r\nI1E2";
  }
  return record;
}

// Counts overlapping matches, because each search resumes one past the last hit: Count("aaaa",
// "aa") finds positions 0, 1 and 2 and returns 3.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SiteReportTest, NamesEveryModemFailuresFirstAndTheSettingsOfEachWrite) {
  JobRecord hostile = Write("2026-12-01T09:02:00Z", "/dev/<script>alert(1)</script>", true);
  hostile.file = "/sites/a&b \"north\".qmx";
  hostile.revision = "Rev\xe9";  // Windows-1252 from the modem
  hostile.verify = "verified";
  JobRecord unrecorded = Write("2026-12-01T09:01:00Z", "/dev/ttyUSB2", true);
  unrecorded.sent_commands.reset();
  const std::string page =
      BuildSiteReport({hostile, Write("2026-12-01T09:03:00Z", "/dev/ttyUSB0", true), unrecorded,
                       Write("2026-12-01T09:00:00Z", "/dev/ttyUSB1", false)},
                      "2026-12-01T00:00:00Z", "2026-12-13T08:00:00Z");

  // Every job a row; the failed one first, then the others newest first.
  EXPECT_EQ(Count(page, "<tr>") + Count(page, "<tr class=\"failed\">"), 5U);  // with the heading
  // The failed job on ttyUSB1 is the oldest, yet it must come first; the rest run from the latest
  // (ttyUSB0) down to the earliest (ttyUSB2).
  const std::size_t failed = page.find("<td>/dev/ttyUSB1</td>");
  const std::size_t newest = page.find("<td>/dev/ttyUSB0</td>");
  const std::size_t oldest = page.find("<td>/dev/ttyUSB2</td>");
  ASSERT_NE(failed, std::string::npos);
  EXPECT_LT(failed, newest);
  EXPECT_LT(newest, oldest);
  EXPECT_NE(page.find("failed<br>Sending the ID message: ERRORSD"), std::string::npos);

  // Every text escaped; the modem's text in UTF-8.
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("/dev/&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("/sites/a&amp;b &quot;north&quot;.qmx"), std::string::npos);
  EXPECT_NE(page.find("Rev\xc3\xa9"), std::string::npos);
  EXPECT_NE(page.find("<td>verified</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>not verified</td>"), std::string::npos);

  // The settings of each successful write, a command a line, and nothing for the failed one.
  EXPECT_EQ(Count(page, "<section>"), 3U);
  // Two successful writes keep their commands: the hostile one and ttyUSB0. Each \r\n shows as
  // literal text followed by a real line break, and the last command gets a line break too.
  EXPECT_EQ(Count(page, "<pre>AT&amp;F\\r\nATS0=1 &lt;&amp;&gt;\\r\nI1E2\n</pre>"), 2U);
  EXPECT_NE(page.find("The commands of this write were not recorded."), std::string::npos);

  // Self-contained: nothing fetched from elsewhere.
  for (const char* outside : {"http", "src=", "href=", "url(", "@import", "<link", "<script"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

class ReportVerbTest : public ::testing::Test {
 protected:
  // Records three jobs; RecordJob must return no error for each.
  void SetUp() override {
    ASSERT_EQ(RecordJob(Write("2026-11-30T09:00:00Z", "/dev/ttyUSB9", true)), std::nullopt);
    ASSERT_EQ(RecordJob(Write("2026-12-01T09:00:00Z", "/dev/ttyUSB0", true)), std::nullopt);
    ASSERT_EQ(RecordJob(Write("2026-12-01T09:01:00Z", "/dev/ttyUSB1", false)), std::nullopt);
  }

  app_test::TempDir dir_;
  app_test::ScopedEnv data_{"XDG_DATA_HOME", dir_.path()};
};

TEST_F(ReportVerbTest, SavesThePageOfTheJobsSinceADate) {
  const std::string out = dir_ / "site.html";
  const VerbRun run = RunCli({"report", "--since", "2026-12-01", "--out", out});
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the two jobs at or after the --since bound are counted; the ttyUSB9 job, a day earlier,
  // is left out of the page.
  EXPECT_EQ(run.out, "saved 2 jobs to " + out + "\n");
  std::ifstream file(out);
  const std::string page((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(page.find("<td>/dev/ttyUSB0</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>/dev/ttyUSB1</td>"), std::string::npos);
  EXPECT_EQ(page.find("/dev/ttyUSB9"), std::string::npos);
}

TEST_F(ReportVerbTest, RefusesWrongCommandLinesAndUnsafeTargets) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // A link to a file that does not exist, so the test can check that the verb refuses it rather
  // than creating the target through it.
  std::filesystem::create_symlink(dir_ / "missing.html", dir_ / "dangling.html");
  const std::vector<Case> cases = {
      {{"report", "--since", "2026-12-01"}, 2, "report needs --out FILE"},
      {{"report", "--out", ""}, 2, "--out needs a file name"},
      {{"report", "--since", "soon", "--out", dir_ / "x.html"},
       2,
       "--since takes a date such as 2026-12-01 or 2026-12-01T08:30 (UTC), not 'soon'"},
      {{"report", "--out", "/dev/null"},
       1,
       "the page could not be saved to /dev/null: It is a device, not a regular file"},
      {{"report", "--out", dir_ / "dangling.html"},
       1,
       "the page could not be saved to " + (dir_ / "dangling.html") +
           ": It is a symbolic link to a missing file"},
  };
  for (const Case& c : cases) {
    const VerbRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    // Compares the message plus 19 characters, the length of the "orvant-cli report: " prefix, so
    // the error text must begin exactly that way.
    EXPECT_EQ(run.err.substr(0, c.message.size() + 19), "orvant-cli report: " + c.message)
        << run.err;
  }
  // The refused targets stay as they were: /dev/null is still a character device, and the link's
  // target was never created.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.html"));
}

}  // namespace
}  // namespace orvant::cli
