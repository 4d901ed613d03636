/*
 * Exercises the simulated modem: microcontroller attention, version text, the "+++" guard times,
 * echo and result codes, block COM port modes, injected faults, reply timing and the byte log.
 * Most tests go through ModemSession, whose Send writes bytes at the session's virtual time, waits
 * the given milliseconds and returns what the modem put out meanwhile. Holds checks that one text
 * contains another. A few tests drive SimulatedModem directly with Receive, TakeOutput and
 * NextEventMs to pin down exact times. Faults come from AddFault text or filled SimulatedFaults
 * and are passed in when the modem is made.
 */
#include "sim/simulated_modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/modem_session.h"

namespace orvant {
namespace {

using testing::Holds;
using testing::ModemSession;

// --- who answers the microcontroller attention ---------------------------------------------

struct AttentionCase {
  int32_t model;
  const char* token;  // what the third "@" must carry; "" for no microcontroller
};

// Runs once per model. The token is what the microcontroller answers to the third "@", and an
// empty token means the model has none, so the "@" falls through to the modem chip.
class MicrocontrollerAttention : public ::testing::TestWithParam<AttentionCase> {};

TEST_P(MicrocontrollerAttention, ThirdAttentionCarriesTheModelsTokenAndNeverAnError) {
  const AttentionCase& c = GetParam();
  ModemSession session(c.model);
  // "+++" is followed by 1200 ms of silence and each "@" by 500 ms; the first replies are pooled
  // and only the third is checked alone for the token.
  const std::string first_two =
      session.Send("+++", 1200) + session.Send("@", 500) + session.Send("@", 500);
  const std::string third = session.Send("@", 1000);

  EXPECT_FALSE(Holds(first_two + third, "ERROR")) << first_two << third;
  if (*c.token != '\0') {
    EXPECT_TRUE(Holds(third, c.token)) << third;
    EXPECT_TRUE(session.modem.MicrocontrollerListening());
  } else {
    // No microcontroller: the "@" is typed text, so detection goes on to its version query.
    for (const char* token : {"OKSD", "OKMP"}) {
      EXPECT_FALSE(Holds(third, token)) << third;
    }
    EXPECT_TRUE(session.At("ATI3").find("OK") != std::string::npos);
  }
}

// Models 2 and 3 carry a microcontroller, answering OKSD and OKMP; models 1, 4 and 5 do not.
INSTANTIATE_TEST_SUITE_P(EachModel, MicrocontrollerAttention,
                         ::testing::Values(AttentionCase{1, ""}, AttentionCase{2, "OKSD"},
                                           AttentionCase{3, "OKMP"}, AttentionCase{4, ""},
                                           AttentionCase{5, ""}));

TEST(MicrocontrollerAttentionTest, AnAttentionWithoutAPauseBeforeItIsTypedText) {
  ModemSession session(2);
  session.At("AT");
  // 300 ms after the last command: no guard time, so the modem chip echoes the "@".
  EXPECT_EQ(session.Send("@", 500), "@");
  EXPECT_FALSE(session.modem.MicrocontrollerListening());
}

TEST(MicrocontrollerAttentionTest, OnlyA9600Baud8N1LineReachesTheMicrocontroller) {
  ModemSession session(3);
  // At 19200 baud the attention draws no OKMP, since only a 9600 baud 8N1 line reaches the
  // microcontroller.
  session.modem.SetLineFormat({19200, 8, 0, 0});
  EXPECT_FALSE(Holds(session.AttendMicrocontroller(), "OKMP"));
  // The modem chip adapts to any speed and still answers.
  EXPECT_TRUE(Holds(session.At("AT"), "OK"));
}

TEST(MicrocontrollerAttentionTest, AttentionAlsoFollowsAPauseWithoutModemAttention) {
  // Detection comes back to the microcontroller after its version query with a pause and "@"
  // alone, without "+++".
  ModemSession session(3);
  session.AttendMicrocontroller();
  session.Send("X", 1500);
  session.At("ATI3");
  // This 1200 ms of quiet is the pause the lone "@" needs to count as attention.
  session.Wait(1200);
  EXPECT_TRUE(Holds(session.Send("@", 500), "OKMP"));
}

// --- the version text and the revision it stands for ----------------------------------------

struct VersionCase {
  int32_t model;
  const char* revision;
  const char* chip;  // the chip name the text must hold, "" for models 1 to 3
};

// What the wizard reads from the text: the chip decides for models 4 and 5; otherwise "V" or
// "P" make it a modem, "CX" revision 3, "P" revision 2, else revision 1.
std::string RevisionReadFrom(const std::string& text) {
  if (Holds(text, "MT9234SMI")) {
    return "Rev 2";
  }
  if (Holds(text, "MT5634SMI")) {
    return "Rev 1";
  }
  if (!Holds(text, "V") && !Holds(text, "P")) {
    return "no modem";
  }
  return Holds(text, "CX") ? "Rev 3" : Holds(text, "P") ? "Rev 2" : "Rev 1";
}

class VersionQuery : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionQuery, TextShowsTheRevisionAsTheWizardReadsIt) {
  const VersionCase& c = GetParam();
  // The modem is built from a model and revision so its ATI3 text can be read back through
  // RevisionReadFrom.
  ModemSession session(SimulatedModemVariant{c.model, c.revision});
  const std::string reply = session.At("ATI3");

