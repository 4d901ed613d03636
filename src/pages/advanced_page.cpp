/*
 * Drives the advanced 56K page. The view reports each edit through OnAdvancedSettingChanged, which
 * stores the shown texts and switches in the sheet's advanced settings, clears that page's written
 * and saved flags, and recomputes which controls are enabled. password_validated_ is the state the
 * methods share: ValidatePassword sets it from the modem's answer, and RefreshAdvancedControls
 * reads it to unlock the new password and callback fields once a modem is detected. Each modem
 * button runs one exchange and commits the shown controls afterwards, except when nothing was
 * asked of the modem.
 */
#include "pages/advanced_page.h"

#include <optional>
#include <string>

#include "app/ui.h"
#include "history/job_record.h"
#include "model/advanced_settings.h"
#include "model/modem_model.h"
#include "model/text_tools.h"
#include "pages/modem_write.h"
#include "pages/wizard_job_record.h"
#include "pages/wizard_pages.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "res/messages.h"

namespace orvant {

AdvancedPage::AdvancedPage(WizardPages& sheet) : ModelPage(sheet, Advanced56K, PageId::SelfDial) {}

void AdvancedPage::OnActivate() {
  ModelPage::OnActivate();
  RefreshAdvancedControls();
}

void AdvancedPage::RefreshAdvancedControls() {
  const AdvancedSettings& settings = sheet_.advanced.current;
  const bool detected = sheet_.identity.detected != 0;
  const bool validated = password_validated_;
  // Without a modem everything can be edited for the file; with one, only after the modem
  // accepted the current password.
  const bool editable = !detected || validated;
  controls_.validation_password = settings.validation_password;
  controls_.new_password = settings.new_password;
  controls_.location_password = settings.location_password;
  controls_.callback_phone_number = settings.callback_phone_number;
  controls_.block_com_port = settings.block_com_port != 0;
  controls_.callback_security = settings.callback_security != 0;
  // Validating needs a typed password and a detected modem; "Write Password" also needs prior
  // acceptance and a non-empty new password.
  controls_.validate_password_enabled = !controls_.validation_password.empty() && detected;
  controls_.new_password_enabled = editable;
  controls_.write_password_enabled = validated && !controls_.new_password.empty() && detected;
  controls_.callback_security_enabled = editable;
  // The location password and callback number follow the check box, so they stay disabled while it
  // is unchecked, even when editable.
  controls_.callback_fields_enabled = editable && controls_.callback_security;
  controls_.write_callback_enabled = validated && controls_.callback_security && detected;
  controls_.band = UpdateHeaderBand(sheet_.identity);
}

void AdvancedPage::OnAdvancedSettingChanged(const AdvancedPageControls& shown) {
  // The view's copy is taken whole, but the enabled flags it carries are recomputed by the refresh
  // inside CommitShownSettings.
  controls_ = shown;
  CommitShownSettings();
}

void AdvancedPage::CommitShownSettings() {
  AdvancedSettings& settings = sheet_.advanced.current;
  settings.validation_password = WithoutLineBreaks(controls_.validation_password);
  settings.new_password = WithoutLineBreaks(controls_.new_password);
  settings.callback_security = controls_.callback_security ? 1 : 0;
  settings.location_password = WithoutLineBreaks(controls_.location_password);
  settings.callback_phone_number = WithoutLineBreaks(controls_.callback_phone_number);
  settings.block_com_port = controls_.block_com_port ? 1 : 0;
  // Every commit clears both flags, including the commit that follows a successful button press.
  sheet_.advanced.MarkEdited();
  RefreshAdvancedControls();
}

void AdvancedPage::ValidatePassword() {
  // Cleared before asking, so a failed or refused check leaves the fields locked while a modem is
  // detected.
  password_validated_ = false;
  const std::optional<bool> accepted =
      CheckConfigPassword(sheet_.Services(), sheet_.com.current, controls_.validation_password);
  if (!accepted) {
    // Nothing was asked of the modem, but the password no longer counts as accepted: the
    // buttons that need it are disabled again.
    RefreshAdvancedControls();
    return;
  }
  // A refusal (false) still commits: the texts are stored and the refresh locks the edit fields.
  password_validated_ = *accepted;
  CommitShownSettings();
}

void AdvancedPage::WritePassword() {
  const std::optional<bool> changed =
      ChangeConfigPassword(sheet_.Services(), sheet_.com.current, controls_.new_password,
                           sheet_.command_slots.save_profile);
  // A port that could not be opened is a failed change too; the password itself is not kept.
  RecordWizardJob(sheet_, job_words::kPasswordChange, changed.value_or(false));
  if (!changed) {
    return;
  }
  if (*changed) {
    sheet_.ui().ShowMessage(std::string(msg::kAdvancedPasswordChanged));
    // The new password becomes the shown current password; the commit below stores it as
    // validation_password, while new_password keeps its text.
    controls_.validation_password = controls_.new_password;
  }
  // Commits also when the modem refused the change, so the shown texts are stored either way.
  CommitShownSettings();
}

void AdvancedPage::WriteCallbackSettings() {
  const std::optional<bool> written =
      WriteCallbackInformation(sheet_.Services(), sheet_.com.current, sheet_.advanced.current,
                               sheet_.command_slots.save_profile);
  if (!written) {
    return;
  }
  if (*written) {
    sheet_.ui().ShowMessage(std::string(msg::kAdvancedCallbackUpdated));
  }
  // Reached on true and false alike; only a nullopt skips the commit.
  CommitShownSettings();
}

bool AdvancedPage::ValidateAdvancedPage() {
  return sheet_.PassOrReport(
      AdvancedSettingsProblems(sheet_.advanced.current, sheet_.identity.model));
}

bool AdvancedPage::WriteAdvancedModemConfiguration() {
  // Returning on failure leaves every written flag as it was.
  if (!WriteAdvanced56K(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.advanced.written = 1;
  return true;
}

void AdvancedPage::AfterDetection() {
  // Refreshes after the base handling, so the enabling reflects sheet_.identity as it stands after
  // detection.
  ModelPage::AfterDetection();
  RefreshAdvancedControls();
}

}  // namespace orvant
