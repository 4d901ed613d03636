#pragma once

#include <string>

#include "model/com_settings.h"
#include "pages/header_band.h"
#include "pages/list_control.h"
#include "pages/wizard_page.h"
#include "protocol/modem_detection.h"

namespace orvant {

// What the COM page's controls show: the "Device:" list, the five setting lists ("Baud Rate:"
// to "Flow Control:") and the header band.
struct ComPageControls {
  int device = 0;  // selected position of "COM1" ... "COM9"; -1 for none
  ListControl baud_rate;
  ListControl parity;
  ListControl data_bits;
  ListControl stop_bits;
  ListControl flow_control;
  HeaderBand band;
  bool operator==(const ComPageControls&) const = default;
};

// The COM parameters page: the PC-side serial settings that every modem job uses. Its Next
// starts the automatic detection when the open page left the model to it.
class ComPage : public WizardPage {
 public:
  explicit ComPage(WizardPages& sheet) : WizardPage(sheet) {}

  // What the view draws.
  const ComPageControls& Controls() const { return controls_; }

  void OnFirstActivation() override;
  void OnActivate() override;
  bool OnWizardNext() override;
  bool Validate() override { return ValidateComPage(); }

  // Refills the setting lists for the current model and selects the shown values.
  void FillComLists();
  // Copies the current configuration into the display copy; with refresh, also into the
  // controls, with the header band.
  void DisplayComSettings(bool refresh);
  // Takes the shown settings into the current configuration; an edit clears the page's flags.
  void CommitComSettings();
  // The person changed a list: the controls as the view now shows them.
  void OnSelectionChanged(const ComPageControls& shown);
  void OnRestoreDefaults();
  // Checks the baud rate and the character format against what the model can carry; shows one
  // report and answers false when something is wrong.
  bool ValidateComPage();
  // Finds out which modem is attached to this page's device and fills the sheet's
  // ModemIdentity (see modem_detection.h). Answers whether a modem was detected.
  bool DetectModem();
  // DetectModem, answering also whether an exchange of it failed part-way.
  DetectionOutcome RunModemDetection();

 protected:
  void AfterDetection() override;

 private:
  ComSettings display_;
  ComPageControls controls_;
};

}  // namespace orvant
