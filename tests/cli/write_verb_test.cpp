/*
 * Runs the "write" verb through cli::Run against one SimulatedModem, reached through a
 * ScopedLinkOverride under a VirtualClock. Attach rebuilds the modem, its lines and the override
 * in that order. File stores a configuration as plant.qmx in the test's folder. Write prepends
 * "write", runs the program and checks afterwards that the line was closed. The tests check the
 * success line and what the chip stores for each model, that refusals exit with 1 and print
 * nothing to the output stream, the wording for nothing versus part written, a port held
 * elsewhere, a stop request ending in 130, a save the modem does not confirm, and command-line
 * mistakes exiting with 2.
 */
#include "cli/write_verb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/app_test_util.h"

#include "app/clock.h"
#include "cli/cli.h"
#include "cli/interruption.h"
#include "cli/port_options.h"
#include "model/modem_model.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"

namespace orvant::cli {
namespace {

using app_test::TempDir;

// The files use CR LF line ends, and their "Modem Type" values must match the model that detection
// finds.
constexpr char kGeneralPurposeFile[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-1 (Industrial Modem)\r\n"
    "Disable Echo=TRUE\r\n"
    "Answer Rings=3\r\n"
    "[Self-Dial Settings]\r\n"
    "Phone Number1=5551234\r\n";

constexpr char kLeasedLineFile[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-4 (Leased Line Industrial Modem)\r\n"
    "[Leased Line Settings]\r\n"
    "Leased Line Mode=2\r\n"
    "Block Until Connection=TRUE\r\n";

constexpr char kAdvancedFile[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-5 (Advanced 56K Modem)\r\n"
    "[Callback Security Settings]\r\n"
    "Config Password=KELPWORT\r\n"
    "Enable Security=TRUE\r\n"
    "Location Password=PLANT7\r\n"
    "Callback Phone=5550199\r\n";

// orvant-cli write against one simulated modem on COM1, under a virtual clock.
class WriteVerbTest : public ::testing::Test {
 protected:
  // Tears down the override before the lines and the lines before the modem, so that nothing built
  // on an object outlives it; the new modem is then made first, the lines over it, and the
  // override over the lines.
  void Attach(const SimulatedModemVariant& variant, SimulatedFaults faults = {}) {
    link_.reset();
    lines_.reset();
    modem_ = std::make_unique<SimulatedModem>(variant, faults);
    lines_ = std::make_unique<SimulatedLines>(*modem_, clock_);
    link_ = std::make_unique<ScopedLinkOverride>(*lines_, clock_);
  }
  // Each call overwrites the same file; binary mode keeps the CR LF line ends byte for byte.
  std::string File(const std::string& contents) {
    const std::string path = temp_ / "plant.qmx";
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  // The arguments are taken by value, so the insert leaves the caller's list alone.
  int Write(std::vector<std::string> args) {
    args.insert(args.begin(), "write");
    std::istringstream in;
    // Run is given an empty input stream and the fixture's output and error streams, which the
    // tests read afterwards.
    const int status = cli::Run(args, in, out_, err_);
    // Whatever the outcome, the verb must have closed the line; this is checked only when Attach
    // has built lines.
    EXPECT_FALSE(lines_ && lines_->LineOpen());
    return status;
  }
  // Whether the general modem write reached the modem.
  bool GeneralWriteSent() const {
    const std::string received = modem_->Received();
    // "AT&F0W0" is the factory reset that starts the general write, so its presence means that
    // write began.
    return received.find("AT&F0W0\r\n") != std::string::npos;
  }
  const ModemChip& chip() const { return modem_->chip(); }

  TempDir temp_;
  VirtualClock clock_;
  // Declared after the clock and before the lines, so the members are destroyed in reverse order:
  // the override first, then the lines, then the modem.
  std::unique_ptr<SimulatedModem> modem_;
  std::unique_ptr<SimulatedLines> lines_;
  std::unique_ptr<ScopedLinkOverride> link_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(WriteVerbTest, WritesAGeneralPurposeConfiguration) {
  Attach({GeneralPurpose, "Rev 2", 0});
  // Without a port option the verb finds the modem on COM1.
  EXPECT_EQ(Write({File(kGeneralPurposeFile)}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "General Purpose Modem Configuration Loaded\n");
  // Disable Echo=TRUE is stored as E 0, Answer Rings=3 as S0 3, and Phone Number1 in number slot
  // 0.
  EXPECT_EQ(chip().StoredSetting("E"), 0);
  EXPECT_EQ(chip().StoredSetting("S0"), 3);
  EXPECT_EQ(chip().StoredNumber(0), "5551234");
}

TEST_F(WriteVerbTest, WritesALeasedLineConfigurationTheFileNamesOnTheSharedChip) {
  Attach({LeasedLine, "Rev 2", 0});
  // --com 1 names the port that detection would otherwise look for.
  EXPECT_EQ(Write({File(kLeasedLineFile), "--com", "1"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Leased Line Modem Configuration Loaded\n");
  // Leased Line Mode=2 is stored as &L 2, and Block Until Connection=TRUE as %DC 1.
  EXPECT_EQ(chip().StoredSetting("&L"), 2);
  EXPECT_EQ(chip().StoredSetting("%DC"), 1);
}

TEST_F(WriteVerbTest, WritesAnAdvancedConfigurationWithCallbackSecurity) {
  Attach({Advanced56K, "Rev 2", 0});
  // --choose 56k says which model the file is for.
  EXPECT_EQ(Write({File(kAdvancedFile), "--choose", "56k"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Callback Security Configuration Loaded\n");
  // Enable Security=TRUE is stored as callback security 2, and the callback phone goes into slot 0
  // with "ATDT" in front, unlike the plain number of a general purpose modem.
  EXPECT_EQ(chip().CallbackSecurity(), 2);
  EXPECT_EQ(chip().LocationPassword(), "PLANT7");
  EXPECT_EQ(chip().StoredNumber(0), "ATDT5550199");
}

TEST_F(WriteVerbTest, WritesTheMicrocontrollerModels) {
  Attach({SelfDialing, "Rev 3", 0x0106});
  const std::string self_dial =
      "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
      "[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n"
      "Transmit ID=TRUE\r\nID Message=PUMP 3\r\nRetry Count=3\r\n";
  EXPECT_EQ(Write({File(self_dial)}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Self-Dialing Modem Configuration Loaded\n");
  EXPECT_EQ(chip().StoredNumber(0), "5551234");
  const auto& self_dial_memory = modem_->microcontroller()->Memory();
  EXPECT_EQ(self_dial_memory[1], 6);   // the ID message's length
  EXPECT_EQ(self_dial_memory[75], 3);  // the retry count

  // The output stream is emptied because the second write would append to it; Attach replaces the
  // modem with an RS485 one.
  out_.str("");
  Attach({Rs485Port, "Rev 2", 0x0103});
  const std::string rs485 =
      "[Modem Settings]\r\nModem Type=ORVANT-3 (Modem with RS485 Port)\r\n"
      "[RS422/RS485 Settings]\r\nRS422/RS485 Mode=2 Wire RS485 Half Duplex\r\n"
      "End Station=TRUE\r\nBlock Until Connection=TRUE\r\n";
  EXPECT_EQ(Write({File(rs485)}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "RS485/RS422 Modem Configuration Loaded\n");
  const auto& port_memory = modem_->microcontroller()->Memory();
  EXPECT_EQ(port_memory[16], 1);     // two-wire RS485
  EXPECT_EQ(port_memory[17], 1);     // termination
  EXPECT_EQ(port_memory[21], 0x0B);  // the block byte
}

TEST_F(WriteVerbTest, RefusesWhatCannotOrMustNotBeWritten) {
  struct Case {
    const char* name;
    SimulatedModemVariant variant;
    std::string file;
    std::vector<std::string> options;
    int status;
    std::string err_part;
    SimulatedFaults faults;
  };
  // The modem answers ERROR to the speed command, which comes after the general write has begun.
  SimulatedFaults refused_speed;
  refused_speed.commands.push_back({FaultKind::Error, "AT+MS", 0, -1});
  const std::string no_location =
      "[Modem Settings]\r\nModem Type=ORVANT-5 (Advanced 56K Modem)\r\n"
      "[Callback Security Settings]\r\nEnable Security=TRUE\r\nCallback Phone=5550199\r\n";
  const std::string self_dial =
      "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n";
  const std::vector<Case> cases = {
      {"file for another model",
       {GeneralPurpose, "Rev 2", 0},
       kLeasedLineFile,
       {},
       1,
       "is a configuration for an ORVANT-4 (Leased Line Industrial Modem), but the modem on COM1 "
       "is an ORVANT-1 (Industrial Modem)",
       {}},
      {"--choose against the file",
       {Advanced56K, "Rev 2", 0},
       kLeasedLineFile,
       {"--choose", "56k"},
       1,
       "is a configuration for an ORVANT-4",
       {}},
      {"a page fails its checks",
       {Advanced56K, "Rev 2", 0},
       no_location,
       {},
       1,
       "* When remote callback security is enabled, the location password must be specified.",
       {}},
      {"the modem refuses a step",
       {GeneralPurpose, "Rev 2", 0},
       kGeneralPurposeFile,
       {},
       1,
       "ERROR: Problems encountered while sending Modem Speed String",
       refused_speed},
      {"the shared chip and a file without model",
       {LeasedLine, "Rev 2", 0},
       "[Modem Settings]\r\nAnswer Rings=2\r\n",
       {},
       1,
       "say which with --choose",
       {}},
      {"a self-dialing modem's file on an RS485/RS422 modem",
       {Rs485Port, "Rev 3", 0x0103},
       self_dial,
       {},
       1,
       "is a configuration for an ORVANT-2 (PLC Self-Dialing Modem), but the modem on COM1 is an "
       "ORVANT-3 (Modem with RS485 Port)",
       {}},
  };
  // Each case gets a fresh modem carrying its own faults, and empty streams.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.str("");
    err_.str("");
    Attach(c.variant, c.faults);
    std::vector<std::string> args = {File(c.file)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Write(args), c.status);
    // A refusal prints nothing to the output stream.
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find(c.err_part), std::string::npos) << err_.str();
    // Only the refused-speed case reaches the factory reset; every other case must be refused
    // before the general write goes out.
    EXPECT_EQ(GeneralWriteSent(), !c.faults.commands.empty());
  }
}

// What the verb says at the end tells whether the modem holds part of the configuration.
TEST_F(WriteVerbTest, SaysWhetherNothingOrOnlyPartWasWritten) {
  SimulatedFaults refused_speed;
  refused_speed.commands.push_back({FaultKind::Error, "AT+MS", 0, -1});
  const struct {
    const char* name;
    std::string file;
    SimulatedFaults faults;
    std::string said;
    std::string not_said;
  } cases[] = {
      {"a page fails its checks",
       "[Modem Settings]\r\nAnswer Rings=0\r\n",
       {},
       "the configuration failed its checks; nothing was written",
       "not written completely"},
      {"the modem refuses a step", kGeneralPurposeFile, refused_speed,
       "the configuration was not written completely", "nothing was written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    err_.str("");
    // Every case uses the same model, so only the file and the faults differ.
    Attach({GeneralPurpose, "Rev 2", 0}, c.faults);
    EXPECT_EQ(Write({File(c.file)}), 1);
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
    // Each wording has to be absent when the other one applies.
    EXPECT_EQ(err_.str().find(c.not_said), std::string::npos) << err_.str();
  }
}

// A port another program holds is not "no modem": the reason is said, and nothing is written.
TEST_F(WriteVerbTest, PortHeldByAnotherProgramWritesNothing) {
  Attach({GeneralPurpose, "Rev 2", 0});
  // The port is reported as held by another program when it is opened.
  lines_->SetHeldByOtherProgram(true);
  EXPECT_EQ(Write({File(kGeneralPurposeFile)}), 1);
  EXPECT_NE(err_.str().find("another program holds"), std::string::npos) << err_.str();
  EXPECT_EQ(err_.str().find("no modem was detected"), std::string::npos) << err_.str();
  // Nothing at all reaches the modem, not even the detection commands.
  EXPECT_TRUE(modem_->Received().empty());
}

// A self-dialing modem that refuses its memory dump: the detection knew the model by then, but
// its chain failed; the write stops there with the one message of that failure.
TEST_F(WriteVerbTest, AFailedDetectionExchangeStopsTheWriteWithOneMessage) {
  SimulatedFaults refused_dump;
  // The memory dump command "M" is answered with ERROR.
  refused_dump.commands.push_back({FaultKind::Error, "M", 0, -1});
  Attach({SelfDialing, "Rev 2", 0x0106}, refused_dump);
  EXPECT_EQ(Write({File("[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n")}),
            1);
  EXPECT_FALSE(GeneralWriteSent());
  const std::string err = err_.str();
  // The error text starts with this message, contains no second "ERROR", and carries no general
  // "orvant-cli write:" line.
  EXPECT_EQ(err.rfind("ERROR: Problems encountered while sending ", 0), 0u) << err;
  EXPECT_EQ(err.find("ERROR", 1), std::string::npos) << err;
  EXPECT_EQ(err.find("orvant-cli write:"), std::string::npos) << err;
}

// What a damaged or hand-edited file can hold that must never reach the modem: a port index
// outside COM1 ... COM9 (said once, before any port is opened), a NUL or a line end in a
// phone number (said by the page's check, nothing sent).
TEST_F(WriteVerbTest, DamagedFileValuesAreReportedBeforeAnythingIsSent) {
  // The value in each file is rejected before any port is opened or anything is sent.
  struct Case {
    const char* name;
    std::string file;
    std::string err;
  };
  const std::string header = "[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\n";
  const std::vector<Case> cases = {
      {"largest index", header + "[COM Settings]\r\nDevice=2147483647\r\n",
       "names no COM port from COM1 to COM9 (Device=2147483647); give the port with --com or "
       "--port\n"},
      {"negative index", header + "[COM Settings]\r\nDevice=-5\r\n",
       "names no COM port from COM1 to COM9 (Device=-5); give the port with --com or --port\n"},
      {"NUL in a phone number",
       header + "[Self-Dial Settings]\r\nPhone Number1=555" + std::string(1, '\0') + "1234\r\n",
       "* Phone Number 1 cannot contain control characters.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.str("");
    err_.str("");
    Attach({GeneralPurpose, "Rev 2", 0});
    EXPECT_EQ(Write({File(c.file)}), 1);
    EXPECT_FALSE(GeneralWriteSent());
    EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
    // The bad index is not turned into a port name.
    EXPECT_EQ(err_.str().find("COM-"), std::string::npos) << err_.str();
  }
}

// A stop request while the general write runs (as SIGINT gives it): the write stops after the
// exchange on the wire, and the result, the step and what the modem holds are said, in the
// text and in the JSON; the program then exits with 130.
TEST_F(WriteVerbTest, AnInterruptedWriteSaysWhereItStoppedAndWhatTheModemHolds) {
  // Once the factory reset has gone out, the next exchange does not start.
  clock_.OnAdvance([this](int64_t) {
    // This runs at each advance of the virtual clock and keeps requesting a stop once the factory
    // reset has been received.
    if (modem_->Received().find("AT&F0W0\r\n") != std::string::npos) {
      ProgramStop().Request(SIGINT);
    }
  });
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    out_.str("");
    err_.str("");
    Attach({GeneralPurpose, "Rev 2", 0});
    const std::string file = File(kGeneralPurposeFile);
    // The stop from the previous run is cleared, or this run would stop before it begins.
    ProgramStop().Clear();
    std::vector<std::string> args = {file};
    if (json) {
      args.push_back("--json");
    }
    // The verb returns 1, and StatusAfterInterruption turns that into 130 while the stop is still
    // requested.
    EXPECT_EQ(Write(args), 1);
    EXPECT_EQ(StatusAfterInterruption(1), 130);
    ProgramStop().Clear();
    const std::string received = modem_->Received();
    // Nothing follows the factory reset on the wire.
    EXPECT_TRUE(received.ends_with("AT&F0W0\r\n")) << received;
    // The same text is expected as the JSON message and as the error line.
    const std::string holds =
        "Interrupted before Modem Setup String. The factory reset was sent; the settings were not "
        "saved in the modem; the general settings were not sent. The modem should be written "
        "again.";
    if (json) {
      const nlohmann::json document = nlohmann::json::parse(out_.str());
      EXPECT_EQ(document["ok"], false);
      // The JSON reports the port's result as "interrupted" and names the step that did not start.
      EXPECT_EQ(document["ports"][0]["result"], "interrupted");
      EXPECT_EQ(document["ports"][0]["step"], "Modem Setup String");
      EXPECT_EQ(document["ports"][0]["messages"], nlohmann::json::array({holds}));
    } else {
      EXPECT_EQ(out_.str(), "");
      EXPECT_EQ(err_.str(), holds + "\n");
    }
  }
  // With the stop cleared, a status of 0 stays 0.
  EXPECT_EQ(StatusAfterInterruption(0), 0);
}

// A modem that keeps silent on the save: the write failed, whatever the settings before it did.
TEST_F(WriteVerbTest, ASaveTheModemDoesNotConfirmIsNoWrite) {
  SimulatedFaults silent_save;
  // AddFault accepts the spec and returns an empty string; the modem then gives no answer to
  // AT&W0.
  ASSERT_EQ(AddFault("silence:AT&W0", silent_save), "");
  Attach({GeneralPurpose, "Rev 2", 0}, silent_save);
  EXPECT_EQ(Write({File(kGeneralPurposeFile), "--json"}), 1);
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["ok"], false);
  // The result reads as a partial write, and step is null because nothing interrupted the write.
  EXPECT_EQ(document["ports"][0]["result"], "the configuration was not written completely");
  EXPECT_EQ(document["ports"][0]["step"], nullptr);
  EXPECT_EQ(document["ports"][0]["messages"][0],
            "The modem did not confirm saving its settings (AT&W0).\nThe factory reset and the "
            "general settings were sent; the settings were not saved in the modem.");
}

// No modem is attached here, so Write skips its check that the line was closed.
TEST_F(WriteVerbTest, AWrongCommandLineIsExplained) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err_part;
  } cases[] = {
      {{}, 2, "no configuration FILE given"},
      {{"a.qmx", "b.qmx"}, 2, "more than one FILE"},
      {{"a.qmx", "--choose", "dialup"}, 2, "--choose takes"},
      {{"a.qmx", "--com", "12"}, 2, "--com takes a port number"},
      {{"a.qmx", "--fast"}, 2, "unknown option '--fast'"},
      {{temp_ / "missing.qmx"}, 1, "no such file"},
  };
  // Mistakes in the words exit with 2, while a FILE that is missing exits with 1.
  for (const auto& c : cases) {
    err_.str("");
    EXPECT_EQ(Write(c.args), c.status);
    EXPECT_NE(err_.str().find(c.err_part), std::string::npos) << err_.str();
  }
}

}  // namespace
}  // namespace orvant::cli
