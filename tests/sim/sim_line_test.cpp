/*
 * Tests the simulated serial lines that carry bytes between a port and a simulated modem on a
 * clock the test controls. Each test opens a line from `SimulatedLines`, writes, moves the clock,
 * and reads what the modem answered meanwhile. The groups cover timing in virtual time, the port's
 * behaviour as a device (which index, busy, kept settings), a line dropped by a fault, and the
 * wizard's `ModemJob` step sequences run against each modem model. Two last tests inject late and
 * garbage answers through `AddFault` and check how the port and job react.
 */
#include "sim/sim_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock.h"
#include "link/command_exchange.h"
#include "link/modem_job.h"
#include "link/serial_port.h"
#include "support/recording_ui.h"

namespace orvant {
namespace {

using testing::RecordingUi;

// True when `part` occurs anywhere in `text`; an empty `part` matches every text.
bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Sizes the buffer to what the line reports waiting, then shrinks it to the count the read
// actually returned, so a short read leaves no trailing NULs.
std::string ReadWaiting(SerialLine& line) {
  std::string text(line.BytesWaiting(), '\0');
  text.resize(line.Read(text.data(), text.size()).count);
  return text;
}

// Requires the whole text to be accepted in one write; a partial count fails the test.
void Write(SerialLine& line, std::string_view text) {
  ASSERT_EQ(line.Write(text.data(), text.size()).count, text.size());
}

// Builds one virtual clock, one modem and the lines joining them; the members are declared in that
// order so `lines` is constructed after both the modem and the clock it takes.
class SimulatedLinesTest : public ::testing::Test {
 protected:
  // Defaults to model 1 with no faults; `DroppedLineTest` passes its own faults through here.
  explicit SimulatedLinesTest(SimulatedModemVariant variant = {1}, SimulatedFaults faults = {})
      : modem(variant, std::move(faults)), lines(modem, clock) {}

  VirtualClock clock;
  SimulatedModem modem;
  SimulatedLines lines;
};

// --- carrying bytes in virtual time ----------------------------------------------------------

TEST_F(SimulatedLinesTest, AnswerArrivesDuringTheSettleSleep) {
  auto line = lines.OpenLine(0);
  ASSERT_NE(line, nullptr);
  Write(*line, "ATI3\r\n");
  // The six characters of "ATI3\r\n" are echoed at write time, before any clock movement.
  EXPECT_EQ(line->BytesWaiting(), 6u);  // the echo is there at once
  // 300 ms is longer than the modem needs to answer, so the full reply is waiting afterwards.
  clock.Sleep(300);
  const std::string reply = ReadWaiting(*line);
  EXPECT_TRUE(Holds(reply, "DM336P")) << reply;
  EXPECT_TRUE(reply.ends_with("\r\nOK\r\n")) << reply;
}

TEST_F(SimulatedLinesTest, ReadWaitsExactlyUntilTheAnswerArrives) {
  auto line = lines.OpenLine(0);
  // The 10-byte read in the silent-line test ends at 5010, which fits a total of 1 ms per
  // requested byte plus 5000; here the 6-byte reply arrives well before that limit.
  line->SetTimeouts({5000, 1, 5000, 1, 5000});
  Write(*line, "ATE0\r\n");
  // Drops the echo so the six-byte buffer is filled by the reply alone.
  line->Purge(purge::kRxClear);
  const int64_t written_at = clock.NowMs();
  char buffer[6];
  const LineIo io = line->Read(buffer, sizeof buffer);
  EXPECT_TRUE(io.ok);
  EXPECT_EQ(std::string(buffer, io.count), "\r\nOK\r\n");
  // The read blocks by advancing the virtual clock just far enough for the answer, not up to its
  // timeout.
  EXPECT_EQ(clock.NowMs(), written_at + kAtReplyDelayMs);
}

TEST_F(SimulatedLinesTest, ReadOfASilentLineEndsAtItsTotalTimeout) {
  auto line = lines.OpenLine(0);
  line->SetTimeouts({5000, 1, 5000, 1, 5000});
  char buffer[10];
  const LineIo io = line->Read(buffer, sizeof buffer);
  EXPECT_TRUE(io.ok);
  EXPECT_EQ(io.count, 0u);
  // Nothing arrives, so the read runs its whole total timeout: 1 ms × 10 bytes + 5000 = 5010.
  EXPECT_EQ(clock.NowMs(), 5010);
}

TEST_F(SimulatedLinesTest, WhatTheModemSentWhileThePortWasClosedIsLost) {
  {
    auto line = lines.OpenLine(0);
    Write(*line, "ATI3\r\n");
  }
  // The answer falls due while no line is open, and the next open starts with an empty receive
  // queue.
  clock.Sleep(300);
  auto line = lines.OpenLine(0);
  EXPECT_EQ(line->BytesWaiting(), 0u);
}

// A clock that moves by itself whenever it is read, like real time: answers must come without
// anyone sleeping on a virtual clock.
class RunningClock : public Clock {
 public:
  // Moves time on by the requested amount.
  void Sleep(int milliseconds) override { now_ += milliseconds; }
  // Every read of the time advances it by 1 ms; `now_` is mutable so this const method can change
  // it.
  int64_t NowMs() const override { return now_ += 1; }

