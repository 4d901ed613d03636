#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/modem_model.h"
#include "model/self_dial_settings.h"
#include "pages/header_band.h"
#include "pages/list_control.h"
#include "pages/wizard_page.h"
#include "protocol/configuration_rules.h"

namespace orvant {

// The limits of the self-dial fields while the page takes them. They are page-wide: each
// committed edit and each refresh starts again from the plain limits, and the refresh narrows
// the retry limits by the country's rules when the stored retry count is above 0. So a country
// limit is felt when the page is left (or an acknowledgement is picked from its list), not on the
// edit that breaks it.
struct SelfDialFieldLimits {
  // 31 on a revision 3 modem, from the first committed edit
  int32_t phone_max_length = self_dial_limits::kPhoneMaxLength;
  // the ID and acknowledgement messages, line ends included
  int32_t message_max_length = self_dial_limits::kMessageMaxLength;
  // 0 from the first committed edit on the page
  int32_t retry_count_min = self_dial_limits::kRetryCountMinBeforeAnEdit;
  // 14 in the United States of America and Canada, 2 in Australia
  int32_t retry_count_max = self_dial_limits::kCountMax;
  // tenths of a second: 1 minute; 15 minutes in Australia
  int32_t retry_delay_min = self_dial_limits::kRetryDelayMin;
  bool operator==(const SelfDialFieldLimits&) const = default;
};

// Which of the self-dial page's controls take input. "Enable Self-Dial" and "Block Com Port Till
// Connected" always do.
struct SelfDialEnabled {
  bool first_phone_number = false;     // "First Phone #:"
  bool second_phone_number = false;    // "Second Phone #:"
  bool dial_order = false;             // the dial order list
  bool transmit_id = false;            // "Transmit an ID"
  bool id_message = false;             // "ID Message:"
  bool send_id_delay = false;          // "Send ID Delay:"
  bool ack_message = false;            // "ACK Message:"
  bool resend_id_count = false;        // "Resend ID Count:"
  bool resend_id_delay = false;        // "Resend ID Delay:"
  bool retry_count = false;            // "Self-Dial Retry Count:"
  bool retry_delay = false;            // "Self-Dial Retry Delay:"
  bool continuous_connection = false;  // "Continuous Connection Option"
  bool operator==(const SelfDialEnabled&) const = default;
};

// What the self-dial page's controls show. Numbers are the texts of their edits: delays in
// seconds ("Sec"), the retry delay in minutes ("Min"), counts as integers.
struct SelfDialPageControls {
  bool self_dial_enabled = false;        // "Enable Self-Dial"
  bool block_com_port = false;           // "Block Com Port Till Connected"
  bool continuous_connection = false;    // "Continuous Connection Option"
  bool transmit_id = false;              // "Transmit an ID"
  std::string first_phone_number;        // "First Phone #:"
  std::string second_phone_number;       // "Second Phone #:"
  ListControl dial_order;                // the dial order list
  std::string id_message;                // "ID Message:", several lines joined by CR LF
  std::string send_id_delay;             // "Send ID Delay:", seconds
  std::vector<std::string> ack_entries;  // "ACK Message:" list: "", "***Any Acknowledgement***"
  std::string ack_message;               // "ACK Message:" text (typing allowed)
  std::string resend_id_count;           // "Resend ID Count:"
  std::string resend_id_delay;           // "Resend ID Delay:", seconds
  std::string retry_count;               // "Self-Dial Retry Count:"
  std::string retry_delay;               // "Self-Dial Retry Delay:", minutes
  SelfDialEnabled enabled;
  bool read_back_enabled = false;  // "Read Back Self-Dial Parameters": only for a detected modem
  SelfDialFieldLimits limits;
  HeaderBand band;
  bool operator==(const SelfDialPageControls&) const = default;
};

// The self-dial page (model 2): the settings of the self-dial microcontroller, their write
// around the general modem write, and their read-back together with the modem's revision and
// stored phone numbers.
class SelfDialPage : public ModelPage {
 public:
  explicit SelfDialPage(WizardPages& sheet);

  // What the view draws.
  const SelfDialPageControls& Controls() const { return controls_; }

  void OnFirstActivation() override;
  void OnActivate() override;
  // Leaving the page: its fields must pass their limits (the country's included).
  bool OnWizardNext() override;
  bool Validate() override;

  // Tidies the current configuration (no second number without a first, no dial order
  // without a second number, one resend without an acknowledgement), shows it, narrows the
  // retry limits by the country and decides what is enabled.
  void RefreshSelfDialControls();
  // The person changed a control: the controls as the view now shows them. A refused field is
  // reported and the page shows the stored values again. Answers whether the values were taken.
  bool OnSelfDialSettingChanged(const SelfDialPageControls& shown);
  // The person picked entry `entry` of the acknowledgement list.
  void OnAckSelected(const SelfDialPageControls& shown, int entry);
  void OnRestoreSelfDialDefaults();
  // The page's checks for the all-page validation; shows one report and answers false when
  // something is wrong. Passes at once unless the model is 2.
  bool ValidateSelfDialPage();

  // --- modem jobs ---------------------------------------------------------------------------
  // The whole write of a self-dialing modem (first pass, general modem write, final pass, the
  // modem's profile saved once more) with the sheet's command texts. Only when all of it went
  // through do the COM page, the general modem page and this page count as written.
  bool WriteSelfDialModemConfiguration();
  // "Read Back Self-Dial Parameters": first pass, modem information, second pass, into the
  // sheet's settings. Answers whether everything was read.
  bool ReadBackSelfDialParameters();

 protected:
  void AfterDetection() override;

 private:
  bool TakeSelfDialFields(const SelfDialPageControls& shown, SelfDialSettings& into);
  // The plain retry limits (0 to 255 retries, 1 to 100 minutes), without a country's rule;
  // before the first committed edit on the page at least 1 retry.
  void ResetRetryLimits();
  void ApplyCountryLimits();

  SelfDialPageControls controls_;
  SelfDialFieldLimits limits_;
  bool edited_on_page_ = false;  // a committed edit on the page has happened
};

}  // namespace orvant
