/*
 * Tests the parsing of the simulator's command line and its fault texts. `ParseSimOptions` takes
 * the argument list and returns either options or an error message; the tests check that every
 * option is taken in both its separate-value and "=" forms, that each bad line yields a message
 * naming the problem, and that `--help` needs no model. `ParseFirmwareText` and `AddFault` are
 * tested on their own, the latter adding each fault text to one `SimulatedFaults`.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvant {
namespace {

TEST(SimOptionsTest, TakesEveryOptionInBothSpellings) {
  // Options take their value either as the next argument or after "=", and may be mixed in one
  // line.
  const ParsedSimOptions parsed =
      ParseSimOptions({"--model", "2", "--revision=Rev 3", "--firmware", "1.04", "--link",
                       "/tmp/modem", "--log=/tmp/log", "--fault", "error:ATI3", "--fault",
                       "late:AT&V:1500", "--until-stdin-closes"});
  ASSERT_EQ(parsed.error, "");
  const SimProgramOptions& options = parsed.options;
  // The firmware text "1.04" ends up as 0x0104 in the variant.
  EXPECT_EQ(options.variant, (SimulatedModemVariant{2, "Rev 3", 0x0104}));
  EXPECT_EQ(options.link_path, "/tmp/modem");
  EXPECT_EQ(options.log_path, "/tmp/log");
  EXPECT_TRUE(options.until_stdin_closes);
  const std::vector<CommandFault> faults = {{FaultKind::Error, "ATI3", 0, -1},
                                            {FaultKind::Late, "AT&V", 1500, -1}};
  // Command faults are kept in the order given.
  EXPECT_EQ(options.faults.commands, faults);
}

struct BadCommandLine {
  std::vector<std::string> args;
  const char* error_holds;
};

class SimOptionErrors : public ::testing::TestWithParam<BadCommandLine> {};

// Each bad line must produce an error containing the expected phrase.
TEST_P(SimOptionErrors, SayWhatIsWrong) {
  const ParsedSimOptions parsed = ParseSimOptions(GetParam().args);
  EXPECT_NE(parsed.error.find(GetParam().error_holds), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SimOptionErrors,
    ::testing::Values(BadCommandLine{{}, "--model is required"},
                      BadCommandLine{{"--model"}, "needs a value"},
                      BadCommandLine{{"--model", "6"}, "models 1 to 5"},
                      BadCommandLine{{"--model", "two"}, "model number"},
                      BadCommandLine{{"--model", "4", "--revision", "Rev 3"}, "\"Rev 3\""},
                      BadCommandLine{{"--model", "1", "--firmware", "1.06"}, "no microcontroller"},
                      BadCommandLine{{"--model", "2", "--firmware", "1.6"}, "such as 1.06"},
                      BadCommandLine{{"--model", "2", "--fault", "late:ATI3"}, "late:PREFIX"},
                      BadCommandLine{{"--model", "2", "--fault", "noise:ATI3"}, "unknown fault"},
                      BadCommandLine{{"--model", "2", "--fault", "store-wrong:speed"}, "FIELD"},
                      BadCommandLine{{"--model", "2", "--fault", "store-wrong"}, "FIELD"},
                      BadCommandLine{{"--model", "1", "--fault", "drop-number:2"}, "slot"},
                      BadCommandLine{{"--model", "2", "--speed", "9600"}, "unknown option"},
                      BadCommandLine{{"--model", "2", "--until-stdin-closes=1"}, "no value"}));

// With `--help` the missing `--model` is not an error.
TEST(SimOptionsTest, HelpNeedsNothingElse) {
  const ParsedSimOptions parsed = ParseSimOptions({"--help"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.show_help);
}

struct FirmwareText {
  const char* text;
  int32_t version;  // -1: not a version
};

class FirmwareTexts : public ::testing::TestWithParam<FirmwareText> {};

// Major goes to the high byte, the two-digit decimal minor to the low byte: "2.10" gives 0x020A
// and "255.99" gives 0xFF63. A one-digit minor, no dot, a major over 255, "0.00", non-digits and
// the empty text are all refused.
TEST_P(FirmwareTexts, ReadAsMajorAndTwoDigitMinor) {
  const auto version = ParseFirmwareText(GetParam().text);
  EXPECT_EQ(version.value_or(-1), GetParam().version) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FirmwareTexts,
    ::testing::Values(FirmwareText{"1.06", 0x0106}, FirmwareText{"1.02", 0x0102},
                      FirmwareText{"2.10", 0x020A}, FirmwareText{"255.99", 0xFF63},
                      FirmwareText{"1.6", -1}, FirmwareText{"106", -1}, FirmwareText{"256.00", -1},
                      FirmwareText{"0.00", -1}, FirmwareText{"1.0x", -1}, FirmwareText{"", -1}));

// Each of the three faults sets its own field; a negative byte count and "silence" with no prefix
// are refused.
TEST(FaultTextTest, DropAndEchoFaults) {
  SimulatedFaults faults;
  EXPECT_EQ(AddFault("drop-after:120", faults), "");
  EXPECT_EQ(AddFault("drop-at:3000", faults), "");
  EXPECT_EQ(AddFault("double-echo", faults), "");
  EXPECT_EQ(faults.drop_after_bytes, 120);
  EXPECT_EQ(faults.drop_at_ms, 3000);
  EXPECT_TRUE(faults.double_echo);
  EXPECT_NE(AddFault("drop-after:-1", faults), "");
  EXPECT_NE(AddFault("silence", faults), "");
}

TEST(FaultTextTest, StoreWrongAndDropNumberFaults) {
  SimulatedFaults faults;
  EXPECT_EQ(AddFault("store-wrong:retry-count", faults), "");
  EXPECT_EQ(AddFault("store-wrong:block", faults), "");
  EXPECT_EQ(AddFault("drop-number:1", faults), "");
  // Each store-wrong field is appended in the order given.
  EXPECT_EQ(faults.stored_wrongly, (std::vector<std::string>{"retry-count", "block"}));
  // "drop-number:1" marks the second of the two slots.
  EXPECT_EQ(faults.numbers_dropped, (std::array<bool, 2>{false, true}));
}

// The delay is read after the last colon, so the prefix keeps its inner colons; "silence:" gives
// an empty prefix that matches every command.
TEST(FaultTextTest, LatePrefixMayHoldColonsAndAnEmptyPrefixHitsEverything) {
  SimulatedFaults faults;
  EXPECT_EQ(AddFault("late:AT:X:250", faults), "");
  EXPECT_EQ(AddFault("silence:", faults), "");
  ASSERT_EQ(faults.commands.size(), 2u);
  EXPECT_EQ(faults.commands[0].prefix, "AT:X");
  EXPECT_EQ(faults.commands[0].delay_ms, 250);
  EXPECT_EQ(faults.commands[1].prefix, "");
}

}  // namespace
}  // namespace orvant
