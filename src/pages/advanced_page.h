#pragma once

#include <string>

#include "pages/header_band.h"
#include "pages/wizard_page.h"

namespace orvant {

// What the advanced features page's controls show: the three password boxes (their input
// hidden), the callback phone number, the two check boxes, which of them and of the three
// modem buttons are enabled, and the header band.
struct AdvancedPageControls {
  std::string validation_password;         // "Current Password:", always enabled
  bool validate_password_enabled = false;  // "Validate Password"
  std::string new_password;                // "New Password:"
  bool new_password_enabled = true;
  bool write_password_enabled = false;  // "Write Password"
  bool callback_security = false;       // "Enable Remote Callback Security"
  bool callback_security_enabled = true;
  std::string location_password;         // "Location Password:"
  std::string callback_phone_number;     // "Callback Phone #:"
  bool callback_fields_enabled = false;  // "Location Password:" and "Callback Phone #:"
  bool write_callback_enabled = false;   // "Write Callback Security Settings"
  bool block_com_port = false;           // "Block Com Port Till Connected", always enabled
  HeaderBand band;
  bool operator==(const AdvancedPageControls&) const = default;
};

// The advanced features page (model 5): the modem's setup password, checked and changed on
// request, and remote callback security with its location password and callback number.
class AdvancedPage : public ModelPage {
 public:
  explicit AdvancedPage(WizardPages& sheet);

  // What the view draws.
  const AdvancedPageControls& Controls() const { return controls_; }
  // Whether the modem accepted the current password since the wizard started (never saved).
  bool PasswordValidated() const { return password_validated_; }

  void OnActivate() override;
  bool Validate() override { return ValidateAdvancedPage(); }

  // Shows the stored settings. With a detected modem the new password and the callback
  // settings can be edited only once the current password was accepted; the modem buttons
  // need a detected modem.
  void RefreshAdvancedControls();
  // The person typed in a box or clicked a check box: the controls as the view now shows them.
  void OnAdvancedSettingChanged(const AdvancedPageControls& shown);

  // Sends the current password to the modem; the page remembers whether it was accepted.
  void ValidatePassword();
  // Gives the modem the new password; on success it becomes the current password.
  void WritePassword();
  // Writes callback security on or off, with the location password and callback number.
  void WriteCallbackSettings();

  // On an advanced 56K modem: a current password, and with callback security on a location
  // password and a callback number, must be given.
  bool ValidateAdvancedPage();

  // The whole write of an advanced 56K modem with the sheet's command texts: the general modem
  // write, then the callback security pass.
  // On success of the whole write the COM page's, the general modem page's and this page's
  // written flags are set; a failure anywhere sets none.
  bool WriteAdvancedModemConfiguration();

 protected:
  void AfterDetection() override;

 private:
  void CommitShownSettings();

  AdvancedPageControls controls_;
  bool password_validated_ = false;
};

}  // namespace orvant
