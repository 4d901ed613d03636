/*
 * Tests AccessingModemDialog, the progress window drawn through a RecordingUi: its defaults, how
 * SetRange and SetPos keep the position inside the range, and how StepIt advances and starts
 * again. RecordingUi logs every call the dialog makes, so the tests check both the dialog's
 * getters and what reached the ui.
 */
#include "link/accessing_modem_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_ui.h"

namespace orvant {
namespace {

using testing::RecordingUi;

// The window opens when the dialog is built and closes when it goes out of scope, as the last log
// entry shows.
TEST(AccessingModemDialogTest, OpensWithItsCaptionAndDefaultBarAndClosesWhenItGoes) {
  RecordingUi ui;
  {
    AccessingModemDialog dialog(ui);
    EXPECT_EQ(dialog.caption(), "Accessing Modem...");
    EXPECT_EQ(dialog.lower(), 0);
    EXPECT_EQ(dialog.upper(), 100);
    EXPECT_EQ(dialog.step(), 10);
    EXPECT_EQ(dialog.position(), 0);
    dialog.SetStatus("Sending Modem Attention String...");
  }
  EXPECT_EQ(ui.progress_log,
            (std::vector<std::string>{"open", "caption:Accessing Modem...", "progress:0/100/0",
                                      "status:Sending Modem Attention String...", "close"}));
}

TEST(AccessingModemDialogTest, SetPosKeepsThePositionInsideTheRange) {
  RecordingUi ui;
  AccessingModemDialog dialog(ui);
  dialog.SetRange(2, 10);
  dialog.SetPos(15);
  EXPECT_EQ(dialog.position(), 10);
  dialog.SetPos(-3);
  EXPECT_EQ(dialog.position(), 2);
  dialog.SetPos(7);
  dialog.SetRange(0, 5);  // a narrower range takes the position with it
  EXPECT_EQ(dialog.position(), 5);
  dialog.SetRange(9, 4);  // upside down: taken as empty
  EXPECT_EQ(dialog.upper(), 9);
  EXPECT_EQ(dialog.position(), 9);
  EXPECT_EQ(ui.progress_log.back(), "progress:9/9/9");
}

struct StepCase {
  const char* what;
  int lower;
  int upper;
  int step;
  int start;
  std::vector<int> positions;  // after each StepIt
};

class StepItTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepItTest, MovesByTheStepAndStartsAgainPastTheUpperBound) {
  const StepCase& param = GetParam();
  RecordingUi ui;
  AccessingModemDialog dialog(ui);
  dialog.SetRange(param.lower, param.upper);
  dialog.SetStep(param.step);
  dialog.SetPos(param.start);
  std::vector<int> positions;
  for (std::size_t i = 0; i < param.positions.size(); ++i) {
    dialog.StepIt();
    positions.push_back(dialog.position());
  }
  EXPECT_EQ(positions, param.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepItTest,
    ::testing::Values(StepCase{"default bar", 0, 100, 10, 90, {100, 10, 20}},
                      StepCase{"a job's bar of five steps", 0, 5, 1, 0, {1, 2, 3, 4, 5, 1, 2}},
                      StepCase{"raised lower bound", 2, 6, 3, 2, {5, 4, 3, 6, 5}},
                      StepCase{"step longer than the range", 0, 3, 10, 0, {1, 2, 3}},
                      StepCase{"empty range stays put", 5, 5, 1, 5, {5, 5}},
                      StepCase{"backward step stops at the lower bound", 0, 10, -4, 6, {2, 0}}),
    [](const auto& case_info) { return "case" + std::to_string(case_info.index); });

}  // namespace
}  // namespace orvant