  EXPECT_EQ(RevisionReadFrom(reply), c.revision) << reply;
  EXPECT_TRUE(Holds(reply, "V")) << reply;
  EXPECT_TRUE(Holds(reply, c.chip)) << reply;
  EXPECT_TRUE(Holds(reply, "\r\nOK\r\n")) << reply;
  EXPECT_FALSE(Holds(reply, "ERROR")) << reply;
}

// For models 4 and 5 the revision follows the chip: MT5634SMI for Rev 1 and MT9234SMI for Rev 2,
// matching the order in RevisionReadFrom.
INSTANTIATE_TEST_SUITE_P(ModelsAndRevisions, VersionQuery,
                         ::testing::Values(VersionCase{1, "Rev 1", ""}, VersionCase{1, "Rev 2", ""},
                                           VersionCase{1, "Rev 3", ""}, VersionCase{2, "Rev 1", ""},
                                           VersionCase{2, "Rev 3", ""}, VersionCase{3, "Rev 2", ""},
                                           VersionCase{4, "Rev 1", "MT5634SMI"},
                                           VersionCase{4, "Rev 2", "MT9234SMI"},
                                           VersionCase{5, "Rev 1", "MT5634SMI"},
                                           VersionCase{5, "Rev 2", "MT9234SMI"}));

// --- "+++" and its guard time ----------------------------------------------------------------

struct EscapeCase {
  const char* what;
  int64_t silence_before_ms;
  int64_t silence_after_ms;  // then a byte comes in
  bool answered;
};

class ModemAttention : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ModemAttention, NeedsASecondOfSilenceBeforeAndAfter) {
  const EscapeCase& c = GetParam();
  ModemSession session(1);
  session.At("ATE0");
  // The 250 ms taken off counts the pause already left behind ATE0. So "right after a command"
  // waits only 50 ms more here.
  session.Wait(c.silence_before_ms - 250);
  // A silence_after_ms of 500, inside the guard time, must cancel the escape before OK is given.
  std::string reply = session.Send("+++", c.silence_after_ms);
  // The backspace byte ends the silence, and its 1200 ms wait lets a late OK still be collected.
  reply += session.Send("\b", 1200);  // a byte that is no command, then look again
  EXPECT_EQ(Holds(reply, "OK"), c.answered) << reply;
}

