#include "cli/commands_verb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "cli/cli.h"
#include "cli/cli_run.h"

namespace orvant::cli {
namespace {

using app_test::TempDir;

// A model-2 configuration as the wizard saves it; keys left out take their factory values.
constexpr char kSelfDialFile[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
    "Description=Pump station 4\r\n"
    "Country=United States of America\r\n"
    "Disable Echo=TRUE\r\n"
    "Flow Control=Software (Xon/Xoff)\r\n"
    "Detect Speed=Fixed Speed\r\n"
    "Speed=14400\r\n"
    "User String=S7=60\xE9\r\n"
    "[COM Settings]\r\n"
    "Baud Rate=19200\r\n"
    "[Self-Dial Settings]\r\n"
    "Enable Self-Dial=TRUE\r\n"
    "Phone Number1=5551234\r\n"
    "Transmit ID=TRUE\r\n"
    "ID Message=PLC1\\r\\n\r\n"
    "ACK Message=OK\r\n"
    "Resend Count=3\r\n";

using cli_test::RunCli;
using Outcome = cli_test::CliRun;

class CommandsVerbTest : public ::testing::Test {
 protected:
  CommandsVerbTest() { std::ofstream(file_, std::ios::binary) << kSelfDialFile; }

  TempDir temp_;
  std::string file_ = temp_ / "pump.qmx";
};

TEST_F(CommandsVerbTest, PrintsEverySlotThatAWriteOfTheFileWouldSend) {
  const Outcome run = RunCli({"commands", file_, "--revision", "Rev 2", "--firmware", "1.06"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string zeros(52, '0');
  EXPECT_EQ(run.out,
            "initialisation\tAT&F0W0\\r\\n\n"
            "save_profile\tAT&W0\\r\\n\n"
            "setup\tATE0&D0&K4S0=1S24=0\\r\\n\n"
            "serial_rate\t\n"
            "speed\tAT+MS=V34,0,14400,14400\\r\\n\n"
            "phone_number_0\tAT&Z0=5551234\\r\\n\n"
            "phone_number_1\tAT&Z1=\\r\\n\n"
            "user_command\tATS7=60\\xE9\\r\\n\n"
            "self_dial_id\tI06504C43310D0A" +
                zeros +
                "2D\n"
                "self_dial_ack\tK024F4B" +
                std::string(60, '0') +
                "9C\n"
                "self_dial_setup_blocking\tS0014001404B0030201020400E8\n"
                "self_dial_setup_non_blocking\tS0014001404B0030201020400E8\n"
                "rs485_setup_final_pass\tC0000160400001A\n"
                "rs485_setup_first_pass\tC0000160400001A\n");
}

TEST_F(CommandsVerbTest, ModelOptionOverridesTheFilesModel) {
  const Outcome run = RunCli({"commands", "--model=4", file_});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("setup\tATE0&D0&K4S0=1S89=0$EB0#P0\\r\\n\n"), std::string::npos);
  EXPECT_NE(run.out.find("serial_rate\tAT$SB19200&W0\\r\\n\n"), std::string::npos);
  EXPECT_NE(run.out.find("speed\tAT+MS=V92,0,0,14400,0,56000\\r\\n\n"), std::string::npos);
  // Without a firmware version the RS485/RS422 string has no block byte.
  EXPECT_NE(run.out.find("rs485_setup_final_pass\tC00001604001A\n"), std::string::npos);
}

// The slots are those a write would send: the pages tidy the loaded settings first, as they do
// on the way to the write page. A model-3 file with a two-wire port forces echo off and flow
// control "None", and a speed the model's list lacks falls back to "9600".
TEST_F(CommandsVerbTest, PrintsTheSettingsAsThePagesTidyThem) {
  const std::string rs485_file = temp_ / "station.qmx";
  std::ofstream(rs485_file, std::ios::binary) << "[Modem Settings]\r\n"
                                                 "Modem Type=ORVANT-3 (Modem with RS485 Port)\r\n"
                                                 "Flow Control=Hardware (RTS/CTS)\r\n"
                                                 "Detect Speed=Fixed Speed\r\n"
                                                 "Speed=56000\r\n"
                                                 "[RS422/RS485 Settings]\r\n"
                                                 "RS422/RS485 Mode=2 Wire RS485 Half Duplex\r\n";
  const Outcome run = RunCli({"commands", rs485_file, "--revision", "Rev 2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("setup\tATE0&D0&K0S0=1S24=0\\r\\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("speed\tAT+MS=V34,0,9600,9600\\r\\n\n"), std::string::npos) << run.out;
}

// A file the pages' checks refuse is never written, so it has no commands to show: the rings
// of 0 would otherwise print as "S0=1" and a self-dial number on a revision 3 modem is too long.
TEST_F(CommandsVerbTest, AFileThatFailsItsChecksPrintsItsProblemsAndNoCommands) {
  struct Case {
    std::string name;
    std::string file;
    std::vector<std::string> options;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"rings",
       "[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=0\r\n",
       {},
       "Rings must be between 1 and 255."},
      {"continuous connection on an old firmware",
       kSelfDialFile + std::string("Continuous Connection=TRUE\r\n"),
       {"--firmware", "1.04"},
       "Continuous Connect mode requires firmware"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_ / "refused.qmx";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
    std::vector<std::string> args = {"commands", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome run = RunCli(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("The following errors were found:", 0), 0U) << run.err;
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("orvant-cli commands: the configuration failed its checks"),
              std::string::npos)
        << run.err;
  }
}

TEST_F(CommandsVerbTest, MissingFileFailsWithAMessage) {
  const std::string missing = temp_ / "nowhere.qmx";
  const Outcome run = RunCli({"commands", missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(missing), std::string::npos);
  EXPECT_EQ(RunCli({"commands", temp_.path()}).status, 1);  // a folder is no file
}

TEST_F(CommandsVerbTest, BadCommandLinesShowTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"commands"},
      {"commands", file_, file_},
      {"commands", file_, "--model"},
      {"commands", file_, "--model", "6"},
      {"commands", file_, "--model", "two"},
      {"commands", file_, "--model=-1"},
      {"commands", file_, "--firmware", "1"},
      {"commands", file_, "--firmware", "1.256"},
      {"commands", file_, "--firmware", "1.x"},
      {"commands", file_, "--speed", "9600"},
      {"commands", file_, "-m"},
      {"commands", ""},  // an empty FILE is a mistake of the command line, as for show
  };
  for (const auto& args : cases) {
    std::string line;
    for (const std::string& arg : args) {
      line += arg + " ";
    }
    SCOPED_TRACE(line);
    const Outcome run = RunCli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Usage: orvant-cli commands FILE"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvant::cli
