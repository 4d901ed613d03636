/*
 * Tests the terminal session over a scripted modem and a virtual clock. The areas covered are
 * opening the port, sending entries from the command field, entering and leaving microcontroller
 * mode from received lines, splitting received bytes into a bounded list, and upper-casing typed
 * text. Fixture members are built in declaration order: clock, modem, lines, received buffer and
 * then the session that refers to all of them. OpenSession drops the writes made while opening and
 * notes the clock, so sending tests count writes and pauses from the send itself. Receive lets
 * bytes arrive and calls Tick once, which is where the session reads and parses them.
 */
#include "link/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock.h"
#include "link/scripted_line.h"
#include "model/modem_model.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"

namespace orvant {
namespace {

using testing::RecordingUi;
using testing::ScriptedLines;
using testing::ScriptedModem;

// The history places these 150 dashes between the five predefined entries and the sent commands,
// and sending it only beeps.
const std::string kSeparator(150, '-');

// Remembers what the window would be told.
class RecordingListener : public TerminalListener {
 public:
  void OnLineAppended(const std::string& line) override { appended.push_back(line); }
  void OnFirstLineDeleted() override { ++deleted; }
  void OnSendButtonChanged(const std::string& text) override { buttons.push_back(text); }

  std::vector<std::string> appended;
  // Counts first-line deletions; with 150 lines received and 101 kept it ends at 49.
  int deleted = 0;
  std::vector<std::string> buttons;
};

class TerminalTest : public ::testing::Test {
 protected:
  // The listener is attached before any Open, so it records every change the tests cause.
  TerminalTest() { session.SetListener(&listener); }

  // ASSERT_TRUE in a void helper only leaves the helper; clock_at_open is read after Open returns,
  // so it already includes the wait before the "+++".
  void OpenSession(int32_t model = GeneralPurpose, ComSettings com = {}) {
    ASSERT_TRUE(session.Open(com, model));
    modem.writes.clear();
    clock_at_open = clock.NowMs();
  }
  // Lets bytes arrive and gives the terminal one tick.
  void Receive(const std::string& bytes) {
    modem.Arrive(bytes);
    session.Tick();
  }

  // Declaration order is construction order: moving the session above the objects it takes would
  // hand it unbuilt references.
  VirtualClock clock;
  RecordingUi ui;
  ScriptedModem modem{clock};
  ScriptedLines lines{modem};
  // Outlives each session, so a line still unfinished when one session ends is finished by the
  // next.
  TerminalLineBuffer received;
  TerminalSession session{ui, clock, lines, received};
  RecordingListener listener;
  int64_t clock_at_open = 0;
};

// --- opening -------------------------------------------------------------------------------

TEST_F(TerminalTest, OpeningPurgesWaitsAndSendsTheEscapeSequence) {
  ASSERT_TRUE(session.Open(ComSettings{}, GeneralPurpose));
  // The escape sequence is the only write while opening, stamped at 100 ms on the virtual clock.
  EXPECT_EQ(modem.writes, (std::vector<ScriptedModem::Written>{{100, "+++"}}));
  // Earlier purges may happen; only the last two must be the receive purge followed by the
  // transmit purge.
  ASSERT_GE(modem.purges.size(), 2u);
  EXPECT_EQ(modem.purges[modem.purges.size() - 2], purge::kRxAbort | purge::kRxClear);
  EXPECT_EQ(modem.purges.back(), purge::kTxAbort | purge::kTxClear);
  EXPECT_EQ(session.SendButtonText(), "Send");
  EXPECT_EQ(session.microcontroller_mode(), 0);
  // Each predefined entry carries a note after " - "; sending cuts the note off, as the first
  // Entries case shows.
  EXPECT_EQ(session.CommandEntries(),
            (std::vector<std::string>{"ATE0 - (Echo Off)", "ATE1 - (Echo On)",
                                      "ATD<Phone#> - (Dial Phone#)",
                                      "AT&V - (View Current Configuration and Profiles)",
                                      "AT&F<#> - (Restore Factory Default Profile 0 or 1)"}));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TerminalTest, PortThatCannotOpenShowsTheTimeoutMessage) {
  // With the port unavailable Open fails, shows the timeout text once and writes nothing.
  modem.available = false;
  EXPECT_FALSE(session.Open(ComSettings{}, GeneralPurpose));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{res::Text(ids::kMsgTimeoutOpeningPort)});
  EXPECT_TRUE(modem.writes.empty());
}

// The system's reason (here: no device on the port) follows the timeout text, so the person
// learns what to do about it (plug the adapter in, join the dialout group ...).
TEST(TerminalOpenFailureTest, ShowsTheReasonAfterTheTimeoutMessage) {
  VirtualClock clock;
  RecordingUi ui;
  SimulatedModem modem{SimulatedModemVariant(GeneralPurpose)};
  SimulatedLines lines(modem, clock);
  // The final expectation shows that the simulated lines name port index 1 COM1 and report no
  // device on it.
  lines.SetPortIndex(1);
  TerminalLineBuffer received;
  TerminalSession session(ui, clock, lines, received);
  EXPECT_FALSE(session.Open(ComSettings{}, GeneralPurpose));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{res::Text(ids::kMsgTimeoutOpeningPort) +
                                                    "\n\n" + lines.LastOpenError()});
  EXPECT_NE(lines.LastOpenError().find("COM1 has no device"), std::string::npos);
}

