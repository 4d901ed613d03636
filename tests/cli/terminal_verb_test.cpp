#include "cli/terminal_verb.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "cli/cli.h"
#include "cli/port_options.h"
#include "link/scripted_line.h"
#include "link/terminal.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::cli {
namespace {

using orvant::testing::ScriptedLines;
using orvant::testing::ScriptedModem;

// orvant-cli run against a scripted modem under a virtual clock.
class TerminalVerbTest : public ::testing::Test {
 protected:
  int RunTerminal(const std::string& input, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"terminal"};
    args.insert(args.end(), options.begin(), options.end());
    std::istringstream in(input);
    return cli::Run(args, in, out, err);
  }

  VirtualClock clock;
  ScriptedModem modem{clock};
  ScriptedLines lines{modem};
  ScopedLinkOverride link{lines, clock};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(TerminalVerbTest, SendsEachInputLineAndPrintsEachReplyLine) {
  modem.Answer("ATI3\r\n", "ATI3\r\r\nV1.06\r\n\r\nOK\r\n", 60);
  modem.Answer("AT&V\r\n", "&C1 &D2\r\nOK\r\n", 400);
  EXPECT_EQ(RunTerminal("ati3\nAT&V - (View Current Configuration and Profiles)\r\n"), 0);
  EXPECT_EQ(modem.AllWritten(), "+++ATI3\r\nAT&V\r\n");
  EXPECT_EQ(out.str(), "ATI3\n\nV1.06\n\nOK\n&C1 &D2\nOK\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(modem.open_lines, 0);
}

TEST_F(TerminalVerbTest, ListensUntilTheLineIsQuietForASecondAndPrintsTheUnfinishedLine) {
  modem.Answer("ATD5551234\r\n", "\r\nCONNECT 9600", 900);
  EXPECT_EQ(RunTerminal("ATD5551234\n"), 0);
  EXPECT_EQ(out.str(), "\nCONNECT 9600\n");
  // Sent at 1300 ms (the opening pauses and the escape guard time), answered 900 ms later,
  // then a quiet second.
  EXPECT_GE(clock.NowMs(), 1300 + 900 + 1000);
  EXPECT_LT(clock.NowMs(), 1300 + 900 + 1000 + 2 * kTerminalTickMs);
}

// A modem in data mode takes "+++" as the escape only when the line stays quiet for the guard
// time after it (a second, and the "+++" may still wait in the adapter's buffer): the first
// command waits 1.2 seconds, and the modem's late "OK" to the escape comes before its answer.
TEST_F(TerminalVerbTest, TheFirstCommandWaitsTheEscapeGuardTimeAfterThePlusSigns) {
  modem.Answer("+++", "OK\r\n", 1100);
  modem.Answer("ATI3\r\n", "V1.06\r\n", 60);
  EXPECT_EQ(RunTerminal("ATI3\n"), 0);
  ASSERT_EQ(modem.writes.size(), 2u);
  EXPECT_EQ(modem.writes[0].bytes, "+++");
  EXPECT_EQ(modem.writes[1].bytes, "ATI3\r\n");
  EXPECT_GE(modem.writes[1].at_ms - modem.writes[0].at_ms, 1200);
  EXPECT_LT(modem.writes[1].at_ms - modem.writes[0].at_ms, 1200 + 2 * kTerminalTickMs);
  EXPECT_EQ(out.str(), "OK\nV1.06\n");
}

// The COM settings come from options with the COM page's texts (or their first word, in any
// case); with --model the leased-line and advanced 56K port rule applies.
TEST_F(TerminalVerbTest, OpensThePortWithTheComSettingsOfTheOptions) {
  struct Case {
    std::vector<std::string> options;
    uint32_t baud_rate;
    uint8_t byte_size;
    uint8_t parity;
    uint8_t stop_bits;
    bool cts_flow;
    bool xon_xoff;
  };
  const Case cases[] = {
      {{}, 9600, 8, 0, 0, true, false},  // the factory settings
      {{"--baud", "19200", "--parity", "even", "--data-bits", "7", "--stop-bits=2", "--flow",
        "None"},
       19200,
       7,
       2,
       2,
       false,
       false},
      {{"--baud=300", "--parity=Mark", "--flow=software (xon/xoff)"}, 300, 8, 3, 0, false, true},
      {{"--flow", "Hardware (RTS/CTS)", "--parity", "odd", "--stop-bits", "2"},
       9600,
       8,
       1,
       2,
       true,
       false},
      // A leased-line modem with 8 data bits: no parity, and odd parity also one stop bit.
      {{"--model", "4", "--parity", "odd", "--stop-bits", "2"}, 9600, 8, 0, 0, true, false},
      {{"--model=5", "--baud", "115200", "--parity", "even", "--stop-bits", "2"},
       115200,
       8,
       0,
       2,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    modem.states.clear();
    err.str("");
    EXPECT_EQ(RunTerminal("", c.options), 0) << err.str();
    ASSERT_FALSE(modem.states.empty());
    const DeviceControlBlock& state = modem.states.back();
    EXPECT_EQ(state.baud_rate, c.baud_rate);
    EXPECT_EQ(state.byte_size, c.byte_size);
    EXPECT_EQ(state.parity, c.parity);
    EXPECT_EQ(state.stop_bits, c.stop_bits);
    EXPECT_EQ(state.out_cts_flow, c.cts_flow);
    EXPECT_EQ(state.out_x && state.in_x, c.xon_xoff);
  }
}

TEST_F(TerminalVerbTest, MicrocontrollerCommandsGoWithoutLineEnd) {
  modem.Answer("@", "OKSD\r", 200);
  modem.Answer("M", "M=0102\r", 100);
  modem.Answer("X\r\n", "OKSD\r", 100);
  EXPECT_EQ(RunTerminal("@@@\nm\nx\nATI3\n"), 0);
  EXPECT_EQ(modem.AllWritten(), "+++@@@MX\r\nATI3\r\n");
}

TEST_F(TerminalVerbTest, EmptyLineOnlyBeeps) {
  EXPECT_EQ(RunTerminal("\n"), 0);
  EXPECT_EQ(modem.AllWritten(), "+++");
  EXPECT_EQ(err.str(), "\a");
}

TEST_F(TerminalVerbTest, FailedWriteIsReportedAndTheTerminalGoesOnButFails) {
  modem.fail_writes_of = "ATI3\r\n";
  modem.Answer("ATE0\r\n", "OK\r\n");
  EXPECT_EQ(RunTerminal("ATI3\nATE0\n"), 1);
  EXPECT_NE(err.str().find("COM1"), std::string::npos);
  EXPECT_EQ(out.str(), "OK\n");
}

// Input that brings a line error with it: the error is pending on the line when the first
// command line is read, after the port was opened.
class LineErrorOnFirstRead : public std::streambuf {
 public:
  LineErrorOnFirstRead(ScriptedModem& modem, std::string text)
      : modem_(modem), text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (given_) {
      return traits_type::eof();
    }
    given_ = true;
    modem_.pending_errors = line_error::kFrame;
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(text_.front());
  }

 private:
  ScriptedModem& modem_;
  std::string text_;
  bool given_ = false;
};

TEST_F(TerminalVerbTest, LineErrorDuringTheRunFailsTheVerbWithOneMessage) {
  modem.Answer("ATI3\r\n", "OK\r\n", 200);
  LineErrorOnFirstRead input(modem, "ATI3\n");
  std::istream in(&input);
  EXPECT_EQ(cli::Run({"terminal"}, in, out, err), 1);
  EXPECT_EQ(out.str(), "OK\n");
  EXPECT_EQ(err.str(), "Serial port error on COM1: framing error on received data.\n");
}

// A modem that never stops talking (a flood of escape sequences) after the end of the input:
// the terminal still closes within a few seconds, and none of the bytes acts on the terminal.
TEST_F(TerminalVerbTest, EndsSoonAfterTheInputWhileTheLineKeepsTalking) {
  for (int ms = 0; ms < 60000; ms += 20) {
    modem.Arrive("\x1B[2J\x1B]0;owned\x07", ms);
  }
  EXPECT_EQ(RunTerminal("ATI3\n"), 0);
  // The opening pauses, the escape guard second and the input, then three seconds at most,
  // however much still arrives.
  EXPECT_LT(clock.NowMs(), 100 + 1200 + 100 + 3000 + 2 * kTerminalTickMs);
  EXPECT_EQ(out.str().find('\x1B'), std::string::npos);
  EXPECT_NE(out.str().find("\\x1B[2J\\x1B]0;owned\\x07"), std::string::npos);
}

// The window's terminal cuts lines at its width; the command line prints the modem's lines as
// they came, with --raw too.
TEST_F(TerminalVerbTest, LongLinesArePrintedWhole) {
  std::string register_line;
  for (int n = 0; n < 30; ++n) {
    register_line += "S" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ":006 ";
  }
  ASSERT_GT(register_line.size(), kTerminalLongestLine);
  modem.Answer("ATS\r\n", register_line + "\r\nOK\r\n", 60);
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw);
    out.str("");
    EXPECT_EQ(
        RunTerminal("ATS\n", raw ? std::vector<std::string>{"--raw"} : std::vector<std::string>{}),
        0);
    EXPECT_EQ(out.str(), register_line + "\nOK\n");
  }
}