 private:
  mutable int64_t now_ = 0;
};

TEST(SimulatedLinesClockTest, AnswersArriveAsAnyClockMovesOn) {
  RunningClock clock;
  SimulatedModem modem(SimulatedModemVariant{1});
  SimulatedLines lines(modem, clock);
  auto line = lines.OpenLine(0);
  Write(*line, "AT\r\n");
  std::string reply;
  // Each `ReadWaiting` reads the clock and moves it on, so up to 100 polls let the reply fall due
  // without any sleep.
  for (int polls = 0; polls < 100 && !Holds(reply, "OK"); ++polls) {
    reply += ReadWaiting(*line);
  }
  // The echo comes first, then the blank line and "OK".
  EXPECT_EQ(reply, "AT\r\n\r\nOK\r\n");
}

// --- the port as a device ---------------------------------------------------------------------

TEST_F(SimulatedLinesTest, ModemHangsOnItsComPortOnly) {
  // Index 2 is the device reported as "COM3", so index 0 has no device and cannot be opened.
  lines.SetPortIndex(2);
  EXPECT_EQ(lines.OpenLine(0), nullptr);
  EXPECT_TRUE(Holds(lines.LastOpenError(), "COM3")) << lines.LastOpenError();
  EXPECT_EQ(lines.DeviceName(0), "");
  EXPECT_EQ(lines.DeviceName(2), "simulated ORVANT-1 modem");
  EXPECT_NE(lines.OpenLine(2), nullptr);
}

TEST_F(SimulatedLinesTest, PortHeldElsewhereOrAlreadyOpenCannotBeOpened) {
  // Simulates another program holding the port; the open fails with a "busy" message.
  lines.SetHeldByOtherProgram(true);
  EXPECT_EQ(lines.OpenLine(0), nullptr);
  EXPECT_TRUE(Holds(lines.LastOpenError(), "busy"));
  lines.SetHeldByOtherProgram(false);
  auto first = lines.OpenLine(0);
  ASSERT_NE(first, nullptr);
  // A second open of a port that is already open is refused until the first line is released.
  EXPECT_EQ(lines.OpenLine(0), nullptr);
  first.reset();
  EXPECT_NE(lines.OpenLine(0), nullptr);
}

TEST_F(SimulatedLinesTest, LineSettingsStayWithTheDriverBetweenOpens) {
  DeviceControlBlock state;
  state.baud_rate = 19200;
  state.byte_size = 7;
  state.parity = 2;
  {
    auto line = lines.OpenLine(0);
    EXPECT_TRUE(line->SetState(state));
    // Nine data bits are refused; the earlier accepted settings stay in place.
    state.byte_size = 9;
    EXPECT_FALSE(line->SetState(state));
  }
  // The settings of the first `SetState` survive closing the line and are seen on a fresh open.
  EXPECT_EQ(lines.OpenLine(0)->GetState().baud_rate, 19200u);
}

TEST_F(SimulatedLinesTest, PortOpenedForMicrocontrollerWorkReachesIt) {
  // Model 2 answers "OKSD" once the guard time after "+++" and a single "@" have passed.
  SimulatedModem self_dial(SimulatedModemVariant{2});
  SimulatedLines self_dial_lines(self_dial, clock);
  SerialPort port(self_dial_lines);
  ASSERT_TRUE(port.Open(MicrocontrollerConfig(0)));
  port.Write("+++");
  clock.Sleep(1200);
  port.Write("@");
  clock.Sleep(500);
  EXPECT_TRUE(Holds(CommandExchange::ReadPending(port), "OKSD"));
}

// --- a dropped line ---------------------------------------------------------------------------

class DroppedLineTest : public SimulatedLinesTest {
 protected:
  // The link fails once four bytes have been carried.
  DroppedLineTest() : SimulatedLinesTest({1}, DropAfter(4)) {}
  static SimulatedFaults DropAfter(int64_t bytes) {
    SimulatedFaults faults;
    faults.drop_after_bytes = bytes;
    return faults;
  }
};

TEST_F(DroppedLineTest, ReadsAndWritesFailAndTheDeviceIsGone) {
  auto line = lines.OpenLine(0);
  const LineIo partial = line->Write("ATI3\r\n", 6);
  EXPECT_FALSE(partial.ok);
  // Only four of the six bytes pass before the drop, and the write reports failure with that
  // partial count.
  EXPECT_EQ(partial.count, 4u);
  EXPECT_EQ(line->TakeErrors() & line_error::kIoError, line_error::kIoError);
  char buffer[4];
  EXPECT_FALSE(line->Read(buffer, sizeof buffer).ok);
  EXPECT_FALSE(line->Write("AT", 2).ok);
  EXPECT_EQ(line->BytesWaiting(), 0u);
  line.reset();
  // After a drop the device is gone: reopening fails and names the drop.
  EXPECT_EQ(lines.OpenLine(0), nullptr);
  EXPECT_TRUE(Holds(lines.LastOpenError(), "dropped"));
}

TEST_F(DroppedLineTest, PortReportsTheFailedWrite) {
  SerialPort port(lines);
  ASSERT_TRUE(port.Open(MicrocontrollerConfig(0)));
  // `SerialPort` turns the partial write on the dropped line into a `SerialPortError`.
  EXPECT_THROW(port.Write("ATI3\r\n"), SerialPortError);
}

// --- the wizard's jobs against every model ----------------------------------------------------

// One exchange of a job: write the command, settle, judge the reply.
struct Step {
  std::string command;
  ResponseKind kind;
  int settle_ms;
  // When set, the receive queue is cleared before the command is written.
  bool purge_before = false;
  bool query = false;  // a QueryCommand (purges first, answers the reply)
};

struct JobCase {
  const char* what;
  SimulatedModemVariant variant;
  // Picks `MicrocontrollerConfig(0)` for the port; otherwise the port takes the user's settings
  // built from `ComSettings` with 19200 baud.
  bool microcontroller_port;  // 9600 8N1; otherwise the user's 19200 8N1
  std::vector<Step> steps;
  // Text that the reply of the last query step must contain; an empty string is found in every
  // reply.
  const char* last_reply_holds;
};

class WizardJobs : public ::testing::TestWithParam<JobCase> {};

// Runs a case's steps in order through one `ModemJob`; query steps keep their reply, and only the
// last kept reply is checked against `last_reply_holds`.
TEST_P(WizardJobs, RunWithoutAFailedStep) {
  const JobCase& c = GetParam();
  VirtualClock clock;
  SimulatedModem modem(c.variant);
  SimulatedLines lines(modem, clock);
  RecordingUi ui;
  ComSettings com;
  com.baud_rate = "19200";
  ModemJob job(ui, clock, lines,
               c.microcontroller_port ? MicrocontrollerConfig(0) : ConfigFromComSettings(com),
               "job", 10);
  ASSERT_TRUE(job.IsOpen());
  std::string reply;
  for (const Step& step : c.steps) {
    if (step.purge_before) {
      job.port().PurgeReceive();
    }
    if (step.query) {
      reply = job.Query(step.command, step.kind, step.settle_ms, "item");
    } else {
      job.Send(step.command, step.kind, step.settle_ms, "item");
    }
  }
  EXPECT_TRUE(job.Succeeded());
  // The streamed `front()` is evaluated only when the expectation fails, that is when the list is
  // not empty.
  EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
  EXPECT_TRUE(Holds(reply, c.last_reply_holds)) << reply;
}

// Laid out like the identity strings in the microcontroller tests: letter, two-digit count, 32
// data bytes padded with zeros, two-digit check.
const std::string kIdAbc = "I03616263" + std::string(58, '0') + "29";
// Acknowledgement string with a zero count and 32 zero data bytes.
const std::string kAckEmpty = "K00" + std::string(64, '0') + "00";

// Each case names one model and runs the commands the wizard sends for one job, with the settle
// times and reply kinds it expects, so every model is driven through the steps it must accept.
INSTANTIATE_TEST_SUITE_P(
    Jobs, WizardJobs,
    ::testing::Values(JobCase{"self_dial_first_pass_and_read_back",
                              {2},
                              true,
                              {{"+++", AnyReply, 1200},
                               {"@", AnyReply, 500},
                               {"@", AnyReply, 500},
                               {"@", SelfDialAttention, 750},
                               {kIdAbc, SelfDialReply, 500},
                               {kAckEmpty, SelfDialReply, 500},
                               {"S0014001404B0010200000200E1", SelfDialReply, 500},
                               {"M", SelfDialAny, 500, false, true},
                               {"X", SelfDialReply, 3000, true}},
                              "M=00036162"},
                      JobCase{"general_write_at_the_users_settings",
                              {2, "Rev 2"},
                              false,
                              {{"+++", AnyReply, 1200},
                               {"AT&F0W0\r\n", OkReply, 1040, true},
                               {"ATE0&D0\\N0%E0%C0%E0&K4S0=3S24=30\r\n", OkReply, 790, true},
                               {"AT&Z0=5551234\r\n", OkReply, 790},
                               {"AT&Z1=\r\n", OkReply, 790},
                               {"AT+MS=V34,1,300,33600\r\n", OkReply, 790},
                               {"AT\r\n", AnyReply, 790},
                               {"AT&W0\r\n", AnyReply, 790},
                               {"AT&V\r\n", AnyReply, 1000, false, true}},
                              "0=5551234 1="},
                      JobCase{"rs485_final_pass",
                              {3},
                              true,
                              {{"+++", AnyReply, 1200},
                               {"@", AnyReply, 500},
                               {"@", AnyReply, 500},
                               {"@", PortAttention, 750},
                               {"C01011602000B25", PortReply, 500, true},
                               {"R", PortAny, 2500}},
                              ""},
                      JobCase{"detection_of_an_rs485_modem",
                              {3, "Rev 3", 0x0103},
                              true,
                              {{"+++", AnyReply, 1200},
                               {"@", AnyReply, 500},
                               {"@", AnyReply, 500},
                               {"@", AnyReply, 1000, false, true},
                               {"M", PortAny, 1000, true, true},
                               {"C00001602000018", PortAny, 250},
                               {"X", PortAny, 1500, true},
                               {"ATI3\r\n", AnyReply, 300, false, true}},
                              "CX"},
                      JobCase{"leased_line_pass",
                              {4},
                              false,
                              {{"+++", AnyReply, 1200},
                               {"AT&L2\r\n", OkReply, 790},
                               {"AT%DC1\r\n", OkReply, 790, true},
                               {"AT&W0\r\n", AnyReply, 790}},
                              ""},
                      JobCase{"callback_security_pass",
                              {5},
                              false,
                              {{"+++", AnyReply, 1200},
                               {"AT#SKELPWORT\r\n", OkReply, 790},
                               {"AT#S=CBS2\r\n", OkReply, 790, true},
                               {"AT#CBN0=HARBOUR\r\n", OkReply, 790, true},
                               {"AT&Z0=ATDT5551234\r\n", OkReply, 790, true},
                               {"AT%DC0\r\n", OkReply, 790, true},
                               {"AT&W0\r\n", AnyReply, 790},
                               {"ATI3\r\n", AnyReply, 300, false, true}},
                              "MT9234SMI"}),
    [](const auto& test_info) { return std::string(test_info.param.what); });

// Checks that a late answer is not lost: the reply to "M" is held back 800 ms, so it is missing
// after 500 ms and arrives ahead of the next command's answer.
TEST(WizardJobTest, LateAnswerIsFoundAtTheFrontOfTheNextStepsReply) {
  VirtualClock clock;
  SimulatedFaults faults;
  // Delays the answer to any command starting with "M" by 800 ms.
  AddFault("late:M:800", faults);
  SimulatedModem modem(SimulatedModemVariant{2}, faults);
  SimulatedLines lines(modem, clock);
  RecordingUi ui;
  SerialPort port(lines);
  ASSERT_TRUE(port.Open(MicrocontrollerConfig(0)));
  port.Write("+++");
  clock.Sleep(1200);
  port.Write("@");
  clock.Sleep(750);
  // Clears the attention reply so only what follows "M" is read.
  port.PurgeReceive();
  port.Write("M");
  clock.Sleep(500);
  EXPECT_EQ(CommandExchange::ReadPending(port), "");
  port.Write("@");
  clock.Sleep(500);
  const std::string next = CommandExchange::ReadPending(port);
  // After 500 + 500 = 1000 ms the delayed 800 ms answer has arrived, in front of the reply to the
  // second "@".
  EXPECT_TRUE(next.starts_with("M=")) << next;
  EXPECT_TRUE(next.ends_with("OKSD\r\n")) << next;
}

TEST(WizardJobTest, GarbageAnswerEndsAtItsNulAndFailsTheStep) {
  VirtualClock clock;
  SimulatedFaults faults;
  // Replaces the answer to "AT&F0W0" with garbage.
  AddFault("garbage:AT&F0W0", faults);
  SimulatedModem modem(SimulatedModemVariant{1}, faults);
  SimulatedLines lines(modem, clock);
  RecordingUi ui;
  // Opens with the microcontroller port settings on a model-1 modem.
  ModemJob job(ui, clock, lines, MicrocontrollerConfig(0), "job", 3);
  job.Send("AT&F0W0\r\n", OkReply, 1000, "Modem Initialization String");
  job.Send("AT&W0\r\n", AnyReply, 750, "Modem Save Profile String");
  EXPECT_FALSE(job.Succeeded());
  ASSERT_EQ(ui.Messages().size(), 1u);
  // The single message names the item of the step that failed.
  EXPECT_TRUE(Holds(ui.Messages()[0], "Modem Initialization String"));
  // The save-profile step was skipped: only the first command reached the modem.
  EXPECT_EQ(modem.Received(), "AT&F0W0\r\n");
}

}  // namespace
}  // namespace orvant
