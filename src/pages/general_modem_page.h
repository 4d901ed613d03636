#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/com_settings.h"
#include "pages/header_band.h"
#include "pages/list_control.h"
#include "pages/wizard_page.h"

namespace orvant {

// What the general modem page's controls show: the check boxes, the drop-down lists with what
// is enabled, the speed-mode button pair, the two edits and the header band.
struct GeneralModemPageControls {
  std::string phone_number_1;  // "Phone Number 1:", the self-dial page's first number
  bool auto_answer = false;    // "Enable Auto-Answer on"
  ListControl rings;           // "Rings": "1" ... "255"
  bool rings_enabled = true;
  bool ignore_dtr = false;  // "Ignore DTR (assume ON)"
  bool ignore_dtr_enabled = true;
  bool ignore_carrier_detect = false;  // "Ignore Carrier Detect (force ON)"
  bool ignore_carrier_detect_enabled = true;
  bool disable_error_correction = false;  // "Disable Error Correction"
  bool disable_command_echo = false;      // "Disable Command Echo"
  bool disable_command_echo_enabled = true;
  bool disable_data_compression = false;  // "Disable Data Compression"
  bool disable_data_compression_enabled = true;
  ListControl flow_control;  // "Flow Control:"
  bool flow_control_enabled = true;
  bool save_power = false;         // "Save Power After"
  ListControl save_power_seconds;  // "Seconds": "5" ... "255" in steps of 5
  bool save_power_seconds_enabled = true;
  // The speed-mode pair: exactly one of the two buttons shows checked.
  bool auto_speed_checked = true;    // "Auto detect Speed to:"
  bool fixed_speed_checked = false;  // "Fixed Speed:"
  ListControl auto_detect_maximum;   // beside "Auto detect Speed to:"
  bool auto_detect_maximum_enabled = true;
  ListControl fixed_speed;  // beside "Fixed Speed:"
  bool fixed_speed_enabled = true;
  std::string user_command;  // "User-Defined \"AT\" String:"
  HeaderBand band;
  bool operator==(const GeneralModemPageControls&) const = default;
};

// The two buttons of the speed-mode pair.
enum class SpeedButton { AutoDetect, Fixed };

// The general modem page: the AT settings every model has, and the AT write sequence that is
// the whole write of a general-purpose modem and a part of every other model's write.
class GeneralModemPage : public WizardPage {
 public:
  explicit GeneralModemPage(WizardPages& sheet) : WizardPage(sheet) {}

  // What the view draws.
  const GeneralModemPageControls& Controls() const { return controls_; }

  void OnFirstActivation() override;
  void OnActivate() override;
  bool Validate() override { return ValidateModemPage(); }

  // Rebuilds the flow-control and speed lists for the current model and revision.
  void FillModemLists();
  // Shows the current configuration and decides what is enabled. On an RS485/RS422 modem
  // whose port is in use, and when a stored speed or flow control is not offered, this also
  // corrects the current configuration to what the page shows.
  void RefreshModemControls();
  // The person changed a control: the controls as the view now shows them.
  void OnModemSettingChanged(const GeneralModemPageControls& shown);
  // A click on one of the two speed-mode buttons: that mode becomes the chosen one.
  void OnSpeedModeClicked(SpeedButton clicked);
  void OnRestoreModemDefaults();
  // Checks phone number 1, the speeds a general-purpose modem can carry and the rings; shows
  // one report and answers false when something is wrong. Speeds the modem cannot carry are
  // reset to 9600 at once.
  bool ValidateModemPage();

  // The whole write of a general-purpose modem with the sheet's command texts: the AT write.
  // On success the COM page's and
  // this page's written flags are set.
  bool WriteGeneralPurposeModemConfiguration();

 protected:
  // After a detection from the header band: the lists follow the model, the stored choices
  // are selected again and the page commits what it shows.
  void AfterDetection() override;

 private:
  void ShowStoredValues();
  void DecideEnabled();
  void LockEchoForRs485Port();
  void CommitShownSettings();

  GeneralModemPageControls controls_;
};

}  // namespace orvant
