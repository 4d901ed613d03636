#include "cli/show_verb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "cli/cli.h"
#include "model/visible_bytes.h"

namespace orvant::cli {
namespace {

struct ShowRun {
  int status = 0;
  std::vector<std::string> lines;
  std::string err;
};

ShowRun Show(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  ShowRun run;
  run.status = Run(args, in, out, err);
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) {
    run.lines.push_back(line);
  }
  run.err = err.str();
  return run;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& candidate : lines) {
    if (candidate == line) {
      return true;
    }
  }
  return false;
}

TEST(ShowVerbTest, PrintsWhatALoadGivesInKeyOrder) {
  app_test::TempDir dir;
  const std::string path = dir / "site.qmx";
  std::ofstream(path, std::ios::binary)
      << "[self-dial settings]\r\nSend Delay = 5\r\nID Message=Pump 4\\r\\nSite B\r\n"
         "[COM Settings]\r\nBaud Rate=19200\r\n"
         "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
         "Country=Australia\r\nIgnore DTR=false\r\n";

  const ShowRun run = Show({"show", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.front(), "[Modem Settings] Modem Type = ORVANT-2 (PLC Self-Dialing Modem)");
  EXPECT_EQ(run.lines.back(), "[Callback Security Settings] Block Until Connection = FALSE");
  for (const std::string line : {
           "[COM Settings] Baud Rate = 19200",
           "[COM Settings] Parity = None",  // missing: factory value
           "[Modem Settings] Ignore DTR = FALSE",
           "[Self-Dial Settings] Send Delay = 10",                  // raised to its lower bound
           "[Self-Dial Settings] Retry Delay = 9000",               // Australian factory value
           "[Self-Dial Settings] ID Message = Pump 4\\r\\nSite B",  // one line per value
           "[Callback Security Settings] Old Config Password = KELPWORT",
       }) {
    EXPECT_TRUE(Contains(run.lines, line)) << line;
  }
}

// Descriptions as the Windows wizard and this one store them: printed as a save would store them,
// one line per key.
TEST(ShowVerbTest, PrintsTheDescriptionLineByLine) {
  app_test::TempDir dir;
  struct Case {
    std::string stored;                // the description's keys in the file
    std::vector<std::string> printed;  // the description's lines of the output
  };
  for (const Case& c : {
           Case{"Description=Panel in C:\\Projects\\north, share \\\\srv\\new\r\n",
                {"[Modem Settings] Description = Panel in C:\\Projects\\north, share \\\\srv\\new",
                 "[Modem Settings] Description Lines = 1"}},
           // The Windows wizard's value as typed: a "\n" in it is no line break.
           Case{"Description=Pump 7\\r\\nSite C:\\\\Plant\r\n",
                {"[Modem Settings] Description = Pump 7\\r\\nSite C:\\\\Plant",
                 "[Modem Settings] Description Lines = 1"}},
           Case{
               "Description=Pump 7\r\nDescription 2=C:\\new\r\nDescription Lines=2\r\n",
               {"[Modem Settings] Description = Pump 7", "[Modem Settings] Description 2 = C:\\new",
                "[Modem Settings] Description Lines = 2"}},
       }) {
    const std::string path = dir / "site.qmx";
    std::ofstream(path, std::ios::binary) << "[Modem Settings]\r\n" << c.stored;
    const ShowRun run = Show({"show", path});
    ASSERT_GE(run.lines.size(), 1 + c.printed.size());
    EXPECT_EQ(std::vector<std::string>(run.lines.begin() + 1,
                                       run.lines.begin() + 1 + static_cast<long>(c.printed.size())),
              c.printed);
  }
}

TEST(ShowVerbTest, PrintsWindows1252ValuesInUtf8OnAUtf8Console) {
  // Printable characters of the code page in UTF-8; its unused bytes and the control bytes
  // stay visible as \xHH on any console.
  EXPECT_EQ(VisibleBytes("M\xFCller \x80\x1B[2J\x81\x7F", {.windows1252_in_utf8 = true}),
            "Müller €\\x1B[2J\\x81\\x7F");
  EXPECT_EQ(VisibleBytes("M\xFCller \x80"), "M\\xFCller \\x80");
}

TEST(ShowVerbTest, RefusesWhatItCannotShow) {
  app_test::TempDir dir;
  const std::string kUsage =
      "Usage: orvant-cli show FILE [--raw] [--json]\n"
      "  --raw                     with the output going to a file or a pipe, print the bytes\n"
      "                            unchanged instead of showing control bytes as \\xHH\n"
      "  --json                    print the values as one JSON document\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string missing = dir / "absent.qmx";
  for (const Case& c : {
           Case{{"show", missing}, 1, "orvant-cli: file not found: " + missing + "\n"},
           Case{{"show", dir.path()},
                1,
                "orvant-cli: cannot read " + dir.path() + ": is a folder, not a file\n"},
           Case{{"show"}, 2, kUsage},
           Case{{"show", "a.qmx", "b.qmx"}, 2, kUsage},
           // An empty FILE is a mistake of the command line, as for commands.
           Case{{"show", ""}, 2, "orvant-cli show: no configuration FILE given\n" + kUsage},
       }) {
    const ShowRun run = Show(c.args);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(run.lines.empty()) << c.err;
  }
}

// A description or a phone number holding an escape sequence must not act on the person's
// terminal: it is shown as \x1B, and only --raw prints it unchanged (to a file or a pipe).
TEST(ShowVerbTest, ControlBytesFromTheFileAreShownVisibly) {
  app_test::TempDir dir;
  const std::string path = dir / "hostile.qmx";
  std::ofstream(path, std::ios::binary)
      << "[Modem Settings]\r\nDescription=\x1B]0;owned\x07\x1B[2J\r\n";

  const ShowRun shown = Show({"show", path});
  EXPECT_EQ(shown.status, 0);
  EXPECT_TRUE(Contains(shown.lines, "[Modem Settings] Description = \\x1B]0;owned\\x07\\x1B[2J"));
  const ShowRun raw = Show({"show", "--raw", path});
  EXPECT_EQ(raw.status, 0);
  EXPECT_TRUE(Contains(raw.lines, "[Modem Settings] Description = \x1B]0;owned\x07\x1B[2J"));
}

TEST(ShowVerbTest, HelpListsTheVerb) {
  const ShowRun run = Show({"--help"});
  EXPECT_TRUE(Contains(
      run.lines, "  show FILE [--raw] [--json]   print every value a configuration file loads"));
}

}  // namespace
}  // namespace orvant::cli