TEST_F(TerminalTest, EscapeSequenceThatCannotBeWrittenClosesThePort) {
  // Failing the "+++" write makes Open fail and close the line again, so no line stays open.
  modem.fail_writes_of = "+++";
  EXPECT_FALSE(session.Open(ComSettings{}, GeneralPurpose));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"ERROR: Could not send commands to modem."});
  EXPECT_EQ(modem.open_lines, 0);
  EXPECT_FALSE(session.port().IsOpen());
}

TEST_F(TerminalTest, ClosesThePortWhenItGoes) {
  {
    TerminalSession other(ui, clock, lines, received);
    ASSERT_TRUE(other.Open(ComSettings{}, GeneralPurpose));
    EXPECT_EQ(modem.open_lines, 1);
  }
  EXPECT_EQ(modem.open_lines, 0);
}

struct PortRuleCase {
  const char* what;
  int32_t model;
  std::string data_bits;
  std::string parity;
  std::string stop_bits;
  // Where the model keeps the requested format, Odd becomes 1 and Even 2, and one stop bit becomes
  // 0 and two become 2, as the "unchanged" and "no model" cases show.
  uint8_t parity_code;
  uint8_t stop_bits_code;
};

class TerminalPortRule : public TerminalTest, public ::testing::WithParamInterface<PortRuleCase> {};

TEST_P(TerminalPortRule, OpensThePortWithTheLineFormatTheModelUses) {
  const PortRuleCase& param = GetParam();
  ComSettings com;
  com.data_bits = param.data_bits;
  com.parity = param.parity;
  com.stop_bits = param.stop_bits;
  OpenSession(param.model, com);
  ASSERT_FALSE(modem.states.empty());
  EXPECT_EQ(modem.states.back().parity, param.parity_code);
  EXPECT_EQ(modem.states.back().stop_bits, param.stop_bits_code);
  // The byte size always equals the requested data bits; only parity and stop bits depend on the
  // model.
  EXPECT_EQ(modem.states.back().byte_size, std::stoi(param.data_bits));
}

// Advanced56K with 8 data bits drops the parity to 0; for Odd it also drops the second stop bit,
// while Even keeps it. LeasedLine with 8 bits drops Mark. With 7 data bits, Rs485Port or NoModel,
// the request is kept.
INSTANTIATE_TEST_SUITE_P(
    Models, TerminalPortRule,
    ::testing::Values(PortRuleCase{"model 5, 8 odd 2", Advanced56K, "8", "Odd", "2", 0, 0},
                      PortRuleCase{"model 5, 8 even 2", Advanced56K, "8", "Even", "2", 0, 2},
                      PortRuleCase{"model 4, 8 mark 1", LeasedLine, "8", "Mark", "1", 0, 0},
                      PortRuleCase{"model 5, 7 odd 2 unchanged", Advanced56K, "7", "Odd", "2", 1,
                                   2},
                      PortRuleCase{"model 3, 8 odd 2 unchanged", Rs485Port, "8", "Odd", "2", 1, 2},
                      PortRuleCase{"no model yet, 8 even 1", NoModel, "8", "Even", "1", 2, 0}));

// --- sending -------------------------------------------------------------------------------

