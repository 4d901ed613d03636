/*
 * Tests how WriteModel ends when it is stopped, when the modem does not confirm a save, when it
 * answers the save with an error, or when the line drops. ModemOf gives a detected simulated sheet
 * with fresh command strings. RunWrite runs one write with an optional StopRequest and a
 * JobJournal that records the planned parts, the done count, the step reached and the interruption
 * text. Stops are raised from the virtual clock's advance callback once a given number of commands
 * has been sent, so they land between exchanges. The last test checks that passwords are masked in
 * UI messages while the modem still gets them in plain text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/job_journal.h"
#include "link/stop_request.h"
#include "pages/modem_write.h"
#include "protocol/modem_writes.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SimulatedSheet;

// A detected simulated modem of the model with the sheet's factory settings and fresh command
// slots; for the self-dialing modem with block COM port on, so that its final pass blocks.
std::unique_ptr<SimulatedSheet> ModemOf(int32_t model, SimulatedFaults faults = {}) {
  auto sim = std::make_unique<SimulatedSheet>(SimulatedModemVariant{model}, std::move(faults));
  // Models at or above LeasedLine are detected as "Rev 2" and the others as "Rev 3".
  sim->Detected(model, model >= LeasedLine ? "Rev 2" : "Rev 3");
  sim->sheet.self_dial.current.block_com_port = 1;
  // A known validation password gives the advanced 56K's password command a fixed text, which the
  // masking test looks for both masked and as sent.
  sim->sheet.advanced.current.validation_password = "KELPWORT";
  // Command strings are built after the sheet edits above, so the slots reflect block COM port and
  // the password.
  BuildCommandStrings(sim->sheet);
  return sim;
}

struct WriteRun {
  bool written = false;
  JobJournal journal;
};

// A null stop means the write cannot be stopped. The journal belongs to the returned run, so a
// test can read it after the write.
WriteRun RunWrite(SimulatedSheet& sim, const StopRequest* stop) {
  WriteRun run;
  run.written = WriteModel(JobServices{sim.ui, sim.clock, sim.lines, stop, &run.journal},
                           SheetWritePlan(sim.sheet));
  return run;
}

// After a stop, these are the only single commands the write may still send while a
// microcontroller is listening.
bool LeavesMicrocontroller(const std::string& bytes) {
  return bytes == "X" || bytes == "R";
}

// An uninterrupted write must complete every part it planned and must not be marked interrupted.
TEST(WriteInterruptionTest, AWholeWriteDoesEveryPartItPlans) {
  for (const int32_t model : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(model);
    auto sim = ModemOf(model);
    const WriteRun run = RunWrite(*sim, nullptr);
    ASSERT_TRUE(run.written) << ::testing::PrintToString(sim->ui.Messages());
    EXPECT_EQ(run.journal.done_count(), run.journal.planned().size());
    EXPECT_FALSE(run.journal.interrupted());
  }
}

// A stop after each command the modem received, in every model's write: the write stops at the
// next exchange, sends nothing more but "X" or "R" where a microcontroller listens, leaves no
// microcontroller listening, shows no error, and names the step.
TEST(WriteInterruptionTest, AStopAtAnyPointEndsAtASafePoint) {
  for (const int32_t model : {1, 2, 3, 4, 5}) {
    // The uninterrupted write's command count is measured on a separate simulated sheet, so the
    // stopped runs start from fresh state.
    const std::size_t total = [&] {
      auto whole = ModemOf(model);
      RunWrite(*whole, nullptr);
      return whole->SentBytes().size();
    }();
    // Stop points run over the command counts below total - 1. For a write of 10 commands, for
    // example, stop_after goes from 0 to 8.
    for (std::size_t stop_after = 0; stop_after + 1 < total; ++stop_after) {
      SCOPED_TRACE(::testing::Message() << "model " << model << ", stop after " << stop_after);
      auto sim = ModemOf(model);
      StopRequest stop;
      // With stop_after 0 the stop is requested up front, so the write is stopped before it sends
      // anything.
      if (stop_after == 0) {
        stop.Request();
      }
      SimulatedSheet& modem = *sim;
      // Runs on every advance of the virtual clock. Once stop_after commands are out, it requests
      // the stop, and the write notices it at its next exchange.
      sim->clock.OnAdvance([&modem, &stop, stop_after](int64_t) {
        if (modem.SentBytes().size() >= stop_after) {
          stop.Request();
        }
      });
      const WriteRun run = RunWrite(*sim, &stop);
      EXPECT_FALSE(run.written);
      EXPECT_TRUE(run.journal.interrupted());
      EXPECT_FALSE(run.journal.step().empty());
      EXPECT_TRUE(sim->ui.Messages().empty()) << sim->ui.Messages().front();
      EXPECT_FALSE(sim->modem.MicrocontrollerListening());
      EXPECT_FALSE(sim->lines.LineOpen());
      const std::vector<std::string> sent = sim->SentBytes();
      // At most one command may follow the stop point, and if there is one it must be "X" or "R".
      ASSERT_GE(sent.size(), stop_after);
      ASSERT_LE(sent.size(), stop_after + 1);
      if (sent.size() == stop_after + 1) {
        EXPECT_TRUE(LeavesMicrocontroller(sent.back())) << sent.back();
      }
    }
  }
}

TEST(WriteInterruptionTest, AStopDuringTheGeneralWriteSaysTheSettingsWereNotSaved) {
  auto sim = ModemOf(GeneralPurpose);
  StopRequest stop;
  SimulatedSheet& modem = *sim;
  // "+++", the factory reset, then the setup string on the wire: the stop comes while it settles.
  sim->clock.OnAdvance([&](int64_t) {
    if (modem.SentBytes().size() >= 3) {
      stop.Request();
    }
  });
  const WriteRun run = RunWrite(*sim, &stop);
  // The journal's step is the next command, the one that was not sent, and the text tells the user
  // what reached the modem and that the settings were not saved.
  EXPECT_EQ(run.journal.step(), "Modem Phone1 String");
  EXPECT_EQ(run.journal.InterruptedText(),
            "Interrupted before Modem Phone1 String. The factory reset and part of the general "
            "settings were sent; the settings were not saved in the modem. The modem should be "
            "written again.");
}

TEST(WriteInterruptionTest, ASaveTheModemDoesNotAnswerFailsTheWrite) {
  // A late answer to the save counts the same as no answer. Leased-line and advanced 56K models
  // also report that their own settings were not sent.
  const struct {
    int32_t model;
    std::string fault;
  } cases[] = {
      {GeneralPurpose, "silence:AT&W0"},
      {GeneralPurpose, "late:AT&W0:3000"},
      {LeasedLine, "silence:AT&W0"},
      {Advanced56K, "silence:AT&W0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    SimulatedFaults faults;
    ASSERT_EQ(AddFault(c.fault, faults), "");
    auto sim = ModemOf(c.model, faults);
    EXPECT_FALSE(RunWrite(*sim, nullptr).written);
    ASSERT_EQ(sim->ui.Messages().size(), 1u);
    EXPECT_EQ(sim->ui.Messages()[0],
              "The modem did not confirm saving its settings (AT&W0).\nThe factory reset and the "
              "general settings were sent; the settings were not saved in the modem" +
                  std::string(c.model == LeasedLine    ? "; the leased-line settings were not sent."
                              : c.model == Advanced56K ? "; the callback security settings were "
                                                         "not sent."
                                                       : "."));
  }
}

// An ERROR reply gives the general exchange message instead of the save-specific one. rfind with
// position 0 checks that the message starts with the expected prefix.
TEST(WriteInterruptionTest, AModemThatAnswersTheSaveWithErrorStillFailsWithTheExchangeMessage) {
  SimulatedFaults faults;
  ASSERT_EQ(AddFault("error:AT&W0", faults), "");
  auto sim = ModemOf(GeneralPurpose, faults);
  EXPECT_FALSE(RunWrite(*sim, nullptr).written);
  ASSERT_EQ(sim->ui.Messages().size(), 1u);
  EXPECT_EQ(sim->ui.Messages()[0].rfind(
                "ERROR: Problems encountered while sending Modem Save Profile String AT&W0\r\n\n"
                "Return Value: ",
                0),
            0u);
}

TEST(WriteInterruptionTest, ALineThatDropsSaysWhatHappenedAndWhatTheModemHolds) {
  // The self-dial pass goes through; the line drops as the general write begins.
  auto whole = ModemOf(SelfDialing);
  RunWrite(*whole, nullptr);
  const std::vector<std::string> sent = whole->SentBytes();
  std::size_t first_pass_bytes = 0;
  for (std::size_t n = 0; n < 9; ++n) {  // the first pass and the general write's "+++"
    first_pass_bytes += sent[n].size();
  }
  SimulatedFaults faults;
  faults.drop_after_bytes = static_cast<int64_t>(first_pass_bytes);
  auto sim = ModemOf(SelfDialing, faults);
  EXPECT_FALSE(RunWrite(*sim, nullptr).written);
  ASSERT_EQ(sim->ui.Messages().size(), 1u);
  const std::string message = sim->ui.Messages()[0];
  EXPECT_EQ(message.rfind("ERROR: Problems encountered while sending Modem Initialization String "
                          "AT&F0W0\r\n\nReturn Value: \n",
                          0),
            0u)
      << message;
  EXPECT_TRUE(message.ends_with(
      "\nThe self-dial settings were sent; the factory reset, the general settings and the "
      "self-dial setup with its block bit were not sent."))
      << message;
  // Either of the two line-loss wordings is accepted here.
  const bool line_said = message.find("The line to the modem is gone") != std::string::npos ||
                         message.find("The line stopped answering") != std::string::npos;
  EXPECT_TRUE(line_said) << message;
}

// Whatever follows AT#S, AT#S= or AT#CBN0= shows as eight asterisks whatever its length: "PLANT7"
// with 6 characters and "NEWPASS1" with 8 both become "********". A number after AT#CBN1 is left
// as it is.
TEST(WriteInterruptionTest, PasswordsAreMaskedInMessagesButSentAsTheyAre) {
  const struct {
    std::string command;
    std::string shown;
  } cases[] = {
      {"AT#SKELPWORT\r\n", "AT#S********\r\n"},
      {"AT#S=NEWPASS1\r\n", "AT#S=********\r\n"},
      {"AT#CBN0=PLANT7\r\n", "AT#CBN0=********\r\n"},
      {"AT#CBN1=5550199\r\n", "AT#CBN1=5550199\r\n"},
      {"AT&W0\r\n", "AT&W0\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandForMessages(c.command), c.shown);
  }
  SimulatedFaults faults;
  // An error on the validation command puts it into the one UI message. That message must show it
  // masked, while the modem's received log holds it as sent.
  ASSERT_EQ(AddFault("error:AT#S", faults), "");
  auto sim = ModemOf(Advanced56K, faults);
  EXPECT_FALSE(RunWrite(*sim, nullptr).written);
  ASSERT_EQ(sim->ui.Messages().size(), 1u);
  EXPECT_NE(sim->ui.Messages()[0].find("Password Validation String AT#S********\r\n"),
            std::string::npos)
      << sim->ui.Messages()[0];
  EXPECT_EQ(sim->ui.Messages()[0].find("KELPWORT"), std::string::npos);
  EXPECT_NE(sim->modem.Received().find("AT#SKELPWORT\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orvant
