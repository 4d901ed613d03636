#include "wizard/detect_modem_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock.h"
#include "model/modem_model.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant {
namespace {

using testing::RecordingUi;

const std::string kMayContinue(msg::kNoModemDetectedMayContinue);
const std::string kSelectModem(msg::kNoModemDetectedSelectModem);

// A wizard on COM1 with one simulated modem behind it, under a virtual clock.
struct Bench {
  explicit Bench(int32_t model, uint8_t modem_port = 0) : modem({model, "Rev 2", 0}) {
    lines.SetPortIndex(modem_port);
    sheet.LoadFactoryDefaults();
    sheet.Start();
  }
  // The model list of the open page: 0 for "AUTO-DETECT MODEM TYPE", else that model's name.
  void ChooseOnOpenPage(int32_t model) {
    sheet.open_page.OnModemTypeSelected(model == NoModel ? res::Text(ids::kAutoDetectModemType)
                                                         : ModelDisplayName(model));
  }

  RecordingUi ui;
  VirtualClock clock;
  SimulatedModem modem;
  SimulatedLines lines{modem, clock};
  WizardSheet sheet{ui, clock, lines};
  DetectModemDialog dialog{sheet};
};

DetectModemDialogControls ChoiceControls() {
  DetectModemDialogControls choice;
  choice.intro_visible = false;
  choice.power_note_visible = false;
  choice.choice_text_visible = true;
  choice.block_mode_note_visible = true;
  choice.detect_visible = false;
  choice.detect_enabled = false;
  choice.cancel_visible = false;
  choice.cancel_enabled = false;
  choice.leased_line_visible = true;
  choice.leased_line_enabled = true;
  choice.advanced_visible = true;
  choice.advanced_enabled = true;
  return choice;
}

TEST(DetectModemDialogTest, OpensReadyWithDetectAndCancelOnly) {
  Bench bench(GeneralPurpose);
  const DetectModemDialogControls& controls = bench.dialog.Controls();
  EXPECT_EQ(bench.dialog.state(), DetectModemDialog::State::Ready);
  EXPECT_TRUE(controls.intro_visible && controls.power_note_visible);
  EXPECT_FALSE(controls.choice_text_visible || controls.block_mode_note_visible);
  EXPECT_TRUE(controls.detect_visible && controls.detect_enabled);
  EXPECT_TRUE(controls.cancel_visible && controls.cancel_enabled);
  EXPECT_FALSE(controls.leased_line_visible || controls.leased_line_enabled);
  EXPECT_FALSE(controls.advanced_visible || controls.advanced_enabled);
  EXPECT_FALSE(bench.dialog.CloseRequested());

  // The hidden model buttons do nothing.
  bench.dialog.OnLeasedLineClicked();
  bench.dialog.OnAdvancedClicked();
  EXPECT_EQ(bench.sheet.identity.model, NoModel);
  EXPECT_FALSE(bench.dialog.CloseRequested());
}

TEST(DetectModemDialogTest, ModemWithItsModelClosesAtOnceWithoutMessage) {
  for (const int32_t model : {GeneralPurpose, SelfDialing, Rs485Port}) {
    Bench bench(model);
    bench.dialog.OnDetectClicked();
    EXPECT_TRUE(bench.dialog.CloseRequested()) << model;
    bench.dialog.Close();
    EXPECT_EQ(bench.sheet.identity.model, model);
    EXPECT_EQ(bench.sheet.identity.detected, 1);
    EXPECT_EQ(bench.ui.Messages(), std::vector<std::string>()) << model;
  }
}

// The chip of the leased-line and advanced 56K modems: the dialog asks which one it is.
TEST(DetectModemDialogTest, SharedChipSwitchesToTheChoiceAndTheButtonNamesTheModel) {
  struct Case {
    void (DetectModemDialog::*click)();
    int32_t model;
  };
  for (const Case& c : {Case{&DetectModemDialog::OnLeasedLineClicked, LeasedLine},
                        Case{&DetectModemDialog::OnAdvancedClicked, Advanced56K}}) {
    Bench bench(Advanced56K);
    bench.dialog.OnDetectClicked();
    EXPECT_EQ(bench.dialog.state(), DetectModemDialog::State::Choice);
    EXPECT_EQ(bench.dialog.Controls(), ChoiceControls());
    EXPECT_FALSE(bench.dialog.CloseRequested());
    EXPECT_EQ(bench.sheet.identity, (ModemIdentity{NoModel, 1, "Rev 2", 0}));

    // Detect and Cancel are gone: clicking them does nothing.
    const std::size_t writes = bench.modem.Log().size();
    bench.dialog.OnDetectClicked();
    bench.dialog.OnCancelClicked();
    EXPECT_EQ(bench.modem.Log().size(), writes);
    EXPECT_FALSE(bench.dialog.CloseRequested());

    (bench.dialog.*c.click)();
    EXPECT_TRUE(bench.dialog.CloseRequested());
    bench.dialog.Close();
    EXPECT_EQ(bench.sheet.identity, (ModemIdentity{c.model, 1, "Rev 2", 0}));
    EXPECT_EQ(bench.ui.Messages(), std::vector<std::string>());
  }
}

// Escape and the window's close box: on the first screen they cancel; at the choice a modem has
// answered and only the two model buttons may leave it, so they only beep.
TEST(DetectModemDialogTest, EscapeAtTheChoiceOnlyBeepsAndLeavesTheModelButtons) {
  Bench ready(Advanced56K);
  ready.dialog.OnCloseAsked();
  EXPECT_TRUE(ready.dialog.CloseRequested());
  EXPECT_TRUE(ready.modem.Log().empty());

  Bench bench(Advanced56K);
  bench.ChooseOnOpenPage(Advanced56K);
  bench.dialog.OnDetectClicked();
  ASSERT_EQ(bench.dialog.state(), DetectModemDialog::State::Choice);
  const std::size_t before = bench.ui.events.size();
  bench.dialog.OnCloseAsked();
  bench.dialog.OnCloseAsked();
  EXPECT_FALSE(bench.dialog.CloseRequested());
  EXPECT_EQ(bench.dialog.state(), DetectModemDialog::State::Choice);
  EXPECT_EQ(bench.dialog.Controls(), ChoiceControls());
  ASSERT_EQ(bench.ui.events.size(), before + 2);
  EXPECT_EQ(bench.ui.events[before].kind, "beep");
  EXPECT_EQ(bench.ui.events[before + 1].kind, "beep");
  bench.dialog.OnLeasedLineClicked();
  EXPECT_TRUE(bench.dialog.CloseRequested());
  bench.dialog.Close();
  EXPECT_EQ(bench.sheet.identity, (ModemIdentity{LeasedLine, 1, "Rev 2", 0}));
  EXPECT_TRUE(bench.ui.Messages().empty());
}

// However the dialog closes without a model, the person is told; a model named on the open page
// then stands in (without the detected flag, so writing waits for a real detection). A model
// the wizard already has is left alone.
TEST(DetectModemDialogTest, ClosingWithoutModelTellsThePersonAndTakesTheOpenPagesChoice) {
  enum class Closing { Cancel, CancelWithModelKnown, DetectFindsNothing, WindowClosedInChoice };
  struct Case {
    const char* name;
    Closing closing;
    int32_t open_page_model;
    int32_t modem_model;
    ModemIdentity identity;
    std::string message;
  };
  const Case cases[] = {
      {"cancel, model chosen",
       Closing::Cancel,
       Rs485Port,
       GeneralPurpose,
       {Rs485Port, 0, "", 0},
       kMayContinue},
      {"cancel, model known",
       Closing::CancelWithModelKnown,
       Rs485Port,
       GeneralPurpose,
       {Rs485Port, 0, "", 0},
       ""},
      {"cancel, auto-detect",
       Closing::Cancel,
       NoModel,
       GeneralPurpose,
       {NoModel, 0, "", 0},
       kSelectModem},
      {"nothing found, model chosen",
       Closing::DetectFindsNothing,
       SelfDialing,
       GeneralPurpose,
       {SelfDialing, 0, "", 0},
       kMayContinue},
      {"nothing found, auto-detect",
       Closing::DetectFindsNothing,
       NoModel,
       GeneralPurpose,
       {NoModel, 0, "", 0},
       kSelectModem},
      {"window closed at the choice",
       Closing::WindowClosedInChoice,
       NoModel,
       LeasedLine,
       {NoModel, 1, "Rev 2", 0},
       kSelectModem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.modem_model, c.closing == Closing::DetectFindsNothing ? 4 : 0);
    bench.ChooseOnOpenPage(c.open_page_model);
    if (c.closing == Closing::Cancel) {
      // The model a configuration file of an undetected modem leaves: none, whatever the open
      // page names.
      bench.sheet.identity.model = NoModel;
    }
    switch (c.closing) {
      case Closing::Cancel:
      case Closing::CancelWithModelKnown:
        bench.dialog.OnCancelClicked();
        EXPECT_TRUE(bench.dialog.CloseRequested());
        break;
      case Closing::DetectFindsNothing:
        bench.dialog.OnDetectClicked();
        EXPECT_TRUE(bench.dialog.CloseRequested());
        break;
      case Closing::WindowClosedInChoice:
        bench.dialog.OnDetectClicked();
        EXPECT_FALSE(bench.dialog.CloseRequested());
        break;
    }
    bench.dialog.Close();
    bench.dialog.Close();  // the window goes only once
    EXPECT_EQ(bench.sheet.identity, c.identity);
    std::vector<std::string> expected;
    if (c.closing == Closing::DetectFindsNothing) {
      expected.push_back(res::Text(ids::kMsgTimeoutOpeningPort) + "\n\n" +
                         bench.lines.LastOpenError());
    }
    if (!c.message.empty()) {
      expected.push_back(c.message);
    }
    EXPECT_EQ(bench.ui.Messages(), expected);
    if (c.closing == Closing::Cancel || c.closing == Closing::CancelWithModelKnown) {
      EXPECT_TRUE(bench.modem.Log().empty()) << "Cancel talks to no modem";
    }
  }
}

// The COM page's Next with auto-detection chosen runs the dialog; the detected model decides
// where the wizard goes.
TEST(DetectModemDialogTest, ComPageNextDetectsAndMovesToTheModelsPage) {
  Bench bench(SelfDialing);
  bench.sheet.SetDetectModemDialog([&bench] {
    DetectModemDialog dialog(bench.sheet);
    dialog.OnDetectClicked();
    dialog.Close();
  });
  ASSERT_TRUE(bench.sheet.Next());
  ASSERT_EQ(bench.sheet.ActivePage(), PageId::Com);
  ASSERT_TRUE(bench.sheet.Next());
  EXPECT_EQ(bench.sheet.ActivePage(), PageId::SelfDial);
  EXPECT_EQ(bench.sheet.identity, (ModemIdentity{SelfDialing, 1, "Rev 2", 0x0106}));
  EXPECT_EQ(bench.ui.Messages(), std::vector<std::string>());
}

}  // namespace
}  // namespace orvant
