// orvant-cli write and detect on several ports at once, each port a simulated modem under a
// clock of its own.
#include "cli/port_runs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "cli/cli.h"
#include "cli/port_options.h"
#include "model/modem_model.h"
#include "sim/sim_line.h"
#include "sim/simulated_faults.h"
#include "sim/simulated_modem.h"

namespace orvant::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Phone Number1 in this file ends up in the chip's stored number at index 0.
constexpr char kSelfDialFile[] =
    "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
    "[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n";

// One simulated modem with the clock its job runs on.
struct SimulatedPort {
  // Each port has its own clock, so one port's waits add to that port's time only.
  SimulatedPort(const SimulatedModemVariant& variant, SimulatedFaults faults)
      : modem(variant, std::move(faults)), lines(modem, clock) {}
  VirtualClock clock;
  SimulatedModem modem;
  SimulatedLines lines;
};

class PortRunsTest : public ::testing::Test {
 protected:
  // Each call to open a port looks up its simulated port by device path at that moment. Ports
  // attached later are still found, and ports_ is declared before link_ so it exists before the
  // override does.
  PortRunsTest()
      : link_([this](const PortOptions& port) {
          SimulatedPort& simulated = *ports_.at(port.device);
          return LinkParts{&simulated.lines, &simulated.clock};
        }) {}

  // Attaching a device that is already attached replaces its simulated modem with a fresh one.
  void Attach(const std::string& device, const SimulatedModemVariant& variant,
              SimulatedFaults faults = {}) {
    ports_[device] = std::make_unique<SimulatedPort>(variant, std::move(faults));
  }
  // Binary mode keeps the CRLF line ends. Every call overwrites the same site.qmx.
  std::string File(const std::string& contents) {
    const std::string path = temp_ / "site.qmx";
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  // out_ and err_ are not emptied here, so a test that runs twice clears out_ itself.
  int Run(std::vector<std::string> args) {
    std::istringstream in;
    return cli::Run(args, in, out_, err_);
  }
  // The chip state lets a test check what was actually stored, beyond what the CLI reports.
  const ModemChip& chip(const std::string& device) { return ports_.at(device)->modem.chip(); }

  app_test::TempDir temp_;
  std::map<std::string, std::unique_ptr<SimulatedPort>> ports_;
  ScopedLinkOverride link_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// All three ports hold the same model, so the one file can be written to each of them.
TEST_F(PortRunsTest, WritesEveryModemAndSummarisesEachPort) {
  for (const char* device : {"/sim/a", "/sim/b", "/sim/c"}) {
    Attach(device, {SelfDialing, "Rev 3", 0x0106});
  }
  EXPECT_EQ(Run({"write", File(kSelfDialFile), "--port", "/sim/a", "--port", "/sim/b", "--port",
                 "/sim/c"}),
            0)
      << err_.str();
  // Standard error gets one line per finished port, in any order, since the regex repeats the same
  // pattern three times.
  for (const char* device : {"/sim/a", "/sim/b", "/sim/c"}) {
    EXPECT_EQ(chip(device).StoredNumber(0), "5551234") << device;
  }
  // One line per finished port (standard error is no terminal), then the summary.
  EXPECT_THAT(err_.str(),
              MatchesRegex("(/sim/[abc] \\(simulated ORVANT-2 modem\\): written, ORVANT-2 Rev 3 "
                           "V1.06 \\([0-9.]+ s\\)\n){3}"));
  // The summary on standard output is a header, then one row per port in the order the ports were
  // given, then a count.
  std::istringstream summary(out_.str());
  std::string line;
  std::getline(summary, line);
  EXPECT_THAT(line, MatchesRegex("PORT +MODEL +REVISION +FIRMWARE +RESULT +TIME"));
  for (const char* device : {"/sim/a", "/sim/b", "/sim/c"}) {
    std::getline(summary, line);
    EXPECT_THAT(line, MatchesRegex(std::string(device) +
                                   " \\(simulated ORVANT-2 modem\\) +ORVANT-2 +Rev 3 +V1.06 "
                                   "+written +[0-9]+\\.[0-9] s"));
  }
  std::getline(summary, line);
  EXPECT_EQ(line, "3 of 3 ports succeeded");
}

// A port whose modem refuses to save its profile fails; the others are written all the same,
// and the exit status says that not all succeeded.
TEST_F(PortRunsTest, APortThatFailsMidWriteLeavesTheOthersWritten) {
  // /sim/b refuses to save its profile. /sim/c holds a model other than the one the file is for.
  Attach("/sim/a", {SelfDialing, "Rev 3", 0x0106});
  SimulatedFaults refuses_save;
  refuses_save.commands.push_back({FaultKind::Error, "AT&W0"});
  Attach("/sim/b", {SelfDialing, "Rev 3", 0x0106}, refuses_save);
  Attach("/sim/c", {GeneralPurpose, "Rev 2", 0});
  // One failed port makes the exit status 1, even though /sim/a was written.
  EXPECT_EQ(Run({"write", File(kSelfDialFile), "--port", "/sim/a", "--port", "/sim/b", "--port",
                 "/sim/c", "--json"}),
            1);
  EXPECT_EQ(chip("/sim/a").StoredNumber(0), "5551234");
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["verb"], "write");
  EXPECT_EQ(document["ok"], false);
  const nlohmann::json& ports = document["ports"];
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0]["port"], "/sim/a");
  EXPECT_EQ(ports[0]["ok"], true);
  EXPECT_EQ(ports[0]["result"], "written");
  EXPECT_EQ(ports[0]["model"], SelfDialing);
  EXPECT_EQ(ports[0]["revision"], "Rev 3");
  EXPECT_EQ(ports[0]["firmware"], "V1.06");
  // More than ten seconds of settle time passes on /sim/a's virtual clock.
  EXPECT_GT(ports[0]["seconds"].get<double>(), 10.0);  // the settle times, on its own clock
  EXPECT_EQ(ports[1]["ok"], false);
  EXPECT_EQ(ports[1]["result"], "the configuration was not written completely");
  EXPECT_THAT(ports[1]["messages"].dump(), HasSubstr("ERROR"));
  // Where the refusal stopped the job; a port that succeeded, or failed without a modem's
  // message, names no step.
  EXPECT_THAT(ports[1].at("failed_step").get<std::string>(),
              HasSubstr("Writing Modem Configuration: "));
  // Only /sim/b names a failed step, because only its modem sent a refusal. A model mismatch names
  // none.
  EXPECT_EQ(ports[0].at("failed_step"), nullptr);
  EXPECT_EQ(ports[2]["ok"], false);
  EXPECT_EQ(ports[2]["detected"], true);
  // /sim/c was detected, but the write was refused because its model differs from the file's.
  EXPECT_THAT(ports[2]["result"].get<std::string>(),
              HasSubstr("but the modem on /sim/c is an ORVANT-1"));
  EXPECT_EQ(ports[2].at("failed_step"), nullptr);
}