struct SendCase {
  const char* what;
  std::string entry;
  std::vector<ScriptedModem::Written> writes;  // times from the moment of the send
  // How far the clock moved from clock_at_open, including the pause after the last write.
  int64_t blocked_ms;
  std::string history;
};

class TerminalSend : public TerminalTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(TerminalSend, WritesTheCommandWithItsPausesAndKeepsItInTheHistory) {
  const SendCase& param = GetParam();
  OpenSession();
  session.Send(param.entry);
  std::vector<ScriptedModem::Written> writes = modem.writes;
  for (auto& write : writes) {
    write.at_ms -= clock_at_open;
  }
  EXPECT_EQ(writes, param.writes);
  EXPECT_EQ(clock.NowMs() - clock_at_open, param.blocked_ms);
  // One send gives 5 predefined entries, the separator and the sent command: 7 entries.
  ASSERT_EQ(session.CommandEntries().size(), 7u);
  EXPECT_EQ(session.CommandEntries()[5], kSeparator);
  EXPECT_EQ(session.CommandEntries()[6], param.history);
  EXPECT_TRUE(ui.events.empty());
}

// For "@@@" the first "@" goes at 1200 ms and the next at 500 ms steps, 1700 and 2200, then 100 ms
// more gives 2300. Every other entry writes at 0 and blocks 100 ms. "+++" gets no line end.
INSTANTIATE_TEST_SUITE_P(
    Entries, TerminalSend,
    ::testing::Values(SendCase{"predefined entry is cut before its note",
                               "AT&V - (View Current Configuration and Profiles)",
                               {{0, "AT&V\r\n"}},
                               100,
                               "AT&V"},
                      SendCase{
                          "typed command gets a line end", "ATI3", {{0, "ATI3\r\n"}}, 100, "ATI3"},
                      SendCase{"escape sequence without line end", "+++", {{0, "+++"}}, 100, "+++"},
                      SendCase{"three attentions with their pauses",
                               "@@@",
                               {{1200, "@"}, {1700, "@"}, {2200, "@"}},
                               2300,
                               "@@@"},
                      SendCase{"X outside microcontroller mode is an AT command",
                               "ATX4",
                               {{0, "ATX4\r\n"}},
                               100,
                               "ATX4"}));

// Empty text, the separator, and text starting with ten dashes each beep; nothing is written, the
// clock stays, and the history keeps its 5 entries.
TEST_F(TerminalTest, EmptyEntryAndSeparatorOnlyBeep) {
  OpenSession();
  for (const std::string& entry : {std::string(), kSeparator, std::string("----------ATZ")}) {
    session.Send(entry);
  }
  EXPECT_EQ(ui.events.size(), 3u);
  for (const auto& event : ui.events) {
    EXPECT_EQ(event.kind, "beep");
  }
  EXPECT_TRUE(modem.writes.empty());
  EXPECT_EQ(session.CommandEntries().size(), 5u);
  EXPECT_EQ(clock.NowMs(), clock_at_open);
}

// After 26 sends the list holds 5 + 1 + 25 = 31 entries: AT1 fell out as the oldest and AT26 comes
// first at index 6.
TEST_F(TerminalTest, HistoryKeepsTheTwentyFiveNewestFirst) {
  OpenSession();
  for (int i = 1; i <= 26; ++i) {
    session.Send("AT" + std::to_string(i));
  }
  const auto& entries = session.CommandEntries();
  ASSERT_EQ(entries.size(), 5u + 1u + 25u);
  EXPECT_EQ(entries[4], "AT&F<#> - (Restore Factory Default Profile 0 or 1)");
  EXPECT_EQ(entries[5], kSeparator);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(entries[6 + i], "AT" + std::to_string(26 - i));
  }
}

// The failed command still enters the history. AllWritten holds only "ATE0\r\n", so failed bytes
// are not counted as written.
TEST_F(TerminalTest, FailedWriteIsShownNamingThePortAndTheTerminalGoesOn) {
  OpenSession();
  modem.fail_writes_of = "ATI3\r\n";
  session.Send("ATI3");
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].kind, "error");
  EXPECT_NE(ui.events[0].text.find("COM1"), std::string::npos);
  EXPECT_EQ(session.CommandEntries()[6], "ATI3");
  session.Send("ATE0");
  EXPECT_EQ(modem.AllWritten(), "ATE0\r\n");
}

