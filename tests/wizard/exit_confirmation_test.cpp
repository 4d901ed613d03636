/*
 * Checks when finishing the wizard stops to ask before exiting, using the fixture's sheet and its
 * recording ui. Each page keeps saved and written flags that edits, loads, saves and factory
 * restores change. ExitQuestion picks its text from which flags are clear and gives nullopt when
 * none are. Finish asks that question through ui, takes the queued answer, and returns whether the
 * wizard may close.
 */
#include <gtest/gtest.h>

#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using testing::SheetFixture;

class ExitConfirmationTest : public SheetFixture {
 protected:
  // Chooses the model, then presses Next until the write page or until Next refuses. An ASSERT
  // here ends only this helper, so the calling test carries on after a failure.
  void GoToWritePage(int32_t model) {
    ChooseModel(model);
    while (sheet.ActivePage() != PageId::Write && sheet.Next()) {
    }
    ASSERT_EQ(sheet.ActivePage(), PageId::Write);
  }
};

// With no edit since the fixture's setup no flag is clear, so nothing is asked and no event is
// recorded.
TEST_F(ExitConfirmationTest, NothingChangedFinishesWithoutAQuestion) {
  GoToWritePage(SelfDialing);
  EXPECT_TRUE(sheet.Finish());
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(ExitConfirmationTest, AfterLoadingAFileFinishAsksAboutTheWrite) {
  GoToWritePage(GeneralPurpose);
  sheet.OnConfigurationLoaded();
  // The queued No makes Finish return false; the one event holds the question's kind, title and
  // text.
  ui.answers = {false};
  EXPECT_FALSE(sheet.Finish());
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0],
            (testing::RecordingUi::Event{"question", "Exit Dalmore?",
                                         "Settings have not been written. Do you wish to exit?"}));
}

TEST_F(ExitConfirmationTest, AfterAnEditFinishAsksAboutSaveAndWriteAndYesFinishes) {
  GoToWritePage(GeneralPurpose);
  // Committing the COM page clears both of its flags, so the text names both the save and the
  // write.
  sheet.com_page.CommitComSettings();
  ui.answers = {true};
  EXPECT_TRUE(sheet.Finish());
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].text, "Settings have not been saved or written. Do you wish to exit?");
}

TEST_F(ExitConfirmationTest, WrittenButNotSavedAsksAboutTheSave) {
  GoToWritePage(LeasedLine);
  sheet.leased_line.MarkEdited();
  // A leased-line write that succeeded sets the written flags of the pages it wrote.
  sheet.com.written = sheet.modem.written = sheet.leased_line.written = 1;
  // Only the saved flags are still clear after the write, so the question leaves the write out.
  EXPECT_EQ(sheet.ExitQuestion(), "Settings have not been saved. Do you wish to exit?");
}

TEST_F(ExitConfirmationTest, SavingAfterWritingASelfDialConfigurationFinishesSilently) {
  GoToWritePage(SelfDialing);
  sheet.self_dial.MarkEdited();
  sheet.modem.MarkEdited();
  sheet.com.written = sheet.modem.written = sheet.self_dial.written = 1;
  // Saving after the write sets the saved flags as well, so Finish closes without recording an
  // event.
  sheet.OnConfigurationSaved();
  EXPECT_TRUE(sheet.Finish());
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(ExitConfirmationTest, OnlyTheModelsOwnPageCountsForWritten) {
  // An edit on the leased-line page of a model-2 configuration is unsaved, but written is
  // judged by the COM, general modem and self-dial pages alone.
  GoToWritePage(SelfDialing);
  sheet.leased_line.MarkEdited();
  EXPECT_EQ(sheet.ExitQuestion(), "Settings have not been saved. Do you wish to exit?");
  sheet.OnConfigurationSaved();
  EXPECT_EQ(sheet.ExitQuestion(), std::nullopt);
}

TEST_F(ExitConfirmationTest, ChoosingAModelClearsDetectedButNoFlag) {
  sheet.identity.detected = 1;
  ChooseModel(Rs485Port);
  // Choosing a model resets detected but stores the model and clears no flag.
  EXPECT_EQ(sheet.identity.detected, 0);
  EXPECT_EQ(sheet.identity.model, Rs485Port);
  EXPECT_EQ(sheet.ExitQuestion(), std::nullopt);
}

TEST_F(ExitConfirmationTest, RestoringFactoryDefaultsClearsThatPagesFlagsOnly) {
  sheet.modem.current.rings = 7;
  // Only the modem page goes back to factory values and loses both flags; the COM page's flags
  // stay 1.
  sheet.modem.RestoreFactoryDefaults();
  EXPECT_EQ(sheet.modem.current, sheet.modem.factory_defaults);
  EXPECT_EQ(sheet.modem.written, 0);
  EXPECT_EQ(sheet.modem.saved, 0);
  EXPECT_EQ(sheet.com.written, 1);
  EXPECT_EQ(sheet.com.saved, 1);
}

TEST_F(ExitConfirmationTest, TheCountryDecidesTheSelfDialRetryDelayWithoutTouchingFlags) {
  sheet.self_dial.current.retry_delay = 300;
  sheet.open_page.OnCountrySelected("Australia");
  EXPECT_EQ(sheet.self_dial.current.retry_delay, 9000);
  EXPECT_EQ(sheet.self_dial.factory_defaults.retry_delay, 9000);
  sheet.open_page.OnCountrySelected("Austria");
  EXPECT_EQ(sheet.self_dial.current.retry_delay, 1200);
  EXPECT_EQ(sheet.self_dial.factory_defaults.retry_delay, 1200);
  EXPECT_EQ(sheet.self_dial.saved, 1);
  EXPECT_EQ(sheet.self_dial.written, 1);
}

TEST_F(ExitConfirmationTest, TheWindowTitleNamesTheOpenFileAndMarksUnsavedChanges) {
  EXPECT_EQ(sheet.WindowTitle(), "VELNOR ORVANT Wizard");
  // After a load the title shows only the path's last part before an en dash; an unsaved edit adds
  // an asterisk, and a save removes it.
  sheet.app.current_file_path = "/home/tech/Projects/site.qmx";
  sheet.OnConfigurationLoaded();
  EXPECT_EQ(sheet.WindowTitle(), "site.qmx \u2013 VELNOR ORVANT Wizard");
  sheet.modem.MarkEdited();
  EXPECT_EQ(sheet.WindowTitle(), "site.qmx* \u2013 VELNOR ORVANT Wizard");
  sheet.OnConfigurationSaved();
  EXPECT_EQ(sheet.WindowTitle(), "site.qmx \u2013 VELNOR ORVANT Wizard");
}

}  // namespace
}  // namespace orvant