// write --verify: a modem that keeps its retry count wrongly fails with the field named, the
// others verify; verify alone then finds the same without writing, and says of a modem it does
// not read why.
TEST_F(PortRunsTest, VerifyAfterWritingFailsThePortThatKeptAFieldWrongly) {
  Attach("/sim/a", {SelfDialing, "Rev 3", 0x0106});
  SimulatedFaults spoils;
  // AddFault returns an empty string when it accepted the spec. This fault makes /sim/b keep a
  // wrong retry count.
  ASSERT_EQ(AddFault("store-wrong:retry-count", spoils), "");
  Attach("/sim/b", {SelfDialing, "Rev 3", 0x0106}, spoils);
  const std::string file = File(kSelfDialFile);
  EXPECT_EQ(Run({"write", file, "--port", "/sim/a", "--port", "/sim/b", "--verify", "--json"}), 1);
  nlohmann::json ports = nlohmann::json::parse(out_.str())["ports"];
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0]["ok"], true);
  EXPECT_EQ(ports[0]["result"], "written and verified");
  EXPECT_EQ(ports[0]["verify"]["result"], "verified");
  EXPECT_EQ(ports[1]["ok"], false);
  // The written value was 2 and the read-back gave 3, so the result names the one field that
  // differs.
  EXPECT_EQ(ports[1]["result"], "written, but 1 field differs: Self-Dial Retry Count");
  EXPECT_EQ(
      ports[1]["verify"]["differences"],
      nlohmann::json::parse(R"([{"field": "Self-Dial Retry Count", "sent": "2", "read": "3"}])"));

  // A modem of another model is not read: its verify says why.
  Attach("/sim/c", {GeneralPurpose, "Rev 2", 0});
  // Clears the JSON from the write run so the text from verify can be searched on its own.
  out_.str("");
  // Only /sim/a passes. /sim/b differs and /sim/c is not read, so the count is 1 of 3.
  EXPECT_EQ(Run({"verify", file, "--port", "/sim/a", "--port", "/sim/b", "--port", "/sim/c"}), 1);
  EXPECT_THAT(out_.str(), HasSubstr("\n/sim/a (simulated ORVANT-2 modem): verified\n"));
  EXPECT_THAT(out_.str(),
              HasSubstr("/sim/b (simulated ORVANT-2 modem): differs from what was sent\n"
                        "  Self-Dial Retry Count: sent \"2\", read \""));
  // A modem of another model is not read, and the line says nothing was read back.
  EXPECT_THAT(out_.str(), HasSubstr("/sim/c (simulated ORVANT-1 modem): not verified: nothing was "
                                    "read back: "));
  EXPECT_THAT(out_.str(), HasSubstr("1 of 3 ports succeeded"));
}

