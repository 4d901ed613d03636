/*
 * Runs the ports verb against a fresh settings folder, with the COM port variables set by the
 * fixture. COM1 points at a file that exists and COM2 at one that does not, so the listing shows a
 * free device and a missing one. The text and JSON forms are checked for the same facts, including
 * where each mapping came from, and an unknown option must exit 2.
 */
#include "cli/ports_verb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_test_util.h"
#include "cli/cli.h"
#include "link/device_lines.h"

namespace orvant::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// COM1 stands for a device named in the environment, COM2 for one that is not there; the
// settings folder is a fresh one.
class PortsVerbTest : public ::testing::Test {
 protected:
  // config_home_ is built after temp_, so the folder it names already exists. Every ORVANT_COMn
  // variable is first given no value, so only the two set below take effect.
  PortsVerbTest() : config_home_("XDG_CONFIG_HOME", temp_.path()) {
    for (int n = 1; n <= kComPortCount; ++n) {
      env_.push_back(std::make_unique<app_test::ScopedEnv>(
          ("ORVANT_COM" + std::to_string(n)).c_str(), std::nullopt));
    }
    // An empty file is enough to make the path exist. ttyGONE is never created.
    app_test::WriteFile(temp_ / "ttyFAKE0", "");
    env_.push_back(std::make_unique<app_test::ScopedEnv>("ORVANT_COM1", temp_ / "ttyFAKE0"));
    env_.push_back(std::make_unique<app_test::ScopedEnv>("ORVANT_COM2", temp_ / "ttyGONE"));
  }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "ports");
    std::istringstream in;
    return cli::Run(args, in, out_, err_);
  }

  app_test::TempDir temp_;
  app_test::ScopedEnv config_home_;
  std::vector<std::unique_ptr<app_test::ScopedEnv>> env_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(PortsVerbTest, ListsTheComPortsAndTheFactsOfEachDevice) {
  EXPECT_EQ(Run({}), 0) << err_.str();
  const std::string text = out_.str();
  EXPECT_THAT(text, HasSubstr("COM1  " + temp_ / "ttyFAKE0"));
  // MatchesRegex must match the whole text, so the pattern is padded with (.|\n)* on both sides.
  // The COM1 row must name its source as the ORVANT_COM1 variable.
  EXPECT_THAT(text,
              MatchesRegex("(.|\n)*COM1 +[^\n]*ttyFAKE0 +environment \\(ORVANT_COM1\\)\n(.|\n)*"));
  EXPECT_THAT(text, HasSubstr("\nSerial devices:"));
  EXPECT_THAT(text, HasSubstr(temp_ / "ttyFAKE0" + "\n    state free\n"));
  EXPECT_THAT(text, HasSubstr(temp_ / "ttyGONE" + "\n    state missing\n"));
}

TEST_F(PortsVerbTest, JsonHasTheSameFacts) {
  EXPECT_EQ(Run({"--json"}), 0) << err_.str();
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["verb"], "ports");
  // com_ports must hold nine entries.
  ASSERT_EQ(document["com_ports"].size(), 9u);
  const nlohmann::json& com1 = document["com_ports"][0];
  EXPECT_EQ(com1["port"], "COM1");
  EXPECT_EQ(com1["device"], temp_ / "ttyFAKE0");
  EXPECT_EQ(com1["source"], "environment");
  EXPECT_EQ(com1["source_text"], "environment (ORVANT_COM1)");
  const nlohmann::json& first = document["devices"][0];
  EXPECT_EQ(first["device"], temp_ / "ttyFAKE0");
  EXPECT_EQ(first["state"], "free");
  // The two devices are listed in the order COM1 then COM2. A plain file is free and has no USB
  // details.
  EXPECT_EQ(first["usb"], nullptr);
  EXPECT_EQ(document["devices"][1]["state"], "missing");
}

TEST_F(PortsVerbTest, AnUnknownArgumentIsAMistake) {
  EXPECT_EQ(Run({"--jsn"}), 2);
  EXPECT_THAT(err_.str(), HasSubstr("orvant-cli ports: unknown option '--jsn'"));
}

}  // namespace
}  // namespace orvant::cli
