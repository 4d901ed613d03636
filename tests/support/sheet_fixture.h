#pragma once

#include <gtest/gtest.h>

#include "app/clock.h"
#include "link/no_lines.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::testing {

using orvant::NoLines;

// A sheet with factory values, a recording Ui and a virtual clock, started on the open page.
class SheetFixture : public ::testing::Test {
 protected:
  SheetFixture() : sheet(ui, clock, lines) {
    sheet.LoadFactoryDefaults();
    sheet.Start();
  }

  // Chooses a model by its display name on the open page (0 chooses auto-detection).
  void ChooseModel(int32_t model);

  RecordingUi ui;
  VirtualClock clock;
  NoLines lines;
  WizardSheet sheet;
};

}  // namespace orvant::testing
