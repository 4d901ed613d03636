// The JSON forms of the file verbs: the same facts as their text, as Unicode text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_test_util.h"
#include "cli/cli.h"

namespace orvant::cli {
namespace {

// Writes the input file into a temporary folder and keeps both output streams across calls.
class JsonOutputTest : public ::testing::Test {
 protected:
  // Binary mode keeps the CRLF line ends and the high bytes exactly as given. Every call
  // overwrites the same site.qmx.
  std::string File(const std::string& contents) {
    const std::string path = temp_ / "site.qmx";
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  // out_ is emptied before each call so a test parses only the latest output. err_ keeps growing
  // across calls.
  int Run(std::vector<std::string> args) {
    std::istringstream in;
    out_.str("");
    return cli::Run(args, in, out_, err_);
  }

  app_test::TempDir temp_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// CRLF line ends, plus two bytes above 0x7F in the ID Message value.
constexpr char kSelfDialFile[] =
    "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
    "[Self-Dial Settings]\r\nTransmit ID=TRUE\r\nID Message=CAF\xC9 \x80\r\n";

// The number of text lines from show must equal the number of JSON entries. The ID Message value
// must come out as the two code points the expected value names.
TEST_F(JsonOutputTest, ShowListsEveryEntryWithTheFilesBytesAsUnicode) {
  const std::string file = File(kSelfDialFile);
  ASSERT_EQ(Run({"show", file}), 0) << err_.str();
  std::istringstream text(out_.str());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    lines.push_back(line);
  }
  ASSERT_EQ(Run({"show", file, "--json"}), 0) << err_.str();
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["verb"], "show");
  EXPECT_EQ(document["file"], file);
  const nlohmann::json& entries = document["entries"];
  ASSERT_EQ(entries.size(), lines.size());
  bool found_id = false;
  for (const nlohmann::json& entry : entries) {
    if (entry["key"] == "ID Message") {
      EXPECT_EQ(entry["section"], "Self-Dial Settings");
      EXPECT_EQ(entry["value"], "CAF\u00C9 \u20AC");
      found_id = true;
    }
  }
  EXPECT_TRUE(found_id);
}

TEST_F(JsonOutputTest, CommandsGivesEverySlotByNameWithItsText) {
  const std::string file = File(kSelfDialFile);
  // With no modem attached, --revision and --firmware supply what detection would report. The
  // firmware given as 1.06 comes back as V1.06, and the 14 slots are listed in order, with
  // initialisation first.
  ASSERT_EQ(Run({"commands", file, "--json", "--revision", "Rev 3", "--firmware", "1.06"}), 0)
      << err_.str();
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["verb"], "commands");
  EXPECT_EQ(document["model"], 2);
  EXPECT_EQ(document["firmware"], "V1.06");
  ASSERT_EQ(document["slots"].size(), 14u);
  EXPECT_EQ(document["slots"][0]["name"], "initialisation");
  EXPECT_EQ(document["slots"][0]["text"], "AT&F0W0\r\n");
}

}  // namespace
}  // namespace orvant::cli
