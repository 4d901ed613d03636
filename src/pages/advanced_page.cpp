#include "pages/advanced_page.h"

#include <string>
#include <string_view>

#include "app/ui.h"
#include "link/modem_job.h"
#include "model/advanced_settings.h"
#include "model/modem_model.h"
#include "pages/general_modem_page.h"
#include "pages/validation_report.h"
#include "pages/wizard_pages.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

namespace {

// An AT command with one value: prefix, value, line end ("AT#S=" "NEWPASS" "\r\n").
std::string AtWithValue(std::string_view prefix, const std::string& value) {
  std::string command(prefix);
  command += value;
  command += cmd::kLineEnd;
  return command;
}

}  // namespace

AdvancedPage::AdvancedPage(WizardPages& sheet)
    : ModelPage(sheet, PageId::Advanced, Advanced56K, PageId::SelfDial) {}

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
  controls_.validate_password_enabled = !controls_.validation_password.empty() && detected;
  controls_.new_password_enabled = editable;
  controls_.write_password_enabled = validated && !controls_.new_password.empty() && detected;
  controls_.callback_security_enabled = editable;
  controls_.callback_fields_enabled = editable && controls_.callback_security;
  controls_.write_callback_enabled = validated && controls_.callback_security && detected;
  controls_.band = UpdateHeaderBand(sheet_.identity);
}

void AdvancedPage::OnAdvancedSettingChanged(const AdvancedPageControls& shown) {
  controls_ = shown;
  CommitShownSettings();
}

void AdvancedPage::CommitShownSettings() {
  AdvancedSettings& settings = sheet_.advanced.current;
  settings.validation_password = SingleLineText(controls_.validation_password);
  settings.new_password = SingleLineText(controls_.new_password);
  settings.callback_security = controls_.callback_security ? 1 : 0;
  settings.location_password = SingleLineText(controls_.location_password);
  settings.callback_phone_number = SingleLineText(controls_.callback_phone_number);
  settings.block_com_port = controls_.block_com_port ? 1 : 0;
  sheet_.advanced.MarkEdited();
  RefreshAdvancedControls();
}

void AdvancedPage::ValidatePassword() {
  password_validated_ = false;
  const SerialPortConfig config = AtJobPortConfig(sheet_.com.current, true);
  ModemJob job = sheet_.OpenModemJob(config, msg::kJobPasswordValidation, 3);
  if (!job.IsOpen()) {
    // Nothing was asked of the modem, but the password no longer counts as accepted: the
    // buttons that need it are disabled again.
    RefreshAdvancedControls();
    return;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.Send(AtWithValue(cmd::kPasswordValidatePrefix, controls_.validation_password), OkReply,
           AtCommandSettleMs(config.baud_rate), msg::kItemPasswordValidation);
  job.port().PurgeReceive();
  job.Close();
  password_validated_ = job.Succeeded();
  CommitShownSettings();
}

void AdvancedPage::WritePassword() {
  const SerialPortConfig config = AtJobPortConfig(sheet_.com.current, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job = sheet_.OpenModemJob(config, msg::kJobChangePassword, 4);
  if (!job.IsOpen()) {
    return;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.Send(AtWithValue(cmd::kPasswordSetPrefix, controls_.new_password), OkReply, settle,
           msg::kItemPassword);
  job.Send(sheet_.command_slots.save_profile, AnyReply, settle, msg::kItemModemSaveProfile);
  job.port().PurgeReceive();
  job.Close();
  if (job.Succeeded()) {
    sheet_.ui().ShowMessage(std::string(msg::kAdvancedPasswordChanged));
    controls_.validation_password = controls_.new_password;
  }
  CommitShownSettings();
}

void AdvancedPage::WriteCallbackSettings() {
  const bool callback_on = sheet_.advanced.current.callback_security != 0;
  const SerialPortConfig config = AtJobPortConfig(sheet_.com.current, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job = sheet_.OpenModemJob(config, msg::kJobSetCallbackInformation, callback_on ? 4 : 6);
  if (!job.IsOpen()) {
    return;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  SendCallbackSettings(job, settle);
  job.Send(sheet_.command_slots.save_profile, AnyReply, settle, msg::kItemModemSaveProfile);
  job.Close();
  if (job.Succeeded()) {
    sheet_.ui().ShowMessage(std::string(msg::kAdvancedCallbackUpdated));
  }
  CommitShownSettings();
}

void AdvancedPage::SendCallbackSettings(ModemJob& job, int settle) {
  const AdvancedSettings& settings = sheet_.advanced.current;
  const bool callback_on = settings.callback_security != 0;
  job.Send(callback_on ? cmd::kCallbackSecurityOn : cmd::kCallbackSecurityOff, OkReply, settle,
           msg::kItemCallbackSecurityEnable);
  job.port().PurgeReceive();
  if (!callback_on) {
    return;
  }
  job.Send(AtWithValue(cmd::kLocationPasswordPrefix, settings.location_password), OkReply, settle,
           msg::kItemLocationPassword);
  job.port().PurgeReceive();
  job.Send(AtWithValue(cmd::kCallbackNumberPrefix, settings.callback_phone_number), OkReply, settle,
           msg::kItemCallbackPhoneNumber);
  job.port().PurgeReceive();
}

bool AdvancedPage::ValidateAdvancedPage() {
  if (sheet_.identity.model != Advanced56K) {
    return true;
  }
  const AdvancedSettings& settings = sheet_.advanced.current;
  ValidationReport report;
  if (settings.validation_password.empty()) {
    report.Add(msg::kAdvancedNoValidationPassword);
  }
  if (settings.callback_security != 0 && settings.location_password.empty()) {
    report.Add(msg::kAdvancedNoLocationPassword);
  }
  if (settings.callback_security != 0 && settings.callback_phone_number.empty()) {
    report.Add(msg::kAdvancedNoCallbackPhone);
  }
  report.AddIfControlCharacters(msg::kFieldValidationPassword, settings.validation_password);
  report.AddIfControlCharacters(msg::kFieldNewPassword, settings.new_password);
  report.AddIfControlCharacters(msg::kFieldLocationPassword, settings.location_password);
  report.AddIfControlCharacters(msg::kFieldCallbackPhoneNumber, settings.callback_phone_number);
  return report.ShowIfFailed(sheet_.ui());
}

bool AdvancedPage::WriteCallbackSecurityPass() {
  const AdvancedSettings& settings = sheet_.advanced.current;
  const bool callback_on = settings.callback_security != 0;
  const SerialPortConfig config = AtJobPortConfig(sheet_.com.current, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job = sheet_.OpenModemJob(config, msg::kJobWritingCallbackSecurity, callback_on ? 5 : 7);
  if (!job.IsOpen()) {
    return false;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.Send(AtWithValue(cmd::kPasswordValidatePrefix, settings.validation_password), OkReply, settle,
           msg::kItemPasswordValidation);
  job.port().PurgeReceive();
  SendCallbackSettings(job, settle);
  job.port().PurgeReceive();
  return FinishWithBlockComPortAndSave(job, settings.block_com_port != 0, settle,
                                       sheet_.command_slots.save_profile);
}

bool AdvancedPage::WriteAdvancedModemConfiguration() {
  if (!sheet_.general_modem_page.WriteModemConfiguration(false)) {
    return false;
  }
  if (!WriteCallbackSecurityPass()) {
    return false;
  }
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.advanced.written = 1;
  return true;
}

void AdvancedPage::AfterDetection() {
  ModelPage::AfterDetection();
  RefreshAdvancedControls();
}

}  // namespace orvant
