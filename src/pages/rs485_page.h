#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/rs485_settings.h"
#include "pages/header_band.h"
#include "pages/list_control.h"
#include "pages/wizard_page.h"

namespace orvant {

// The recommended positions of the port's eight DIP switches (switch 1 first): closed (on) or
// open (off); or "Don't Care" while the port is disabled.
struct DipSwitchPicture {
  bool dont_care = false;
  std::array<bool, 8> closed{};  // meaningful only without dont_care
  bool operator==(const DipSwitchPicture&) const = default;
};

// The switch table: the picture for a mode and the termination and biasing boxes as they are
// shown (a box the mode hides is shown unchecked). Switches 1 and 2 select two-wire operation,
// 5 and 6 bias the line, 7 and 8 terminate it (7 alone on a two-wire line), 3 and 4 bias a
// four-wire RS485 line.
DipSwitchPicture Rs485DipSwitches(const std::string& mode, bool termination_shown,
                                  bool biasing_shown);

// What the RS485/RS422 page's controls show.
struct Rs485Controls {
  ListControl mode;             // "Communication Mode:", the four modes
  bool block_com_port = false;  // "Block Com Port Till Connected" (always enabled)
  bool termination = false;     // "End Station on Network ..."
  bool termination_enabled = false;
  bool biasing = false;  // "Master Station on Network ..."
  bool biasing_enabled = false;
  std::string port_line;           // 1116 "Baud Rate = 9600, Data Bits = 8, Stop Bits = 1"
  DipSwitchPicture dip_switches;   // "Recommended DIP switch settings:"
  bool read_back_enabled = false;  // "Read Back RS485/RS422 Parameters": only for a detected modem
  HeaderBand band;
  bool operator==(const Rs485Controls&) const = default;
};

// The RS485/RS422 page (model 3): the mode of the modem's field-side port, termination,
// biasing and the COM port block, their write around the general modem write, and their
// read-back.
class Rs485Page : public ModelPage {
 public:
  explicit Rs485Page(WizardPages& sheet);

  // What the view draws.
  const Rs485Controls& Controls() const { return controls_; }

  void OnFirstActivation() override;
  void OnActivate() override;
  // The page finds no errors of its own.
  bool Validate() override { return true; }

  // Shows the current configuration: a box that the mode hides is shown unchecked and
  // disabled (its stored value stays until the next change), the port line from the COM
  // settings and the DIP-switch picture for what the boxes show.
  void RefreshRs485Controls();
  // The person changed the mode or a box: the controls as the view now shows them.
  void OnRs485SettingChanged(const Rs485Controls& shown);
  void OnRestoreRs485Defaults();

  // --- modem jobs ---------------------------------------------------------------------------
  // The whole write of an RS485/RS422 modem (first pass, general modem write, final pass) with
  // the sheet's command texts. Only when all three went through do the COM page, the general
  // modem page and this page count as written.
  bool WriteRs485ModemConfiguration();
  // "Read Back RS485/RS422 Parameters": the memory dump into the page and the COM settings,
  // then "R". Answers whether the settings were read; the written and saved flags stay.
  bool ReadBackRs485Parameters();

 protected:
  void AfterDetection() override;

 private:
  Rs485Controls controls_;
};

}  // namespace orvant
