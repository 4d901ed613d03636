/*
 * Tests CommandExchange, which writes one AT command to a serial port, waits a settle time on a
 * virtual clock and judges the reply by its tokens, and ModemJob, which opens the port and a
 * progress window around a chain of such steps. Each step takes the failure value of the step
 * before; when that value is non-zero the step writes, sleeps and purges nothing, so a chain shows
 * one message for its first failure. ScriptedModem answers writes with scripted replies after a
 * delay and records writes, purges and arrivals, so the tests see exactly what crossed the line
 * and when. The last suites turn the sheet's COM texts into a SerialPortConfig.
 */
#include "link/command_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/clock.h"
#include "link/accessing_modem_dialog.h"
#include "link/modem_job.h"
#include "link/scripted_line.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using testing::RecordingUi;
using testing::ScriptedLines;
using testing::ScriptedModem;

// An open port to a scripted modem, a progress window and the exchange under a virtual clock.
class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() {
    // Opening purges the receive side, so those purges are cleared here; tests then see only their
    // own purges.
    EXPECT_TRUE(port.Open(MicrocontrollerConfig(0)));
    modem.purges.clear();
  }

  // The default item is the name the status and error texts use, as in "Sending Modem Setup
  // String...".
  int32_t Send(std::string_view command, ResponseKind kind, int settle_ms, int32_t failure = 0,
               std::string_view item = "Modem Setup String") {
    return exchange.SendCommand(port, command, kind, settle_ms, progress, failure, item);
  }
  std::string Query(std::string_view command, ResponseKind kind, int settle_ms, int32_t failure = 0,
                    std::string_view item = "AT&&V Response") {
    return exchange.QueryCommand(port, command, kind, settle_ms, progress, failure, item);
  }

  VirtualClock clock;
  RecordingUi ui;
  ScriptedModem modem{clock};
  ScriptedLines lines{modem};
  SerialPort port{lines};
  AccessingModemDialog progress{ui};
  CommandExchange exchange{ui, clock};
};

// --- judging the reply ---------------------------------------------------------------------

struct JudgeCase {
  const char* what;
  ResponseKind kind;
  std::string reply;
  bool passes;
};

