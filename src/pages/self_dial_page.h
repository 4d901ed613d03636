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

namespace orvant {

// The limits of the self-dial fields while the page takes them. They are page-wide: each
// committed edit and each refresh starts again from the plain limits, and the refresh narrows
// the retry limits by the country's rules when the stored retry count is above 0. So a country
// limit is felt when the page is left (or an acknowledgement is picked from its list), not on the
// edit that breaks it.
struct SelfDialFieldLimits {
  int32_t phone_max_length = 32;    // 31 on a revision 3 modem, from the first committed edit
  int32_t message_max_length = 32;  // the ID and acknowledgement messages, line ends included
  int32_t retry_count_min = 0;
  int32_t retry_count_max = 255;  // 14 in the United States of America and Canada, 2 in Australia
  int32_t retry_delay_min = 600;  // tenths of a second: 1 minute; 15 minutes in Australia
  bool operator==(const SelfDialFieldLimits&) const = default;
};

// Which of the self-dial page's controls take input. "Enable Self-Dial" (1130) and "Block Com
// Port Till Connected" (1131) always do.
struct SelfDialEnabled {
  bool first_phone_number = false;     // 1016
  bool second_phone_number = false;    // 1107
  bool dial_order = false;             // 1034
  bool transmit_id = false;            // 1133
  bool id_message = false;             // 1019
  bool send_id_delay = false;          // 1020
  bool ack_message = false;            // 1022
  bool resend_id_count = false;        // 1024
  bool resend_id_delay = false;        // 1032
  bool retry_count = false;            // 1028
  bool retry_delay = false;            // 1030
  bool continuous_connection = false;  // 1132
  bool operator==(const SelfDialEnabled&) const = default;
};

// What the self-dial page's controls show. Numbers are the texts of their edits: delays in
// seconds ("Sec"), the retry delay in minutes ("Min"), counts as integers.
struct SelfDialPageControls {
  bool self_dial_enabled = false;        // 1130 "Enable Self-Dial"
  bool block_com_port = false;           // 1131 "Block Com Port Till Connected"
  bool continuous_connection = false;    // 1132 "Continuous Connection Option"
  bool transmit_id = false;              // 1133 "Transmit an ID"
  std::string first_phone_number;        // 1016
  std::string second_phone_number;       // 1107
  ListControl dial_order;                // 1034
  std::string id_message;                // 1019, several lines joined by CR LF
  std::string send_id_delay;             // 1020, seconds
  std::vector<std::string> ack_entries;  // 1022's list: "" and "***Any Acknowledgement***"
  std::string ack_message;               // 1022's text (typing allowed)
  std::string resend_id_count;           // 1024
  std::string resend_id_delay;           // 1032, seconds
  std::string retry_count;               // 1028
  std::string retry_delay;               // 1030, minutes
  SelfDialEnabled enabled;
  bool read_back_enabled = false;  // 1112: only for a detected modem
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
  // The plain retry limits (0 to 255 retries, 1 to 100 minutes), without a country's rule.
  void ResetRetryLimits();
  void ApplyCountryLimits();

  SelfDialPageControls controls_;
  SelfDialFieldLimits limits_;
};

}  // namespace orvant