TEST_F(TerminalTest, FailedAttentionStopsTheRestOfTheTriple) {
  OpenSession();
  // The second write of this send fails. The clock waits 1200 ms, writes "@", waits 500 ms, fails
  // at 1700 ms, and adds no pause after the failure.
  modem.fail_write_number = modem.write_attempts + 2;
  session.Send("@@@");
  EXPECT_EQ(modem.AllWritten(), "@");
  EXPECT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(clock.NowMs() - clock_at_open, 1700);  // no pauses after the failed write
}

// --- microcontroller mode ------------------------------------------------------------------

TEST_F(TerminalTest, SelfDialMicrocontrollerModeAndItsExit) {
  OpenSession();
  Receive("\r\nOKSD\r\n");
  EXPECT_EQ(session.microcontroller_mode(), 1);
  EXPECT_EQ(session.SendButtonText(), "Send SD");

  session.Send("M");
  EXPECT_EQ(modem.writes.back().bytes, "M");

  session.Send("X");
  EXPECT_EQ(modem.writes.back().bytes, "X\r\n");
  EXPECT_EQ(session.SendButtonText(), "Send");
  EXPECT_EQ(session.exit_requested(), 1);

  Receive("OKSD\r");
  EXPECT_EQ(session.microcontroller_mode(), 0);
  EXPECT_EQ(session.exit_requested(), 0);
  EXPECT_EQ(session.SendButtonText(), "Send");
  session.Send("ATI3");
  EXPECT_EQ(modem.writes.back().bytes, "ATI3\r\n");
  EXPECT_EQ(listener.buttons, (std::vector<std::string>{"Send SD", "Send", "Send"}));
}

// Like "X", "R" is sent with a line end. An "ERRORMP" reply keeps mode 1, the "Send MP" button and
// the exit request, and the following "OKMP" ends the mode.
TEST_F(TerminalTest, RejectionDuringAnExitKeepsTheExitRequested) {
  OpenSession();
  Receive("OKMP\r");
  session.Send("R");
  EXPECT_EQ(modem.writes.back().bytes, "R\r\n");
  Receive("ERRORMP\r");
  EXPECT_EQ(session.microcontroller_mode(), 1);
  EXPECT_EQ(session.SendButtonText(), "Send MP");
  EXPECT_EQ(session.exit_requested(), 1);
  Receive("OKMP\r");
  EXPECT_EQ(session.microcontroller_mode(), 0);
  EXPECT_EQ(session.SendButtonText(), "Send");
}

struct ModeCase {
  const char* what;
  std::string line;
  int32_t mode;
  std::string button;
};

class TerminalModeLine : public TerminalTest, public ::testing::WithParamInterface<ModeCase> {};