class ReplyJudgement : public ExchangeTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(ReplyJudgement, PassesOrFailsTheStepByItsTokens) {
  const JudgeCase& param = GetParam();
  modem.Answer("CMD", param.reply);
  const int32_t failure = Send("CMD", param.kind, 250);
  // A failed judgement returns 1 and shows exactly one message box; a pass shows none.
  EXPECT_EQ(failure, param.passes ? 0 : 1);
  EXPECT_EQ(ui.Messages().size(), param.passes ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ReplyJudgement,
    ::testing::Values(JudgeCase{"empty reply passes an empty expect", AnyReply, "", true},
                      JudgeCase{"empty reply fails OK", OkReply, "", false},
                      JudgeCase{"OK", OkReply, "\r\nOK\r\n", true},
                      JudgeCase{"ERROR", OkReply, "\r\nERROR\r\n", false},
                      JudgeCase{"reject wins over expect", OkReply, "OK\r\nERROR\r\n", false},
                      JudgeCase{"tokens are case-sensitive", OkReply, "ok", false},
                      JudgeCase{"ERROR is found inside ERRORSD", AnyReply, "ERRORSD", false},
                      JudgeCase{"self-dial needs OKSD, not OK", SelfDialReply, "OK\r\n", false},
                      JudgeCase{"OKSD", SelfDialReply, "OKSD", true},
                      JudgeCase{"ERRORSD", SelfDialReply, "ERRORSD", false},
                      JudgeCase{"self-dial data", SelfDialAny, "M=0102", true},
                      JudgeCase{"self-dial data ignores a plain ERROR", SelfDialAny, "ERROR", true},
                      JudgeCase{"self-dial attention rejects ERROR", SelfDialAttention,
                                "OKSD ERROR", false},
                      JudgeCase{"self-dial attention", SelfDialAttention, "@OKSD", true},
                      JudgeCase{"port needs OKMP", PortReply, "OKSD", false},
                      JudgeCase{"OKMP", PortReply, "OKMP", true},
                      JudgeCase{"port data", PortAny, "M=FF", true},
                      JudgeCase{"ERRORMP", PortAny, "ERRORMP", false},
                      JudgeCase{"port attention rejects ERRORMP", PortAttention, "ERRORMP", false},
                      JudgeCase{"port attention", PortAttention, "OKMP", true}),
    [](const auto& case_info) {
      // gtest names must be identifiers, so every character that is not a letter or digit in the
      // description becomes an underscore.
      std::string name;
      for (const char c : std::string(case_info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// --- SendCommand ---------------------------------------------------------------------------

TEST_F(ExchangeTest, SendWritesTheCommandOnceWaitsTheSettleTimeAndStepsTheBar) {
  // The reply comes after 100 ms, well inside the 700 ms settle time, so it is waiting when the
  // step judges it.
  modem.Answer("ATE0\r\n", "OK\r\n", 100);
  progress.SetStep(1);
  progress.SetRange(0, 5);
  // The log is cleared after setup so that its first entry is this step's status line.
  ui.progress_log.clear();

  EXPECT_EQ(Send("ATE0\r\n", OkReply, 700), 0);

  ASSERT_EQ(modem.writes.size(), 1u);
  EXPECT_EQ(modem.writes[0].bytes, "ATE0\r\n");
  // The whole settle time is slept even though the reply came after 100 ms; the step does not stop
  // early.
  EXPECT_EQ(clock.TotalSleptMs(), 700);
  EXPECT_EQ(progress.position(), 1);
  EXPECT_EQ(ui.progress_log.front(), "status:Sending Modem Setup String...");
  EXPECT_TRUE(ui.events.size() == 1 && ui.events[0].kind == "progress");  // no message box
  EXPECT_EQ(modem.Waiting(), 0u);                                         // the reply was taken
}

TEST_F(ExchangeTest, FailedSendShowsItemCommandAndReply) {
  modem.Answer("AT&Z0=555\r\n", "\r\nERROR\r\n");
  EXPECT_EQ(Send("AT&Z0=555\r\n", OkReply, 500, 0, "Modem Phone1 String"), 1);
  // The message joins the item, the command exactly as sent with its CR LF, a newline, and "Return
  // Value:" followed by the raw reply.
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"ERROR: Problems encountered while sending Modem Phone1 "
                                     "String AT&Z0=555\r\n\nReturn Value: \r\nERROR\r\n"});
}

TEST_F(ExchangeTest, FailedWriteSkipsTheSettleTimeButStillStepsAndShowsWhatWaited) {
  // The first write fails, and "NO CARRIER" is already waiting, so the message can show what was
  // in the queue.
  modem.fail_write_number = 1;
  modem.Arrive("NO CARRIER");
  progress.SetStep(1);

  EXPECT_EQ(Send("+++", AnyReply, 1200, 0, "Modem Attention String"), 1);

  EXPECT_TRUE(modem.writes.empty());
  // No settle time is slept after a failed write, but the bar still steps so that its count
  // matches the chain.
  EXPECT_EQ(clock.TotalSleptMs(), 0);
  EXPECT_EQ(progress.position(), 1);
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"ERROR: Problems encountered while sending Modem Attention "
                                     "String +++\nReturn Value: NO CARRIER\nThe command did not "
                                     "leave the computer: the line did not take it in time "
                                     "(check the cable and the flow control)."});
}

TEST_F(ExchangeTest, ChainWhoseFirstStepFailsWritesNothingMoreAndShowsOneMessage) {
  modem.Answer("+++", "ERROR");
  modem.Answer("ATI3\r\n", "V1.06");
  int32_t failure = Send("+++", AnyReply, 1200);
  const int64_t slept_after_first = clock.TotalSleptMs();
  // These bytes arrive after the failure; the skipped steps must neither read nor purge them.
  modem.Arrive("left over");
  failure = Send("AT&F0W0\r\n", OkReply, 500, failure);
  failure = Send("AT&W0\r\n", AnyReply, 500, failure);
  const std::string version = Query("ATI3\r\n", AnyReply, 300, failure);

  EXPECT_EQ(failure, 1);
  EXPECT_EQ(version, "");
  EXPECT_EQ(modem.AllWritten(), "+++");
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(clock.TotalSleptMs(), slept_after_first);
  // Nine is the length of "left over", which is still queued.
  EXPECT_EQ(modem.Waiting(), 9u);  // the skipped query did not purge
}

TEST_F(ExchangeTest, LateReplyIsJudgedByTheNextStep) {
  modem.Answer("+++", "OK\r\n", 1500);        // later than the 1200 ms settle time
  EXPECT_EQ(Send("+++", AnyReply, 1200), 0);  // judged on nothing
  // The modem does not answer this one; the late "OK" of "+++" passes it all the same.
  EXPECT_EQ(Send("AT&F0W0\r\n", OkReply, 500), 0);
  // Neither step showed a message box.
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ExchangeTest, LateReplyPurgedBeforeTheNextStepIsNotSeen) {
  modem.Answer("+++", "OK\r\n", 1500);
  EXPECT_EQ(Send("+++", AnyReply, 1200), 0);
  // 1200 + 400 = 1600 ms, past the 1500 ms arrival, so the late OK is queued and the purge below
  // drops it.
  clock.Sleep(400);
  port.PurgeReceive();
  EXPECT_EQ(Send("AT&F0W0\r\n", OkReply, 500, 0, "Modem Initialization String"), 1);
  // An empty reply adds a line saying the modem sent nothing back.
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{
                               "ERROR: Problems encountered while sending Modem Initialization "
                               "String AT&F0W0\r\n\nReturn Value: \nThe line stopped answering: "
                               "the modem sent nothing back."});
}

