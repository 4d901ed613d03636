/*
 * Keeps the leased-line page's controls and the sheet's current leased-line settings in step.
 * Every change is copied into the settings and marked edited, then the controls are shown again
 * from those settings. A clicked mode lives in working_mode_ only until that commit. Writing
 * delegates to the shared leased-line write and sets the written flags only afterwards.
 */
#include "pages/leased_line_page.h"

#include <string>

#include "app/ui.h"
#include "model/leased_line_settings.h"
#include "model/modem_model.h"
#include "model/text_format.h"
#include "pages/modem_write.h"
#include "pages/wizard_pages.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

LeasedLinePage::LeasedLinePage(WizardPages& sheet)
    : ModelPage(sheet, LeasedLine, PageId::SelfDial) {}

void LeasedLinePage::OnActivate() {
  ModelPage::OnActivate();
  RefreshLeasedLineControls();
}

void LeasedLinePage::RefreshLeasedLineControls() {
  const LeasedLineSettings& settings = sheet_.leased_line.current;
  // The working mode is reloaded from storage on every refresh.
  working_mode_ = settings.leased_line_mode;
  controls_.block_com_port = settings.block_com_port != 0;
  // A stored mode other than the three leaves all three boxes unchecked; ValidateLeasedLinePage
  // reports it.
  controls_.standard_dialup = working_mode_ == kStandardDialupMode;
  controls_.master = working_mode_ == kLeasedLineMasterMode;
  controls_.slave = working_mode_ == kLeasedLineSlaveMode;
  controls_.band = UpdateHeaderBand(sheet_.identity);
}

void LeasedLinePage::OnLeasedLineModeClicked(int32_t mode) {
  working_mode_ = mode;
  CommitShownSettings();
}

void LeasedLinePage::OnLeasedLineSettingChanged(const LeasedLinePageControls& shown) {
  // The whole shown state is taken, but only block_com_port is committed from it; the mode comes
  // from working_mode_.
  controls_ = shown;
  CommitShownSettings();
}

void LeasedLinePage::CommitShownSettings() {
  LeasedLineSettings& settings = sheet_.leased_line.current;
  settings.block_com_port = controls_.block_com_port ? 1 : 0;
  settings.leased_line_mode = working_mode_;
  // MarkEdited runs even when nothing changed, so a repeated click on the chosen mode still counts
  // as an edit.
  sheet_.leased_line.MarkEdited();
  RefreshLeasedLineControls();
}

void LeasedLinePage::OnRestoreLeasedLineDefaults() {
  sheet_.leased_line.RestoreFactoryDefaults();
  RefreshLeasedLineControls();
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

bool LeasedLinePage::ValidateLeasedLinePage() {
  return sheet_.PassOrReport(
      LeasedLineSettingsProblems(sheet_.leased_line.current, sheet_.identity.model));
}

void LeasedLinePage::AfterDetection() {
  ModelPage::AfterDetection();
  controls_.band = UpdateHeaderBand(sheet_.identity);
}

bool LeasedLinePage::WriteLeasedLineModemConfiguration() {
  // The plan uses the command slots as they stand; this method does not rebuild them.
  if (!WriteLeasedLine(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  // Reached only after the whole write succeeded; a failure returns before any flag is set.
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.leased_line.written = 1;
  return true;
}

}  // namespace orvant
