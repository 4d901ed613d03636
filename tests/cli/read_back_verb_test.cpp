/*
 * Runs the read-back verb against a simulated modem on a virtual clock, after first loading
 * settings into the modem with the write verb. It then checks the saved file, the printed text and
 * the exit status. The fixture builds the modem, its lines and the link override in that order,
 * each from the one before, and every run goes through cli::Run with freshly cleared streams. The
 * failure cases check that the configuration file stays byte for byte as it was and that nothing
 * reaches standard output.
 */
#include "cli/read_back_verb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "cli/cli.h"
#include "cli/port_options.h"
#include "model/modem_model.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"

namespace orvant::cli {
namespace {

using app_test::TempDir;

// Both files use \r\n line ends, and File writes them in binary, so the bytes on disk match these
// constants exactly as the unchanged-file checks expect.
constexpr char kSelfDialFile[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
    "Description=Pump station 3\r\n";

constexpr char kRs485File[] =
    "[Modem Settings]\r\n"
    "Modem Type=ORVANT-3 (Modem with RS485 Port)\r\n";

// orvant-cli against one simulated modem on COM1, under a virtual clock.
class ReadBackVerbTest : public ::testing::Test {
 protected:
  // Tears down the link override and then the lines before replacing the modem, so nothing built
  // from the old modem outlives it; the new modem takes the given faults.
  void Attach(const SimulatedModemVariant& variant, SimulatedFaults faults = {}) {
    link_.reset();
    lines_.reset();
    modem_ = std::make_unique<SimulatedModem>(variant, faults);
    lines_ = std::make_unique<SimulatedLines>(*modem_, clock_);
    link_ = std::make_unique<ScopedLinkOverride>(*lines_, clock_);
  }
  std::string File(const std::string& name, const std::string& contents) {
    const std::string path = temp_ / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Puts the verb name first, as on a real command line, and clears both captured streams so each
  // check sees only this run. After every run, failed or not, the line must be closed again;
  // lines_ is null when no modem was attached.
  int RunVerb(const std::string& verb, std::vector<std::string> args) {
    args.insert(args.begin(), verb);
    std::istringstream in;
    out_.str("");
    err_.str("");
    const int status = cli::Run(args, in, out_, err_);
    EXPECT_FALSE(lines_ && lines_->LineOpen());
    return status;
  }
  // Puts settings into the modem's microcontroller the way a technician would: with a write.
  void WriteIntoModem(const std::string& contents) {
    // An ASSERT here returns only from this helper, not from the calling test.
    ASSERT_EQ(RunVerb("write", {File("setup.qmx", contents)}), 0) << err_.str();
  }

  TempDir temp_;
  VirtualClock clock_;
  std::unique_ptr<SimulatedModem> modem_;
  std::unique_ptr<SimulatedLines> lines_;
  std::unique_ptr<ScopedLinkOverride> link_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ReadBackVerbTest, ReadsASelfDialingModemIntoTheOutFile) {
  Attach({SelfDialing, "Rev 3", 0x0106});
  WriteIntoModem(
      "[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n"
      "[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n"
      "Phone Number2=5555678\r\nDial Order=Second Number After Retries\r\n"
      "Transmit ID=TRUE\r\nID Message=PUMP 3\r\nRetry Count=3\r\nRetry Delay=1800\r\n"
      "Block Until Connection=TRUE\r\n");
  const std::string file = File("pump.qmx", kSelfDialFile);
  const std::string out = temp_ / "read.qmx";

  // With --out, standard output carries only the saved path, and the success message goes to the
  // error stream.
  EXPECT_EQ(RunVerb("read-back", {file, "--out", out}), 0) << err_.str();
  EXPECT_EQ(out_.str(), out + "\n");
  EXPECT_NE(err_.str().find("Self-Dial Parameters were read back successfully."),
            std::string::npos);
  // Description was never written into the modem, so finding it shows that the saved file keeps
  // what the source file held alongside the values read back.
  const std::string saved = Contents(out);
  for (const char* line :
       {"Description=Pump station 3\r\n", "Enable Self-Dial=TRUE\r\n", "Phone Number1=5551234\r\n",
        "Phone Number2=5555678\r\n", "Dial Order=Second Number After Retries\r\n",
        "ID Message=PUMP 3\r\n", "Retry Count=3\r\n", "Retry Delay=1800\r\n",
        "Block Until Connection=TRUE\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << " missing in\n" << saved;
  }
  EXPECT_EQ(Contents(file), kSelfDialFile) << "the file read from stays as it was";
  // The microcontroller ends as it was found: blocking the COM port.
  EXPECT_NE(modem_->microcontroller()->Memory()[76] & 0x40, 0);
}

TEST_F(ReadBackVerbTest, ReadsAnRs485ModemBackIntoTheSameFile) {
  Attach({Rs485Port, "Rev 2", 0x0103});
  WriteIntoModem(
      "[Modem Settings]\r\nModem Type=ORVANT-3 (Modem with RS485 Port)\r\n"
      "[COM Settings]\r\nBaud Rate=19200\r\n"
      "[RS422/RS485 Settings]\r\nRS422/RS485 Mode=4 Wire RS485 Half Duplex\r\n"
      "Master Station=TRUE\r\n");
  const std::string file = File("port.qmx", kRs485File);

  // Without --out the result is saved over the given file; End Station was set in neither file,
  // yet it must appear among the saved values.
  EXPECT_EQ(RunVerb("read-back", {file, "--com", "1"}), 0) << err_.str();
  const std::string saved = Contents(file);
  for (const char* line :
       {"RS422/RS485 Mode=4 Wire RS485 Half Duplex\r\n", "Master Station=TRUE\r\n",
        "End Station=FALSE\r\n", "Baud Rate=19200\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << " missing in\n" << saved;
  }
}

TEST_F(ReadBackVerbTest, SavesNothingWhenItCannotReadBack) {
  struct Case {
    const char* name;
    SimulatedModemVariant variant;
    std::string contents;
    int status;
    std::string err_part;
    SimulatedFaults faults;
  };
  // A Garbage fault on the M command, for the case in which no memory dump arrives.
  SimulatedFaults no_dump;
  no_dump.commands.push_back({FaultKind::Garbage, "M", 0, -1});
  // A model with nothing to read back is a usage mistake and gives status 2; a model mismatch or a
  // missing dump gives 1.
  const std::vector<Case> cases = {
      {"a model without a read-back",
       {GeneralPurpose, "Rev 2", 0},
       "[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\n",
       2,
       "only the ORVANT-2 and ORVANT-3 modems have settings to read back",
       {}},
      {"the file's model is not the modem's",
       {Rs485Port, "Rev 2", 0x0103},
       kSelfDialFile,
       1,
       "is a configuration for an ORVANT-2 (PLC Self-Dialing Modem), but the modem on COM1 is an "
       "ORVANT-3 (Modem with RS485 Port)",
       {}},
      {"the memory dump does not come",
       {SelfDialing, "Rev 2", 0x0106},
       kSelfDialFile,
       1,
       "the settings were not read back; nothing was saved",
       no_dump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh modem, so the faults of one case do not carry into the next.
    Attach(c.variant, c.faults);
    const std::string file = File("plant.qmx", c.contents);
    EXPECT_EQ(RunVerb("read-back", {file}), c.status);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find(c.err_part), std::string::npos) << err_.str();
    EXPECT_EQ(Contents(file), c.contents);
  }
}

// A port another program holds is not "no modem": the reason is said, and nothing is saved.
TEST_F(ReadBackVerbTest, PortHeldByAnotherProgramSavesNothing) {
  Attach({SelfDialing, "Rev 2", 0x0106});
  lines_->SetHeldByOtherProgram(true);
  const std::string file = File("plant.qmx", kSelfDialFile);
  EXPECT_EQ(RunVerb("read-back", {file}), 1);
  EXPECT_NE(err_.str().find("another program holds"), std::string::npos) << err_.str();
  EXPECT_EQ(err_.str().find("no modem was detected"), std::string::npos) << err_.str();
  EXPECT_EQ(Contents(file), kSelfDialFile);
}

// No modem is attached here, so RunVerb skips its line check. Command-line mistakes give status 2
// and a missing file gives 1, and a bare '--out=' counts as no name.
TEST_F(ReadBackVerbTest, AWrongCommandLineIsExplained) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err_part;
  } cases[] = {
      {{}, 2, "no configuration FILE given"},
      {{"a.qmx", "b.qmx"}, 2, "more than one FILE"},
      {{"a.qmx", "--out"}, 2, "--out needs a file name"},
      {{"a.qmx", "--out="}, 2, "--out needs a file name"},
      {{"a.qmx", "--com", "12"}, 2, "--com takes a port number"},
      {{"a.qmx", "--fast"}, 2, "unknown option '--fast'"},
      {{temp_ / "missing.qmx"}, 1, "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err_part);
    EXPECT_EQ(RunVerb("read-back", c.args), c.status);
    EXPECT_NE(err_.str().find(c.err_part), std::string::npos) << err_.str();
  }
}

}  // namespace
}  // namespace orvant::cli