// --- QueryCommand --------------------------------------------------------------------------

TEST_F(ExchangeTest, QueryPurgesFirstShowsReadingAndAnswersTheReply) {
  // The stale bytes must be purged before the write, or they would lead the returned reply.
  modem.Arrive("stale bytes");
  modem.Answer("AT&V\r\n", "&C1 &D2\r\nOK\r\n", 200);
  const std::string reply = Query("AT&V\r\n", AnyReply, 1500);
  EXPECT_EQ(reply, "&C1 &D2\r\nOK\r\n");
  EXPECT_NE(
      std::find(ui.progress_log.begin(), ui.progress_log.end(), "status:Reading AT&&V Response..."),
      ui.progress_log.end());
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ExchangeTest, FailedQueryShowsItemAndCommandOnlyAndStillAnswersTheReply) {
  modem.Answer("ATI3\r\n", "ERROR\r\n");
  EXPECT_EQ(Query("ATI3\r\n", AnyReply, 300, 0, "Modem Version String"), "ERROR\r\n");
  // A failed query's message names only the item and the command, with no Return Value part, and
  // the reply is still returned to the caller.
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{
                               "ERROR: Problems encountered while sending Modem Version String "
                               "ATI3\r\n"});
}

TEST_F(ExchangeTest, QueryWithAFailureFlagAnswersEmptyAndLeavesTheQueueAlone) {
  modem.Arrive("waiting");
  ui.progress_log.clear();
  // Any non-zero failure value skips the query, 7 as well as 1: nothing is written or purged, no
  // status is shown and no time is slept.
  EXPECT_EQ(Query("ATI3\r\n", AnyReply, 300, 7), "");
  EXPECT_TRUE(modem.writes.empty());
  EXPECT_TRUE(modem.purges.empty());
  // Seven is the length of "waiting", still in the queue.
  EXPECT_EQ(modem.Waiting(), 7u);
  EXPECT_TRUE(ui.progress_log.empty());
  EXPECT_EQ(clock.TotalSleptMs(), 0);
}

// --- ReadPending ---------------------------------------------------------------------------

struct PendingCase {
  const char* what;
  std::string arrived;
  std::string text;
};

