#pragma once

#include <gtest/gtest.h>

#include "app/clock.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::testing {

// A sheet with factory values, a recording Ui and a virtual clock, started on the open page.
class SheetFixture : public ::testing::Test {
 protected:
  SheetFixture() : sheet(ui, clock) {
    sheet.LoadFactoryDefaults();
    sheet.Start();
  }

  // Chooses a model by its display name on the open page (0 chooses auto-detection).
  void ChooseModel(int32_t model);

  RecordingUi ui;
  VirtualClock clock;
  CModemWizardSheet sheet;
};

}  // namespace orvant::testing