INSTANTIATE_TEST_SUITE_P(GuardTimes, ModemAttention,
                         ::testing::Values(EscapeCase{"silent both sides", 1000, 1200, true},
                                           EscapeCase{"right after a command", 300, 1200, false},
                                           EscapeCase{"followed too soon by a byte", 1200, 500,
                                                      false}),
                         [](const auto& test_info) {
                           // gtest parameter names take only letters, digits and underscores, so
                           // "silent both sides" becomes silent_both_sides.
                           std::string name = test_info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(ModemAttentionTest, DropsWhatWasTypedBeforeIt) {
  ModemSession session(1);
  // "ATI" sits in the command buffer without a carriage return. The 1200 ms of silence around
  // "+++" lets the escape count and clear that buffer.
  session.Send("ATI", 1200);
  session.Send("+++", 1200);
  // Without the escape this would complete "ATI3".
  EXPECT_EQ(session.Send("3\r", 250), "3\r");
}

// --- echo -------------------------------------------------------------------------------------

TEST(EchoTest, EchoesUntilEchoIsSwitchedOffAndLineFeedsBeforeTheAnswer) {
  ModemSession session(1);
  // With echo on, the reply is the echoed command with its CR LF, then the answer framed as CR LF
  // OK CR LF.
  EXPECT_EQ(session.At("AT"), "AT\r\n\r\nOK\r\n");
  // The line feed after ATE0 is no longer echoed.
  EXPECT_EQ(session.At("ATE0"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(session.At("AT"), "\r\nOK\r\n");
}

TEST(EchoTest, AnswersAfterNumericAndQuietResultCodes) {
  ModemSession session(1);
  // V0 switches to numeric result codes, so OK comes as "0\r" and the refused ATQ5 as "4\r".
  // ATV1Q1 then turns on quiet mode, and AT answers nothing.
  session.At("ATE0V0");
  EXPECT_EQ(session.At("AT"), "0\r");
  EXPECT_EQ(session.At("ATQ5"), "4\r");
  session.At("ATV1Q1");
  EXPECT_EQ(session.At("AT"), "");
}

// --- block modes -----------------------------------------------------------------------------

TEST(BlockComPortTest, SelfDialBlockKeepsAtCommandsFromTheModemButNotTheAttention) {
  ModemSession session(2);
  session.AttendMicrocontroller();
  // Dial flags 0x41: first number only, block COM port (firmware V1.06).
  ASSERT_TRUE(Holds(session.Send("S0014001404B001024100020022", 500), "OKSD"));
  session.Send("X", 3500);
  EXPECT_TRUE(session.modem.ComPortBlocked());
  // While blocked, neither the escape nor ATI3 draws any byte from the modem chip. Yet after a
  // second of quiet, a lone "@" still reaches the self-dial microcontroller.
  EXPECT_EQ(session.Send("+++", 1200) + session.At("ATI3"), "");
  session.Wait(1000);
  EXPECT_TRUE(Holds(session.Send("@", 500), "OKSD"));
}

TEST(BlockComPortTest, OlderSelfDialFirmwareDoesNotKnowTheBlockBit) {
  // The third variant value 0x0105 gives the older self-dial firmware. The same dial flags then
  // leave the COM port open, and ATI3 still answers.
  ModemSession session(SimulatedModemVariant{2, "Rev 2", 0x0105});
  session.AttendMicrocontroller();
  ASSERT_TRUE(Holds(session.Send("S0014001404B001024100020022", 500), "OKSD"));
  session.Send("X", 3500);
  EXPECT_FALSE(session.modem.ComPortBlocked());
  EXPECT_TRUE(Holds(session.At("ATI3"), "OK"));
}

// A leased-line modem that stores block COM port mode hears the computer only if something
// comes within five seconds of power-on.
struct PowerOnCase {
  const char* what;
  int64_t first_byte_after_ms;
  bool answers;
};

class PowerOnWindow : public ::testing::TestWithParam<PowerOnCase> {};

TEST_P(PowerOnWindow, BlockingModemListensOnlyRightAfterPowerOn) {
  const PowerOnCase& c = GetParam();
  ModemSession session(4);
  session.At("AT%DC1&W0");
  session.modem.PowerCycle(session.now);
  session.Wait(c.first_byte_after_ms);
  // The first byte comes 4000 or 5500 ms after power-on. At 4000 it is inside the window and the
  // modem keeps listening. At 5500 it misses the window, and the modem stays blocked through four
  // more AT commands a second apart.
  std::string replies = session.Send("+++", 1200);
  for (int i = 0; i < 4; ++i) {
    replies += session.At("AT");  // keeps talking well past the five seconds
    session.Wait(1000);
  }
  EXPECT_EQ(Holds(replies, "OK"), c.answers) << replies;
  // Blocking is the mirror of answering: a modem that answered must not be blocked.
  EXPECT_EQ(session.modem.ComPortBlocked(), !c.answers);
}

INSTANTIATE_TEST_SUITE_P(Windows, PowerOnWindow,
                         ::testing::Values(PowerOnCase{"within_five_seconds", 4000, true},
                                           PowerOnCase{"too_late", 5500, false}),
                         [](const auto& test_info) { return std::string(test_info.param.what); });

TEST(PowerOnTest, StoredLeasedLineModeBlocksButUnsavedSettingsAreForgotten) {
  ModemSession session(4);
  // &L1 is set but never saved, so after the power cycle the setting reads 0 and nothing blocks,
  // even 6000 ms after power-on.
  session.At("AT&L1");  // not saved
  session.modem.PowerCycle(session.now);
  session.Wait(6000);
  EXPECT_TRUE(Holds(session.At("AT"), "OK"));
  EXPECT_EQ(session.modem.chip().Setting("&L"), 0);
}

// --- faults ----------------------------------------------------------------------------------

struct FaultCase {
  const char* what;
  const char* fault;
  int32_t model;
  const char* command;    // sent after the microcontroller attention when it starts with "@"
  int wait_ms;            // how long the test waits for the answer
  const char* expect;     // the answer must hold this ("" for an empty answer)
  const char* forbidden;  // and must not hold this
};

class CommandFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CommandFaults, ChangeTheAnswerOfTheCommandsTheyHit) {
  const FaultCase& c = GetParam();
  SimulatedFaults faults;
  // AddFault parses text such as "late:ATI3:800" into faults and returns an empty string when it
  // accepts it.
  ASSERT_EQ(AddFault(c.fault, faults), "");
  ModemSession session(SimulatedModemVariant{c.model}, faults);
  session.At("ATE0");
  std::string command = c.command;
  // A leading "@" sends the command to the microcontroller: the attention goes first, and the "@"
  // is stripped with no line ending added. Otherwise CR LF ends an AT command.
  if (command.starts_with("@")) {
    session.AttendMicrocontroller();
    command.erase(0, 1);
  } else {
    command += "\r\n";
  }
  const std::string reply = session.Send(command, c.wait_ms);
  if (*c.expect == '\0') {
    EXPECT_EQ(reply, "");
  } else {
    EXPECT_TRUE(Holds(reply, c.expect)) << reply;
  }
  if (*c.forbidden != '\0') {
    EXPECT_FALSE(Holds(reply, c.forbidden)) << reply;
  }
}

// "error:AT&Z" leaves ATI3 answering OK. "late:ATI3:800" holds the reply 800 ms, so a 300 ms wait
// sees nothing and an 800 ms wait gets the version text.
INSTANTIATE_TEST_SUITE_P(
    Faults, CommandFaults,
    ::testing::Values(
        FaultCase{"error_to_a_chosen_command", "error:ATI3", 1, "ATI3", 300, "ERROR", "DM336"},
        FaultCase{"error_by_prefix_spares_others", "error:AT&Z", 1, "ATI3", 300, "OK", "ERROR"},
        FaultCase{"error_from_the_self_dial_microcontroller", "error:M", 2, "@M", 500, "ERRORSD",
                  "M="},
        FaultCase{"error_from_the_port_microcontroller", "error:X", 3, "@X", 500, "ERRORMP", ""},
        FaultCase{"silence", "silence:AT&W0", 1, "AT&W0", 2000, "", ""},
        FaultCase{"late_reply_not_within_the_settle_time", "late:ATI3:800", 1, "ATI3", 300, "", ""},
        FaultCase{"late_reply_after_its_delay", "late:ATI3:800", 1, "ATI3", 800, "DM336", ""}),
    [](const auto& test_info) { return std::string(test_info.param.what); });

TEST(FaultTest, GarbageHoldsNulAndEightBitBytes) {
  SimulatedFaults faults;
  AddFault("garbage:ATI3", faults);
  ModemSession session(SimulatedModemVariant{1}, faults);
  session.At("ATE0");
  const std::string reply = session.At("ATI3");
  // Garbage replaces the reply with exactly kNoiseLength bytes, including at least one NUL and one
  // byte at or above 0x80, and no OK.
  ASSERT_EQ(reply.size(), SimulatedModem::kNoiseLength);
  EXPECT_FALSE(Holds(reply, "OK"));
  EXPECT_NE(reply.find('\0'), std::string::npos);
  EXPECT_TRUE(std::any_of(reply.begin(), reply.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

TEST(FaultTest, RefusedOrUnansweredCommandsAreNotCarriedOut) {
  SimulatedFaults faults;
  AddFault("error:AT&Z0", faults);
  AddFault("silence:AT&W0", faults);
  ModemSession session(SimulatedModemVariant{1}, faults);
  // AT&Z0 is refused, so no number is stored. ATE0 takes effect, but the unanswered AT&W0 saves
  // nothing, so the stored E setting stays 1.
  session.At("AT&Z0=5551234");
  session.At("ATE0");
  session.At("AT&W0");
  EXPECT_EQ(session.modem.chip().StoredNumber(0), "");
  EXPECT_EQ(session.modem.chip().StoredSetting("E"), 1);
}

TEST(FaultTest, CountedFaultIsSpentAfterItsCommands) {
  SimulatedFaults faults;
  // With this entry the first AT draws ERROR and the second answers normally; the fault is used up
  // after one command.
  faults.commands.push_back({FaultKind::Error, "AT", 0, 1});
  ModemSession session(SimulatedModemVariant{1}, faults);
  EXPECT_TRUE(Holds(session.At("AT"), "ERROR"));
  EXPECT_FALSE(Holds(session.At("AT"), "ERROR"));
}

TEST(FaultTest, DoubleEchoEchoesEveryByteTwice) {
  SimulatedFaults faults;
  faults.double_echo = true;
  ModemSession session(SimulatedModemVariant{1}, faults);
  // The echo is doubled byte by byte, line ending included, while the answer comes once.
  EXPECT_EQ(session.At("AT"), "AATT\r\r\n\n\r\nOK\r\n");
}

TEST(FaultTest, LineDropsAfterItsBytesAndTakesNothingMore) {
  SimulatedFaults faults;
  faults.drop_after_bytes = 5;
  SimulatedModem modem(SimulatedModemVariant{1}, faults);
  // Receive returns how many bytes the modem took. Here that is all 4, then 1 of "ATI3\r\n", which
  // reaches the limit of 5. After that the line is down, pending output is lost and nothing more
  // is taken.
  EXPECT_EQ(modem.Receive("AT\r\n", 4, 0), 4u);
  EXPECT_FALSE(modem.LineDropped(0));
  EXPECT_EQ(modem.Receive("ATI3\r\n", 6, 100), 1u);
  EXPECT_TRUE(modem.LineDropped(100));
  EXPECT_EQ(modem.TakeOutput(1000), "");
  EXPECT_EQ(modem.Receive("AT\r\n", 4, 1000), 0u);
}

TEST(FaultTest, LineDropsAtItsTimeAndAnswersInFlightAreLost) {
  SimulatedFaults faults;
  faults.drop_at_ms = 1005;
  SimulatedModem modem(SimulatedModemVariant{1}, faults);
  // AT arrives at 1000, with the echo due at once and the answer at 1010. The drop at 1005 comes
  // first, so the answer never leaves.
  modem.Receive("AT\r\n", 4, 1000);
  EXPECT_EQ(modem.NextEventMs(), 1000);  // the echo
  modem.TakeOutput(1000);
  EXPECT_EQ(modem.NextEventMs(), 1005);  // the drop comes before the answer at 1010
  EXPECT_EQ(modem.TakeOutput(1010), "");
  EXPECT_TRUE(modem.LineDropped(1010));
}

// --- time and the byte log -------------------------------------------------------------------

TEST(TimingTest, AnswersComeAfterTheirDelaysAndNextEventSaysWhen) {
  SimulatedModem modem(2);
  // Receive takes the bytes, their count and the arrival time. NextEventMs gives the time of the
  // next due output, or kNoEvent when nothing is pending.
  modem.Receive("ATE0\r\n", 6, 0);
  EXPECT_EQ(modem.NextEventMs(), 0);  // the echo goes out at once
  EXPECT_EQ(modem.TakeOutput(0), "ATE0\r");
  EXPECT_EQ(modem.NextEventMs(), kAtReplyDelayMs);
  EXPECT_EQ(modem.TakeOutput(kAtReplyDelayMs - 1), "");
  EXPECT_EQ(modem.TakeOutput(kAtReplyDelayMs), "\r\nOK\r\n");
  EXPECT_EQ(modem.NextEventMs(), SimulatedModem::kNoEvent);

  // With echo off, "+++" at 2000 draws OK only after the guard time, which must have passed by
  // 3100. The "@" at 3200 gets OKSD by 3220.
  modem.Receive("+++", 3, 2000);
  EXPECT_EQ(modem.NextEventMs(), 2000 + SimulatedModem::kGuardTimeMs);
  EXPECT_EQ(modem.TakeOutput(3100), "\r\nOK\r\n");
  modem.Receive("@", 1, 3200);
  EXPECT_EQ(modem.NextEventMs(), 3200 + kMicrocontrollerReplyDelayMs);
  EXPECT_EQ(modem.TakeOutput(3220), "OKSD\r\n");
}

TEST(TimingTest, AShortCommandStringIsJudgedAfterAPause) {
  ModemSession session(2);
  session.AttendMicrocontroller();
  // Five bytes alone are judged only after kCommandGapMs of quiet. The refusal then follows after
  // the microcontroller's reply delay.
  session.modem.Receive("S0014", 5, session.now);
  EXPECT_EQ(session.modem.NextEventMs(), session.now + kCommandGapMs);
  EXPECT_EQ(session.Wait(kCommandGapMs + kMicrocontrollerReplyDelayMs), "ERRORSD\r\n");
}

TEST(TimingTest, LateAnswerHoldsBackTheAnswersAfterIt) {
  SimulatedFaults faults;
  AddFault("late:M:800", faults);
  ModemSession session(SimulatedModemVariant{2}, faults);
  session.AttendMicrocontroller();
  // The M answer is held 800 ms, so a 500 ms wait sees nothing.
  EXPECT_EQ(session.Send("M", 500), "");
  // The next string's answer would be due first, but the dump is still on its way.
  const std::string next = session.Send("@", 500);
  EXPECT_TRUE(next.starts_with("M=")) << next;
  EXPECT_TRUE(next.ends_with("\r\nOKSD\r\n")) << next;
}

TEST(LogTest, RecordsEveryWriteWithItsTime) {
  ModemSession session(3);
  session.AttendMicrocontroller();
  session.Send("X", 1500);
  // The times follow AttendMicrocontroller's waits: "+++" at 0, then 1200, 500 and 500 ms before
  // each "@", then 1000 ms before "X".
  const std::vector<LoggedBytes> expected = {
      {0, "+++"}, {1200, "@"}, {1700, "@"}, {2200, "@"}, {3200, "X"}};
  EXPECT_EQ(session.modem.Log(), expected);
  EXPECT_EQ(session.modem.Received(), "+++@@@X");
}

TEST(PowerCycleTest, ForgetsUnsentAnswersAndLetsGoOfTheMicrocontroller) {
  ModemSession session(2);
  session.AttendMicrocontroller();
  session.modem.Receive("M", 1, session.now);
  // The cycle 5 ms after "M" drops the pending answer and releases the microcontroller, so AT
  // reaches the modem chip again.
  session.modem.PowerCycle(session.now + 5);
  EXPECT_EQ(session.Wait(100), "");
  EXPECT_FALSE(session.modem.MicrocontrollerListening());
  EXPECT_TRUE(Holds(session.At("AT"), "OK"));
}

}  // namespace
}  // namespace orvant