class ReadPendingTest : public ExchangeTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(ReadPendingTest, TakesTheTextUpToTheFirstNul) {
  modem.Arrive(GetParam().arrived);
  // ReadPending drains the whole queue even when a NUL cuts the returned text short.
  EXPECT_EQ(CommandExchange::ReadPending(port), GetParam().text);
  EXPECT_EQ(modem.Waiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ReadPendingTest,
    ::testing::Values(PendingCase{"nothing", "", ""}, PendingCase{"text", "OK\r\n", "OK\r\n"},
                      PendingCase{"nul ends the text", std::string("OK\0ERROR", 8), "OK"},
                      PendingCase{"leading nul", std::string("\0OK", 3), ""},
                      PendingCase{"8-bit bytes kept", "\xE9\xFF\x80OK", "\xE9\xFF\x80OK"}));

TEST_F(ExchangeTest, LineErrorOrFailedReadGivesAnEmptyReplyAndNoMessage) {
  modem.Arrive("garbled");
  // A pending framing error makes the read give an empty reply, and so does a failed read; neither
  // opens a message box.
  modem.pending_errors = line_error::kFrame;
  EXPECT_EQ(CommandExchange::ReadPending(port), "");
  modem.fail_reads = true;
  EXPECT_EQ(CommandExchange::ReadPending(port), "");
  EXPECT_TRUE(ui.events.size() == 1);  // only the progress window
}

// --- the job frame -------------------------------------------------------------------------

class ModemJobTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  RecordingUi ui;
  ScriptedModem modem{clock};
  ScriptedLines lines{modem};
};

TEST_F(ModemJobTest, PortThatCannotOpenShowsTheTimeoutMessageAndNoWindow) {
  modem.available = false;
  // The last argument becomes the bar's upper bound, stepped by 1, as the next test's checks show.
  ModemJob job(ui, clock, lines, MicrocontrollerConfig(2), "Detecting Modem Type", 8);
  EXPECT_FALSE(job.IsOpen());
  // A job whose port failed to open acts as already failed: Send returns 1 and Query returns "",
  // with no writes and no sleeps.
  EXPECT_EQ(job.Send("+++", AnyReply, 1200, "Modem Attention String"), 1);
  EXPECT_EQ(job.Query("ATI3\r\n", AnyReply, 300, "Modem Version String"), "");
  EXPECT_FALSE(job.Succeeded());
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{res::Text(ids::kMsgTimeoutOpeningPort)});
  EXPECT_TRUE(ui.progress_log.empty());
  EXPECT_EQ(clock.TotalSleptMs(), 0);
}

TEST_F(ModemJobTest, OpensPortAndWindowRunsTheChainAndClosesBoth) {
  modem.Answer("+++", "OK\r\n");
  modem.Answer("ATI3\r\n", "V1.06\r\nOK\r\n");
  {
    ModemJob job(ui, clock, lines, MicrocontrollerConfig(2), "Reading Modem Version", 2);
    ASSERT_TRUE(job.IsOpen());
    // The port index given to MicrocontrollerConfig is the one opened.
    EXPECT_EQ(modem.opened_ports.back(), 2);
    // Opening the job purges the receive side, both aborting and clearing it.
    EXPECT_EQ(modem.purges.back(), purge::kRxAbort | purge::kRxClear);
    EXPECT_EQ(job.progress().caption(), "Reading Modem Version");
    EXPECT_EQ(job.progress().upper(), 2);
    EXPECT_EQ(job.progress().step(), 1);
    job.Send("+++", AnyReply, 1200, "Modem Attention String");
    EXPECT_EQ(job.Query("ATI3\r\n", AnyReply, 300, "Modem Version String"), "V1.06\r\nOK\r\n");
    EXPECT_TRUE(job.Succeeded());
    EXPECT_EQ(job.progress().position(), 2);
    // One line is open while the job lives; the destructor closes it and the window.
    EXPECT_EQ(modem.open_lines, 1);
  }
  EXPECT_EQ(modem.open_lines, 0);
  EXPECT_EQ(ui.progress_log.back(), "close");
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ModemJobTest, PortFailingMidJobShowsOneMessageAndStopsTheChain) {
  modem.Answer("+++", "OK");
  // The second write fails, so the third and fourth steps are skipped without another write
  // attempt.
  modem.fail_write_number = 2;
  ModemJob job(ui, clock, lines, MicrocontrollerConfig(0), "Writing Modem Configuration", 4);
  job.Send("+++", AnyReply, 1200, "Modem Attention String");
  job.Send("AT&F0W0\r\n", OkReply, 500, "Modem Initialization String");
  job.Send("ATE0\r\n", OkReply, 500, "Modem Setup String");
  job.Send("AT&W0\r\n", AnyReply, 500, "Modem Save Profile String");
  EXPECT_EQ(job.failure(), 1);
  EXPECT_EQ(modem.write_attempts, 2);
  EXPECT_EQ(ui.Messages().size(), 1u);
  // Only the first step's 1200 ms settle time was slept; the failed write skipped its own.
  EXPECT_EQ(clock.TotalSleptMs(), 1200);
}

