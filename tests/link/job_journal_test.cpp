/*
 * Tests how JobJournal turns a write's progress into sentences about what the modem holds. A job
 * first plans its named parts, then reports each one as Done in order. SentSomething marks the
 * next part as begun, and Stopped records where the write broke off. ModemHolds and
 * InterruptedText read that state and name which parts were sent, whether the settings were saved,
 * and which parts were never sent.
 */
#include "link/job_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvant {
namespace {

// The parts of a self-dialing modem's write: stored, setting, setting, save, stored, save.
std::vector<JobPart> SelfDialParts() {
  // Two parts share the name "the save"; in the cases below, a single Done for it stands for the
  // first one.
  return {{"the self-dial settings", PartKind::Stored}, {"the factory reset", PartKind::Setting},
          {"the general settings", PartKind::Setting},  {"the save", PartKind::Save},
          {"the block setup", PartKind::Stored},        {"the save", PartKind::Save}};
}

// The save sentence appears only once a Setting part has been sent. Save parts are never listed
// among the unsent ones, so the second save is not named.
TEST(JobJournalTest, SaysWhatWasSentWhetherItWasSavedAndWhatWasNot) {
  const struct {
    std::vector<std::string> done;
    std::string holds;
  } cases[] = {
      {{}, "None of the settings were sent to the modem."},
      {{"the self-dial settings"},
       "The self-dial settings were sent; the factory reset, the general settings and the block "
       "setup were not sent."},
      {{"the self-dial settings", "the factory reset", "the general settings"},
       "The self-dial settings, the factory reset and the general settings were sent; the "
       "settings were not saved in the modem; the block setup was not sent."},
      {{"the self-dial settings", "the factory reset", "the general settings", "the save"},
       "The self-dial settings, the factory reset and the general settings were sent; the "
       "settings were saved in the modem; the block setup was not sent."},
      // A microcontroller string after the save needs no save of its own.
      {{"the self-dial settings", "the factory reset", "the general settings", "the save",
        "the block setup"},
       "The self-dial settings, the factory reset, the general settings and the block setup "
       "were sent; the settings were saved in the modem."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holds);
    JobJournal journal;
    // The plan must come before the Done calls, which name parts in the planned order.
    journal.Plan(SelfDialParts());
    for (const std::string& part : c.done) {
      journal.Done(part);
    }
    EXPECT_EQ(journal.ModemHolds(), c.holds);
  }
}

TEST(JobJournalTest, APartThatWasBegunIsSaidToBeSentInPart) {
  JobJournal journal;
  journal.Plan(SelfDialParts());
  journal.Done("the self-dial settings");
  journal.Done("the factory reset");
  // Bytes sent before the next part is Done make that part read "part of"; the later Done replaces
  // this with the whole part.
  journal.SentSomething();  // the setup string of the general settings
  EXPECT_EQ(journal.ModemHolds(),
            "The self-dial settings, the factory reset and part of the general settings were "
            "sent; the settings were not saved in the modem; the block setup was not sent.");
  journal.Done("the general settings");
  EXPECT_EQ(journal.ModemHolds(),
            "The self-dial settings, the factory reset and the general settings were sent; the "
            "settings were not saved in the modem; the block setup was not sent.");
}

TEST(JobJournalTest, ASettingSentAfterTheSaveIsNotSaved) {
  JobJournal journal;
  // Parts given without a kind behave here as settings do. The leased-line settings, sent after
  // the first save but without the second, leave the settings unsaved.
  journal.Plan({{"the factory reset"},
                {"the general settings"},
                {"the save", PartKind::Save},
                {"the leased-line settings"},
                {"the save", PartKind::Save}});
  for (const char* part :
       {"the factory reset", "the general settings", "the save", "the leased-line settings"}) {
    journal.Done(part);
  }
  EXPECT_EQ(journal.ModemHolds(),
            "The factory reset, the general settings and the leased-line settings were sent; the "
            "settings were not saved in the modem.");
}

TEST(JobJournalTest, AnInterruptedWriteNamesItsStepWhatTheModemHoldsAndWhatToDo) {
  JobJournal journal;
  journal.Plan({{"the factory reset"}, {"the general settings"}, {"the save", PartKind::Save}});
  journal.Done("the factory reset");
  journal.Stopped("Modem Setup String");
  journal.Stopped("Modem Phone1 String");  // the first stop counts
  EXPECT_TRUE(journal.interrupted());
  EXPECT_EQ(journal.step(), "Modem Setup String");
  // The text is "Interrupted before" and the first step, then the ModemHolds sentence, then advice
  // to write the modem again.
  EXPECT_EQ(journal.InterruptedText(),
            "Interrupted before Modem Setup String. The factory reset was sent; the settings were "
            "not saved in the modem; the general settings were not sent. The modem should be "
            "written again.");

  // Without a plan, ModemHolds is empty and the text names only the step.
  JobJournal unplanned;  // a detection or a read-back: no parts, nothing to write again
  unplanned.Stopped("Modem Version String");
  EXPECT_EQ(unplanned.InterruptedText(), "Interrupted before Modem Version String.");
  EXPECT_EQ(unplanned.ModemHolds(), "");
}

}  // namespace
}  // namespace orvant