TEST_F(PortRunsTest, DetectsOnEveryPortAndSaysWhichFoundNothing) {
  Attach("/sim/a", {Rs485Port, "Rev 2", 0x0103});
  Attach("/sim/b", {Advanced56K, "Rev 2", 0});
  SimulatedFaults silent;
  // A Silence fault on empty text keeps /sim/c from answering, so it reports no modem and a null
  // firmware.
  silent.commands.push_back({FaultKind::Silence, ""});
  Attach("/sim/c", {GeneralPurpose, "Rev 1", 0}, silent);
  // --choose 56k settles the shared chip on /sim/b. /sim/c failing gives exit status 1.
  EXPECT_EQ(Run({"detect", "--port", "/sim/a", "--port", "/sim/b", "--port", "/sim/c", "--choose",
                 "56k", "--json"}),
            1);
  const nlohmann::json ports = nlohmann::json::parse(out_.str())["ports"];
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0]["name"], ModelDisplayName(Rs485Port));
  EXPECT_EQ(ports[0]["firmware"], "V1.03");
  EXPECT_EQ(ports[1]["model"], Advanced56K);
  EXPECT_EQ(ports[1]["result"], "detected");
  EXPECT_EQ(ports[2]["ok"], false);
  EXPECT_EQ(ports[2]["firmware"], nullptr);
  EXPECT_THAT(ports[2]["result"].get<std::string>(), HasSubstr("no modem was detected"));
}

TEST_F(PortRunsTest, APortGivenTwiceOrSeveralPortsWhereOneIsMeantAreMistakes) {
  Attach("/sim/a", {SelfDialing, "Rev 3", 0x0106});
  // A port given twice is a command-line mistake, status 2, whether given with --port or with
  // --com. Because err_ keeps growing, each message is searched for in everything printed so far.
  EXPECT_EQ(Run({"detect", "--port", "/sim/a", "--port", "/sim/a"}), 2);
  EXPECT_THAT(err_.str(), HasSubstr("/sim/a is given more than once"));
  EXPECT_EQ(Run({"detect", "--com", "2", "--com=2"}), 2);
  EXPECT_THAT(err_.str(), HasSubstr("COM2 is given more than once"));
  // The terminal and read-back verbs take exactly one port, so more than one is a command-line
  // mistake.
  EXPECT_EQ(Run({"terminal", "--port", "/sim/a", "--port", "/sim/b"}), 2);
  EXPECT_THAT(err_.str(), HasSubstr("the terminal talks to one port"));
  EXPECT_EQ(Run({"read-back", File(kSelfDialFile), "--port", "/sim/a", "--port", "/sim/b"}), 2);
  EXPECT_THAT(err_.str(), HasSubstr("read-back takes one port"));
}

// A single port in JSON has the same shape as several.
TEST_F(PortRunsTest, OnePortInJsonIsAListOfOne) {
  Attach("/sim/a", {GeneralPurpose, "Rev 2", 0});
  // A single port still gives a ports array of one, with the model, path and device description.
  EXPECT_EQ(Run({"detect", "--port", "/sim/a", "--json"}), 0) << err_.str();
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  EXPECT_EQ(document["ok"], true);
  ASSERT_EQ(document["ports"].size(), 1u);
  EXPECT_EQ(document["ports"][0]["model"], GeneralPurpose);
  EXPECT_EQ(document["ports"][0]["port"], "/sim/a");
  EXPECT_EQ(document["ports"][0]["device"], "simulated ORVANT-1 modem");
}

TEST_F(PortRunsTest, TheLogHoldsEveryByteOfEveryPort) {
  Attach("/sim/a", {GeneralPurpose, "Rev 2", 0});
  Attach("/sim/b", {Rs485Port, "Rev 2", 0x0103});
  const std::string log = temp_ / "line.log";
  EXPECT_EQ(Run({"detect", "--port", "/sim/a", "--port", "/sim/b", "--log", log}), 0) << err_.str();
  std::ifstream file(log);
  // What went each way on each port, by device and direction.
  std::map<std::string, std::string> bytes;
  std::string line;
  std::getline(file, line);
  EXPECT_THAT(line, HasSubstr("line log"));
  while (std::getline(file, line)) {
    for (const char* device : {"simulated ORVANT-1 modem", "simulated ORVANT-3 modem"}) {
      for (const char* direction : {" > ", " < "}) {
        const std::string marker = device + std::string(direction);
        if (const auto at = line.find(marker); at != std::string::npos) {
          bytes[marker] += line.substr(at + marker.size());
        }
      }
    }
  }
  // Control bytes appear in the log as escaped text, for example \r\n.
  EXPECT_THAT(bytes["simulated ORVANT-1 modem > "], HasSubstr("ATI3\\r\\n"));
  EXPECT_THAT(bytes["simulated ORVANT-3 modem > "], HasSubstr("ATI3\\r\\n"));
  // Only the RS485/RS422 modem's microcontroller answered.
  EXPECT_THAT(bytes["simulated ORVANT-3 modem < "], HasSubstr("OKMP"));
  EXPECT_THAT(bytes["simulated ORVANT-1 modem < "], ::testing::Not(HasSubstr("OKMP")));
  // A log path in a folder that does not exist fails the run with status 1.
  EXPECT_EQ(Run({"detect", "--port", "/sim/a", "--log", temp_ / "no/such/folder"}), 1);
  EXPECT_THAT(err_.str(), HasSubstr("orvant-cli detect: cannot write the log"));
}

}  // namespace
}  // namespace orvant::cli
