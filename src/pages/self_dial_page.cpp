#include "pages/self_dial_page.h"

#include <algorithm>
#include <cctype>

#include "app/ui.h"
#include "history/job_record.h"
#include "model/text_format.h"
#include "model/text_tools.h"
#include "pages/form_field.h"
#include "pages/modem_write.h"
#include "pages/wizard_job_record.h"
#include "pages/wizard_pages.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "protocol/read_backs.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

using namespace self_dial_limits;

// Phone numbers are upper-cased by the user's locale, as they always were: under a single-byte
// locale this also upper-cases its letters above 0x7F, and the modem gets them so.
std::string UpperCaseInUserLocale(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// A delay edit's value in tenths of a second: the stored value while the edit still shows the
// text the page wrote for it (minutes are not always exact in decimal, and re-reading a
// rounded text would move the stored value), else the number typed.
int32_t TakenDelay(const std::string& shown, const std::string& displayed, int32_t stored,
                   int64_t tenths_per_unit) {
  if (shown == displayed) {
    return stored;
  }
  return static_cast<int32_t>(ParseFieldDecimal(shown, tenths_per_unit).value_or(stored));
}

}  // namespace

SelfDialPage::SelfDialPage(WizardPages& sheet) : ModelPage(sheet, SelfDialing, PageId::Rs485) {
  controls_.dial_order =
      ListFromIds({ids::kDialFirstNumberOnly, ids::kDialAlternate, ids::kDialSecondAfterRetries});
  controls_.ack_entries.assign(msg::kSelfDialAckChoices.begin(), msg::kSelfDialAckChoices.end());
}

void SelfDialPage::OnFirstActivation() {
  RefreshSelfDialControls();
}

void SelfDialPage::OnActivate() {
  WizardPage::OnActivate();
  RefreshSelfDialControls();
}

void SelfDialPage::AfterDetection() {
  ModelPage::AfterDetection();
  RefreshSelfDialControls();
}

bool SelfDialPage::OnWizardNext() {
  SelfDialSettings scratch = sheet_.self_dial.current;
  return TakeSelfDialFields(controls_, scratch);
}

bool SelfDialPage::Validate() {
  // The sheet validates the pages shown so far whenever the person leaves a page; the fields
  // of this page are checked only when it is this page that is being left.
  if (sheet_.ActivePage() == PageId::SelfDial && !OnWizardNext()) {
    return false;
  }
  return ValidateSelfDialPage();
}

void SelfDialPage::ResetRetryLimits() {
  // Until the person has changed something on the page, "no retries" is not taken: a count of
  // 0 from a file or a read-back has to be confirmed by an edit.
  limits_.retry_count_min = edited_on_page_ ? kRetryCountMin : kRetryCountMinBeforeAnEdit;
  limits_.retry_count_max = kCountMax;
  limits_.retry_delay_min = kRetryDelayMin;
}

void SelfDialPage::ApplyCountryLimits() {
  const std::string& country = sheet_.open_page.CountryText();
  if (country == msg::kCountryUnitedStates || country == msg::kCountryCanada) {
    limits_.retry_count_max = kRetryCountMaxNorthAmerica;
    limits_.retry_delay_min = kRetryDelayMin;
  } else if (country == msg::kCountryAustralia) {
    limits_.retry_count_max = kRetryCountMaxAustralia;
    limits_.retry_delay_min = kRetryDelayMinAustralia;
  }
}

void SelfDialPage::RefreshSelfDialControls() {
  SelfDialSettings& current = sheet_.self_dial.current;
  TidySelfDialSettings(current);
  // The country chosen now decides, not one chosen before it.
  ResetRetryLimits();
  if (current.retry_count > 0) {
    ApplyCountryLimits();
  }

  SelfDialPageControls& shown = controls_;
  shown.first_phone_number = current.first_phone_number;
  shown.second_phone_number = current.second_phone_number;
  shown.dial_order.SelectByText(current.dial_order);
  shown.id_message = current.id_message;
  shown.ack_message = current.ack_message;
  shown.resend_id_count = std::to_string(current.resend_id_count);
  shown.retry_count = std::to_string(current.retry_count);
  shown.send_id_delay = FormatFieldDecimal(current.send_id_delay, kTenthsPerSecond);
  shown.resend_id_delay = FormatFieldDecimal(current.resend_id_delay, kTenthsPerSecond);
  shown.retry_delay = FormatFieldDecimal(current.retry_delay, kTenthsPerMinute);
  shown.band = UpdateHeaderBand(sheet_.identity);
  shown.read_back_enabled = sheet_.identity.detected != 0;
  shown.self_dial_enabled = current.self_dial_enabled != 0;
  shown.block_com_port = current.block_com_port != 0;
  shown.continuous_connection = current.continuous_connection != 0;
  shown.transmit_id = current.transmit_id != 0;

  const bool enabled = shown.self_dial_enabled;
  const bool sends_id = enabled && shown.transmit_id;
  const bool waits_for_ack = sends_id && !current.ack_message.empty();
  SelfDialEnabled& on = shown.enabled;
  on.dial_order = enabled && !current.second_phone_number.empty();
  on.first_phone_number = enabled;
  on.second_phone_number = enabled && !current.first_phone_number.empty();
  on.id_message = sends_id;
  on.send_id_delay = sends_id;
  on.ack_message = sends_id;
  on.resend_id_count = waits_for_ack;
  on.resend_id_delay = waits_for_ack;
  on.retry_count = enabled;
  on.retry_delay = enabled && current.retry_count > 0;
  on.continuous_connection = enabled;
  on.transmit_id = enabled;
  shown.limits = limits_;
}

