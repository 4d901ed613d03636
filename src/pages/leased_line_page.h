#pragma once

#include <cstdint>

#include "pages/header_band.h"
#include "pages/wizard_page.h"

namespace orvant {

// What the leased-line page's controls show: the three mode boxes (one choice), the block COM
// port box and the header band.
struct LeasedLinePageControls {
  bool standard_dialup = false;  // "Standard Dialup Mode", mode 0
  bool master = false;           // "Leased Line Master", mode 1
  bool slave = false;            // "Leased Line Slave", mode 2
  bool block_com_port = false;   // "Block Com Port Till Connected"
  HeaderBand band;
  bool operator==(const LeasedLinePageControls&) const = default;
};

// The leased-line page (model 4): master or slave end of a leased line, or an ordinary dial-up
// modem, and whether the modem blocks its COM port until a connection stands.
class LeasedLinePage : public ModelPage {
 public:
  explicit LeasedLinePage(WizardPages& sheet);

  // What the view draws.
  const LeasedLinePageControls& Controls() const { return controls_; }

  void OnActivate() override;
  bool Validate() override { return ValidateLeasedLinePage(); }

  // Shows the stored mode and block COM port setting.
  void RefreshLeasedLineControls();
  // A click on a mode box chooses that mode (0 dial-up, 1 master, 2 slave), also when it was
  // already chosen; either way the page counts as edited.
  void OnLeasedLineModeClicked(int32_t mode);
  // The person clicked the block COM port box: the controls as the view now shows them.
  void OnLeasedLineSettingChanged(const LeasedLinePageControls& shown);
  void OnRestoreLeasedLineDefaults();
  // On a leased-line modem, a mode other than the three (from a hand-edited file) is reported.
  bool ValidateLeasedLinePage();

  // The whole write of a leased-line modem with the sheet's command texts: the general modem
  // write, then the leased-line pass.
  // On success of the whole write the COM page's, the general modem page's and this page's
  // written flags are set; a failure anywhere sets none.
  bool WriteLeasedLineModemConfiguration();

 protected:
  void AfterDetection() override;

 private:
  void CommitShownSettings();

  int32_t working_mode_ = 0;  // the mode the boxes chose, until it is committed
  LeasedLinePageControls controls_;
};

}  // namespace orvant