// Only a whole received line equal to one of the four markers, in capitals, sets mode 1; the line
// itself is still listed.
TEST_P(TerminalModeLine, WholeLineDecidesTheMode) {
  OpenSession();
  Receive(GetParam().line + "\r\n");
  EXPECT_EQ(session.microcontroller_mode(), GetParam().mode);
  EXPECT_EQ(session.SendButtonText(), GetParam().button);
  EXPECT_EQ(session.ReceivedLines().back(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, TerminalModeLine,
                         ::testing::Values(ModeCase{"OKSD", "OKSD", 1, "Send SD"},
                                           ModeCase{"OKMP", "OKMP", 1, "Send MP"},
                                           ModeCase{"ERRORSD", "ERRORSD", 1, "Send SD"},
                                           ModeCase{"ERRORMP", "ERRORMP", 1, "Send MP"},
                                           ModeCase{"OK", "OK", 0, "Send"},
                                           ModeCase{"not the whole line", "@OKSD", 0, "Send"},
                                           ModeCase{"letter case", "oksd", 0, "Send"}));

// --- receiving -----------------------------------------------------------------------------

TEST_F(TerminalTest, LineEndsSplitTheReplyIntoLines) {
  // The leading "\r\n" yields an empty line. A "\r" ending one read and a "\n" starting the next
  // count as one line end. SelectedLine is the index of the newest line, here 2.
  OpenSession();
  Receive("\r\nOK\r\nATI3\r");
  Receive("\nV1.06");
  EXPECT_EQ(session.ReceivedLines(), (std::deque<std::string>{"", "OK", "ATI3"}));
  EXPECT_EQ(session.PendingLine(), "V1.06");
  EXPECT_EQ(session.SelectedLine(), 2);
}

// 200 bytes make 81 + 81 + 38: each full piece of 81 is listed at once, and the 38 wait for a line
// end.
TEST_F(TerminalTest, LongLineIsShownInPiecesOf81AndTheRestWaits) {
  OpenSession();
  Receive(std::string(200, 'A'));
  EXPECT_EQ(session.ReceivedLines(),
            (std::deque<std::string>{std::string(81, 'A'), std::string(81, 'A')}));
  EXPECT_EQ(session.PendingLine(), std::string(38, 'A'));
  Receive("\r");
  EXPECT_EQ(session.ReceivedLines().back(), std::string(38, 'A'));
}

// Every line is appended and then the oldest is trimmed: 150 appends and 49 deletions leave L49 to
// L149, with the newest selected at index 100.
TEST_F(TerminalTest, ListKeeps101LinesTheOldestGoFirst) {
  OpenSession();
  std::string bytes;
  for (int i = 0; i < 150; ++i) {
    bytes += "L" + std::to_string(i) + "\r";
  }
  Receive(bytes);
  const auto& shown = session.ReceivedLines();
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_EQ(shown.front(), "L49");
  EXPECT_EQ(shown.back(), "L149");
  EXPECT_EQ(session.SelectedLine(), 100);
  EXPECT_EQ(listener.appended.size(), 150u);
  EXPECT_EQ(listener.deleted, 49);
}

// The bytes after the NUL in that arrival never reach a line, and bytes 0x80 and above pass
// through unchanged.
TEST_F(TerminalTest, NulEndsTheReadAndEightBitBytesAreKept) {
  OpenSession();
  Receive(std::string("AB\0CD\r", 6));
  EXPECT_TRUE(session.ReceivedLines().empty());
  EXPECT_EQ(session.PendingLine(), "AB");
  Receive(std::string("\0", 1));
  Receive("\xE9\xFF\x80\r");
  EXPECT_EQ(session.ReceivedLines(), (std::deque<std::string>{"AB\xE9\xFF\x80"}));
}

// "PART" is left pending when the first session ends; the next session over the same buffer
// completes "PARTIAL".
TEST_F(TerminalTest, UnfinishedLineCarriesOverToTheNextTerminal) {
  {
    TerminalSession first(ui, clock, lines, received);
    ASSERT_TRUE(first.Open(ComSettings{}, GeneralPurpose));
    modem.Arrive("PART");
    first.Tick();
  }
  TerminalSession next(ui, clock, lines, received);
  ASSERT_TRUE(next.Open(ComSettings{}, GeneralPurpose));
  modem.Arrive("IAL\r");
  next.Tick();
  EXPECT_EQ(next.ReceivedLines(), (std::deque<std::string>{"PARTIAL"}));
}

// Tick returns the bytes read. A pending overrun is cleared without a message and nothing is read
// on that tick, a failed read shows an error naming COM1, and the next tick reads the 3 waiting
// bytes.
TEST_F(TerminalTest, LineErrorIsClearedSilentlyAndAFailedReadIsShown) {
  OpenSession();
  modem.Arrive("OK\r");
  modem.pending_errors = line_error::kOverrun;
  EXPECT_EQ(session.Tick(), 0u);
  EXPECT_TRUE(ui.events.empty());
  modem.fail_reads = true;
  EXPECT_EQ(session.Tick(), 0u);
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].kind, "error");
  EXPECT_NE(ui.events[0].text.find("COM1"), std::string::npos);
  modem.fail_reads = false;
  EXPECT_EQ(session.Tick(), 3u);
  EXPECT_EQ(session.ReceivedLines().back(), "OK");
}

// --- the command field ---------------------------------------------------------------------

TEST(ForceUpperCaseTest, CapitalisesSmallLettersOnly) {
  // Small letters lose 0x20 in 8-bit text too: 0xE9 becomes 0xC9 and 0xFE becomes 0xDE, while
  // 0xF7, 0xFF, digits and symbols stay.
  EXPECT_EQ(ForceUpperCase("at&v m=1 #s=kelp"), "AT&V M=1 #S=KELP");
  EXPECT_EQ(ForceUpperCase("\xE9\xF7\xFF\xE0\xFE"), "\xC9\xF7\xFF\xC0\xDE");
  EXPECT_EQ(ForceUpperCase("@@@ +++ 0-9"), "@@@ +++ 0-9");
}

}  // namespace
}  // namespace orvant