class SheetModemJobTest : public testing::SheetFixture {};

TEST_F(SheetModemJobTest, SheetHandsOutJobsOnItsOwnLinesAndUi) {
  ModemJob job(sheet.Services(), ConfigFromComSettings(sheet.com.current),
               "Writing Modem Configuration", 7);
  EXPECT_FALSE(job.IsOpen());  // the fixture's machine has no serial devices
  // The only message is the timeout for opening the port.
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{res::Text(ids::kMsgTimeoutOpeningPort)});
}

// --- port settings -------------------------------------------------------------------------

struct ConfigCase {
  const char* what;
  ComSettings com;
  uint8_t port_index;
  uint32_t baud;
  uint8_t data_bits;
  uint8_t parity;
  uint8_t stop_bits;
  int32_t flow;
};

class ConfigFromComSettingsTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFromComSettingsTest, ConvertsTheTexts) {
  const ConfigCase& param = GetParam();
  // The sheet's texts become numbers: unparseable or out-of-range values become 0, and a device
  // index outside 0..255 becomes 255 rather than wrapping. In the COM9 case "Even" gives parity 2,
  // "2" gives stop bits 2, and "Software (Xon/Xoff)" gives flow 2.
  const SerialPortConfig config = ConfigFromComSettings(param.com);
  EXPECT_EQ(config.port_index, param.port_index);
  EXPECT_EQ(config.baud_rate, param.baud);
  EXPECT_EQ(config.data_bits, param.data_bits);
  EXPECT_EQ(config.parity, param.parity);
  EXPECT_EQ(config.stop_bits, param.stop_bits);
  EXPECT_EQ(config.flow_control, param.flow);
  // Fields the sheet does not set keep the config's defaults, such as the 5000 ms read timeout.
  EXPECT_EQ(config.read_timeout_ms, 5000u);  // the rest keeps its defaults
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigFromComSettingsTest,
    ::testing::Values(
        ConfigCase{"defaults", ComSettings{}, 0, 9600, 8, 0, 0, 1},
        ConfigCase{"COM9 7E2 software",
                   {8, "115200", "Even", "7", "2", "Software (Xon/Xoff)"},
                   8,
                   115200,
                   7,
                   2,
                   2,
                   2},
        ConfigCase{"odd, no flow", {3, "300", "Odd", "8", "1", "None"}, 3, 300, 8, 1, 0, 0},
        ConfigCase{
            "letters in the baud text", {0, "96O0", "None", "8", "1", "None"}, 0, 0, 8, 0, 0, 0},
        ConfigCase{"empty texts", {0, "", "None", "", "1", "None"}, 0, 0, 0, 0, 0, 0},
        ConfigCase{
            "baud beyond 32 bits", {0, "99999999999", "None", "8", "1", "None"}, 0, 0, 8, 0, 0, 0},
        ConfigCase{"data bits beyond a byte",
                   {0, "9600", "None", "264", "1", "None"},
                   0,
                   9600,
                   0,
                   0,
                   0,
                   0},
        ConfigCase{"negative device names no port",
                   {-1, "9600", "None", "8", "1", "None"},
                   255,
                   9600,
                   8,
                   0,
                   0,
                   0},
        ConfigCase{"device 256 does not wrap to COM1",
                   {256, "9600", "None", "8", "1", "None"},
                   255,
                   9600,
                   8,
                   0,
                   0,
                   0}));

TEST(MicrocontrollerConfigTest, Is9600EightNoneOneWithoutFlowOnTheUsersDevice) {
  const SerialPortConfig config = MicrocontrollerConfig(4);
  // Only the port index comes from the caller; baud, framing and flow are fixed.
  EXPECT_EQ(config.port_index, 4);
  EXPECT_EQ(config.baud_rate, 9600u);
  EXPECT_EQ(config.data_bits, 8);
  EXPECT_EQ(config.parity, 0);
  EXPECT_EQ(config.stop_bits, 0);
  EXPECT_EQ(config.flow_control, 0);
}

}  // namespace
}  // namespace orvant