bool SelfDialPage::TakeSelfDialFields(const SelfDialPageControls& shown, SelfDialSettings& into) {
  const auto refused = [this](const std::optional<std::string>& problem) {
    if (problem) {
      sheet_.ui().ShowMessage(*problem);
    }
    return problem.has_value();
  };
  // In the form's order; the first refused field is the one reported.
  if (refused(CheckFieldLength(shown.first_phone_number, limits_.phone_max_length)) ||
      refused(CheckFieldLength(shown.second_phone_number, limits_.phone_max_length)) ||
      refused(CheckFieldLength(shown.id_message, limits_.message_max_length)) ||
      refused(CheckFieldDecimal(shown.send_id_delay, kDelayMin, kDelayMax, kTenthsPerSecond)) ||
      refused(CheckFieldLength(shown.ack_message, limits_.message_max_length)) ||
      refused(CheckFieldInteger(shown.resend_id_count, kCountMin, kCountMax)) ||
      refused(CheckFieldDecimal(shown.resend_id_delay, kDelayMin, kDelayMax, kTenthsPerSecond)) ||
      refused(
          CheckFieldInteger(shown.retry_count, limits_.retry_count_min, limits_.retry_count_max)) ||
      refused(CheckFieldDecimal(shown.retry_delay, limits_.retry_delay_min, kRetryDelayMax,
                                kTenthsPerMinute))) {
    return false;
  }
  const SelfDialSettings& stored = sheet_.self_dial.current;
  into.first_phone_number = UpperCaseInUserLocale(shown.first_phone_number);
  into.second_phone_number = UpperCaseInUserLocale(shown.second_phone_number);
  into.dial_order = shown.dial_order.SelectedText();
  into.id_message = shown.id_message;
  into.send_id_delay = TakenDelay(shown.send_id_delay, controls_.send_id_delay,
                                  stored.send_id_delay, kTenthsPerSecond);
  into.ack_message = shown.ack_message;
  into.resend_id_count = ParseFieldInteger(shown.resend_id_count).value_or(kCountMin);
  into.resend_id_delay = TakenDelay(shown.resend_id_delay, controls_.resend_id_delay,
                                    stored.resend_id_delay, kTenthsPerSecond);
  into.retry_count = ParseFieldInteger(shown.retry_count).value_or(kRetryCountMin);
  into.retry_delay =
      TakenDelay(shown.retry_delay, controls_.retry_delay, stored.retry_delay, kTenthsPerMinute);
  return true;
}

bool SelfDialPage::OnSelfDialSettingChanged(const SelfDialPageControls& shown) {
  edited_on_page_ = true;
  ResetRetryLimits();
  SelfDialSettings taken = sheet_.self_dial.current;
  const bool accepted = TakeSelfDialFields(shown, taken);
  if (accepted) {
    taken.self_dial_enabled = shown.self_dial_enabled ? 1 : 0;
    taken.transmit_id = shown.transmit_id ? 1 : 0;
    taken.retry_enabled = taken.retry_count > 0 ? 1 : 0;
    taken.continuous_connection = shown.continuous_connection ? 1 : 0;
    taken.block_com_port = shown.block_com_port ? 1 : 0;
    sheet_.self_dial.current = taken;
    sheet_.self_dial.MarkEdited();
  }
  // A refused edit leaves the stored values as they were, and the page shows them again.
  RefreshSelfDialControls();
  limits_.phone_max_length = IsRevision3(sheet_.identity) ? kPhoneMaxLengthRev3 : kPhoneMaxLength;
  controls_.limits = limits_;
  return accepted;
}

void SelfDialPage::OnAckSelected(const SelfDialPageControls& shown, int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= controls_.ack_entries.size()) {
    return;
  }
  // The pick is taken with the limits in force, so a country limit the stored retry settings
  // break is reported now; the pick itself still goes in.
  SelfDialSettings scratch = sheet_.self_dial.current;
  SelfDialPageControls picked = shown;
  if (!TakeSelfDialFields(shown, scratch)) {
    RefreshSelfDialControls();
    picked = controls_;
  }
  picked.ack_message = controls_.ack_entries[static_cast<std::size_t>(entry)];
  OnSelfDialSettingChanged(picked);
}

void SelfDialPage::OnRestoreSelfDialDefaults() {
  sheet_.self_dial.RestoreFactoryDefaults();
  RefreshSelfDialControls();
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

bool SelfDialPage::ValidateSelfDialPage() {
  const std::string problems = SelfDialSettingsProblems(sheet_.self_dial.current, sheet_.identity,
                                                        sheet_.open_page.CountryText());
  if (problems.empty()) {
    return true;
  }
  sheet_.ui().ShowMessage(problems);
  return false;
}

bool SelfDialPage::WriteSelfDialModemConfiguration() {
  if (!WriteSelfDial(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.self_dial.written = 1;
  return true;
}

bool SelfDialPage::ReadBackSelfDialParameters() {
  SelfDialReadBack read{sheet_.com.current, sheet_.self_dial.current, sheet_.identity,
                        std::nullopt};
  const bool complete = ReadBackSelfDial(sheet_.Services(), read);
  RecordWizardJob(sheet_, job_words::kReadBack, complete);
  // What the steps that went through read stays, as the modem now holds it.
  sheet_.com.current = read.com;
  sheet_.self_dial.current = read.self_dial;
  sheet_.identity = read.identity;
  if (!complete) {
    return false;
  }
  sheet_.ui().ShowMessage(std::string(msg::kSelfDialReadBackDone));
  sheet_.identity.detected = 1;
  RefreshSelfDialControls();
  return true;
}

}  // namespace orvant