TEST_F(TerminalVerbTest, RawOptionKeepsTheBytesForAFileOrAPipe) {
  modem.Answer("ATI3\r\n", "\x1B[2J\r\n", 60);
  EXPECT_EQ(RunTerminal("ATI3\n", {"--raw"}), 0);
  EXPECT_EQ(out.str(), "\x1B[2J\n");
}

// With --port the person named a device, not a COM port: messages name that device.
TEST_F(TerminalVerbTest, MessagesNameTheDeviceGivenWithPort) {
  class DeviceNamedLines : public ScriptedLines {
   public:
    using ScriptedLines::ScriptedLines;
    std::string NameInMessages(uint8_t) override { return "/dev/ttyUSB7"; }
  };
  DeviceNamedLines device_lines{modem};
  ScopedLinkOverride device_link{device_lines, clock};
  modem.fail_writes_of = "ATI3\r\n";
  EXPECT_EQ(RunTerminal("ATI3\n", {"--port", "/dev/ttyUSB7"}), 1);
  EXPECT_NE(err.str().find("Serial port error on /dev/ttyUSB7"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("COM1"), std::string::npos) << err.str();
  EXPECT_EQ(SingleDeviceLines("/dev/ttyUSB7").NameInMessages(0), "/dev/ttyUSB7");
}

TEST_F(TerminalVerbTest, PortThatCannotOpenFailsWithTheTimeoutMessage) {
  modem.available = false;
  EXPECT_EQ(RunTerminal("ATI3\n"), 1);
  EXPECT_EQ(err.str(), res::Text(ids::kMsgTimeoutOpeningPort) + "\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(TerminalVerbTest, EscapeSequenceThatCannotBeWrittenFails) {
  modem.fail_writes_of = "+++";
  EXPECT_EQ(RunTerminal("ATI3\n"), 1);
  EXPECT_EQ(err.str(), "ERROR: Could not send commands to modem.\n");
  EXPECT_TRUE(modem.writes.empty());
}

struct ComCase {
  std::vector<std::string> options;
  uint8_t port_index;
};

class TerminalVerbPort : public TerminalVerbTest, public ::testing::WithParamInterface<ComCase> {};

TEST_P(TerminalVerbPort, OpensTheChosenComPort) {
  EXPECT_EQ(RunTerminal("", GetParam().options), 0);
  ASSERT_FALSE(modem.opened_ports.empty());
  EXPECT_EQ(modem.opened_ports.back(), GetParam().port_index);
}

INSTANTIATE_TEST_SUITE_P(Options, TerminalVerbPort,
                         ::testing::Values(ComCase{{}, 0}, ComCase{{"--com", "3"}, 2},
                                           ComCase{{"--com=9"}, 8}));

class TerminalVerbUsage : public TerminalVerbTest,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(TerminalVerbUsage, WrongCommandLineOpensNothing) {
  EXPECT_EQ(RunTerminal("ATI3\n", GetParam()), 2);
  EXPECT_EQ(err.str().rfind("orvant-cli terminal: ", 0), 0u) << err.str();
  EXPECT_TRUE(modem.opened_ports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, TerminalVerbUsage,
    ::testing::Values(
        std::vector<std::string>{"--com", "0"}, std::vector<std::string>{"--com", "10"},
        std::vector<std::string>{"--com", "2x"}, std::vector<std::string>{"--com"},
        std::vector<std::string>{"--port"}, std::vector<std::string>{"--port="},
        std::vector<std::string>{"--com", "1", "--port", "/dev/ttyUSB0"},
        std::vector<std::string>{"COM1"}, std::vector<std::string>{"--baud", "1234"},
        // 14400 is not in the leased-line modem's list
        std::vector<std::string>{"--model", "4", "--baud", "14400"},
        std::vector<std::string>{"--baud"}, std::vector<std::string>{"--parity", "X"},
        std::vector<std::string>{"--data-bits", "6"},
        std::vector<std::string>{"--stop-bits", "1.5"}, std::vector<std::string>{"--flow", "rts"},
        std::vector<std::string>{"--model", "0"}, std::vector<std::string>{"--model", "6"}));

TEST(TerminalVerbDeviceTest, MissingDeviceFailsWithTheTimeoutMessageAndTheReason) {
  std::istringstream in("ATI3\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"terminal", "--port", "/nonexistent/ttyORVANT"}, in, out, err), 1);
  const std::string timeout = res::Text(ids::kMsgTimeoutOpeningPort) + "\n";
  EXPECT_EQ(err.str().substr(0, timeout.size()), timeout);
  EXPECT_GT(err.str().size(), timeout.size());  // followed by what the system said
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace orvant::cli
