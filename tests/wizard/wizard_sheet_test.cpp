/*
 * Tests page navigation of the wizard sheet. Next and Back move through only the pages of the
 * chosen model, with the general modem page last before the write page. Next validates every page
 * shown so far and moves to the first failing one. When no model is known, leaving the COM page or
 * clicking a model page's header band runs modem detection, and its outcome chooses where the
 * sheet lands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using testing::SheetFixture;

class WizardNavigationTest : public SheetFixture {
 protected:
  // Presses Next until the write page (or until Next no longer moves) and lists the pages seen.
  std::vector<PageId> WalkForward() {
    // The list starts with the page active before the first Next.
    std::vector<PageId> path = {sheet.ActivePage()};
    while (sheet.ActivePage() != PageId::Write && sheet.Next()) {
      path.push_back(sheet.ActivePage());
    }
    return path;
  }
};

struct PathCase {
  int32_t model;
  std::vector<PageId> path;
};

class ModelPathTest : public WizardNavigationTest,
                      public ::testing::WithParamInterface<PathCase> {};

TEST_P(ModelPathTest, NextVisitsTheModelsPagesOnly) {
  // The model is chosen on the open page, so the walk starts there for every case.
  ChooseModel(GetParam().model);
  EXPECT_EQ(WalkForward(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    EveryModel, ModelPathTest,
    ::testing::Values(
        PathCase{GeneralPurpose, {PageId::Open, PageId::Com, PageId::GeneralModem, PageId::Write}},
        PathCase{
            SelfDialing,
            {PageId::Open, PageId::Com, PageId::SelfDial, PageId::GeneralModem, PageId::Write}},
        PathCase{Rs485Port,
                 {PageId::Open, PageId::Com, PageId::Rs485, PageId::GeneralModem, PageId::Write}},
        PathCase{
            LeasedLine,
            {PageId::Open, PageId::Com, PageId::LeasedLine, PageId::GeneralModem, PageId::Write}},
        PathCase{
            Advanced56K,
            {PageId::Open, PageId::Com, PageId::Advanced, PageId::GeneralModem, PageId::Write}}));

TEST_F(WizardNavigationTest, ModelZeroPastTheComPageShowsAllFourModelPages) {
  // A loaded file named no known model while the open page's list still shows a model name:
  // no detection starts, and every model page accepts activation.
  ChooseModel(GeneralPurpose);
  // Clears the model after choosing it, so the open page's list still shows a name while identity
  // holds none.
  sheet.identity.model = NoModel;
  EXPECT_EQ(WalkForward(), (std::vector<PageId>{PageId::Open, PageId::Com, PageId::SelfDial,
                                                PageId::Rs485, PageId::LeasedLine, PageId::Advanced,
                                                PageId::GeneralModem, PageId::Write}));
}

TEST_F(WizardNavigationTest, BackFromTheModemPageOfALeasedLineModemReturnsToTheLeasedLinePage) {
  ChooseModel(LeasedLine);
  WalkForward();
  // Back retraces the leased-line path rather than stepping through the page order.
  ASSERT_TRUE(sheet.Back());
  EXPECT_EQ(sheet.ActivePage(), PageId::GeneralModem);
  ASSERT_TRUE(sheet.Back());
  EXPECT_EQ(sheet.ActivePage(), PageId::LeasedLine);
  ASSERT_TRUE(sheet.Back());
  EXPECT_EQ(sheet.ActivePage(), PageId::Com);
}

TEST_F(WizardNavigationTest, EachPageOffersItsWizardButtons) {
  ChooseModel(GeneralPurpose);
  // Read as Back, Next and Finish: the open page has no Back and the write page has only Back and
  // Finish.
  EXPECT_EQ(sheet.Buttons(), (WizardButtons{false, true, false}));
  sheet.Next();
  EXPECT_EQ(sheet.Buttons(), (WizardButtons{true, true, false}));
  sheet.Next();
  sheet.Next();
  EXPECT_EQ(sheet.ActivePage(), PageId::Write);
  EXPECT_EQ(sheet.Buttons(), (WizardButtons{true, false, true}));
  // Next on the write page refuses and stays.
  EXPECT_FALSE(sheet.Next());
}

TEST_F(WizardNavigationTest, FirstActivationSetsTheShownFlagOfConfigurationPagesOnly) {
  ChooseModel(SelfDialing);
  WalkForward();
  EXPECT_EQ(sheet.ShownFlag(ConfigPageId::Com), 1);
  EXPECT_EQ(sheet.ShownFlag(ConfigPageId::SelfDial), 1);
  EXPECT_EQ(sheet.ShownFlag(ConfigPageId::GeneralModem), 1);
  // Pages the self-dial path skips were never activated, so their shown flags stay 0.
  EXPECT_EQ(sheet.ShownFlag(ConfigPageId::Rs485), 0);
  EXPECT_EQ(sheet.ShownFlag(ConfigPageId::LeasedLine), 0);
}

TEST_F(WizardNavigationTest, NextStopsOnTheFirstShownPageThatFailsItsValidation) {
  ChooseModel(SelfDialing);
  WalkForward();  // open, COM, self-dial, modem, write
  sheet.Back();   // to the general modem page
  ASSERT_EQ(sheet.ActivePage(), PageId::GeneralModem);
  sheet.com.current.baud_rate = "1200";  // not a speed the self-dial microcontroller takes

  // Next returns true even though it moves back to the COM page, the first shown page that fails.
  // The message lists every error found.
  EXPECT_TRUE(sheet.Next());
  EXPECT_EQ(sheet.ActivePage(), PageId::Com);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The following errors were found:\n\n"
                                                     "* Invalid baud rate selected.\n"}));
}

TEST_F(WizardNavigationTest, UnshownPagesAreNotValidatedByNext) {
  ChooseModel(SelfDialing);
  sheet.com.current.baud_rate = "1200";
  // The COM page has not been shown yet, so its bad speed goes unreported.
  EXPECT_TRUE(sheet.Next());  // the open page's Next checks nothing
  EXPECT_EQ(sheet.ActivePage(), PageId::Com);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(WizardNavigationTest, WritePageBackValidatesTheComPageEvenWhenItWasNeverShown) {
  ChooseModel(GeneralPurpose);
  // Jumps to the write page directly, so the COM page is never shown.
  sheet.SetActivePage(PageId::Write);
  sheet.com.current.baud_rate = "";
  // Back from the write page still validates the COM page and lands on it with one message.
  EXPECT_TRUE(sheet.Back());
  EXPECT_EQ(sheet.ActivePage(), PageId::Com);
  EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(WizardNavigationTest, ComPageNextWithAutoDetectionAndNoModelFoundReturnsToTheOpenPage) {
  int detections = 0;
  // The dialog sets no model, which stands for a cancelled detection.
  sheet.SetDetectModemDialog([&] { ++detections; });  // the person cancels: no model
  sheet.Next();
  ASSERT_EQ(sheet.ActivePage(), PageId::Com);
  // No model was chosen, so the COM page's Next starts one detection; finding nothing sends the
  // sheet back to the open page.
  EXPECT_TRUE(sheet.Next());
  EXPECT_EQ(detections, 1);
  EXPECT_EQ(sheet.ActivePage(), PageId::Open);
  // A written flag of 0 shows the COM page committed its settings before detecting.
  EXPECT_EQ(sheet.com.written, 0);  // the COM page committed its settings
}

TEST_F(WizardNavigationTest, ComPageNextWithAChosenModelDoesNotDetect) {
  int detections = 0;
  sheet.SetDetectModemDialog([&] { ++detections; });
  ChooseModel(GeneralPurpose);
  sheet.Next();
  sheet.Next();
  // With a model already chosen, both presses pass through the COM page without detecting.
  EXPECT_EQ(detections, 0);
  EXPECT_EQ(sheet.ActivePage(), PageId::GeneralModem);
}

struct DetectionJumpCase {
  PageId clicked_on;
  int32_t detected_model;
  PageId lands_on;
};

class HeaderBandDetectionTest : public WizardNavigationTest,
                                public ::testing::WithParamInterface<DetectionJumpCase> {};

TEST_P(HeaderBandDetectionTest, LandsOnTheDetectedModelsPage) {
  const auto& param = GetParam();
  sheet.identity.model = NoModel;
  sheet.SetActivePage(param.clicked_on);
  // The dialog stands for a detection that found this model and set detected.
  sheet.SetDetectModemDialog([&] {
    sheet.identity.model = param.detected_model;
    sheet.identity.detected = 1;
  });
  sheet.Page(param.clicked_on).OnHeaderBandClicked();
  // A model with a page lands there; the general-purpose model has none and lands on the general
  // modem page.
  EXPECT_EQ(sheet.ActivePage(), param.lands_on);
}

INSTANTIATE_TEST_SUITE_P(
    ModelPages, HeaderBandDetectionTest,
    ::testing::Values(DetectionJumpCase{PageId::SelfDial, GeneralPurpose, PageId::GeneralModem},
                      DetectionJumpCase{PageId::SelfDial, Rs485Port, PageId::Rs485},
                      DetectionJumpCase{PageId::SelfDial, Advanced56K, PageId::Advanced},
                      DetectionJumpCase{PageId::SelfDial, SelfDialing, PageId::SelfDial},
                      DetectionJumpCase{PageId::Rs485, SelfDialing, PageId::SelfDial},
                      DetectionJumpCase{PageId::LeasedLine, LeasedLine, PageId::LeasedLine},
                      DetectionJumpCase{PageId::Advanced, LeasedLine, PageId::LeasedLine},
                      DetectionJumpCase{PageId::Rs485, GeneralPurpose, PageId::GeneralModem}));

TEST_F(WizardNavigationTest, ModelPagesStayPutWhenTheDetectionFoundNothing) {
  sheet.SetActivePage(PageId::Rs485);
  sheet.SetDetectModemDialog([] {});
  // A detection that sets nothing leaves the clicked page active.
  sheet.rs485_page.OnHeaderBandClicked();
  EXPECT_EQ(sheet.ActivePage(), PageId::Rs485);
}

}  // namespace
}  // namespace orvant
