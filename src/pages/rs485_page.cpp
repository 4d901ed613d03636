/*
 * Drives the RS485/RS422 page. It shows the stored mode, termination, biasing and block-COM-port
 * settings, and derives which controls are enabled and which DIP switches the picture shows
 * closed. User changes are committed into the current settings and then shown again. The mode is
 * stored and compared as the string-table text of each choice, not as a list position. The page
 * also runs the model's write and a read-back whose result is taken into the current COM and RS485
 * settings.
 */
#include "pages/rs485_page.h"

#include <initializer_list>

#include "app/ui.h"
#include "history/job_record.h"
#include "model/text_format.h"
#include "pages/modem_write.h"
#include "pages/wizard_job_record.h"
#include "pages/wizard_pages.h"
#include "protocol/command_encoders.h"
#include "protocol/modem_writes.h"
#include "protocol/read_backs.h"
#include "protocol/rs485_setup_string.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// The port line shows at most this many characters.
constexpr std::size_t kPortLineMaxLength = 100;

// Exact comparison with the table text, case included; a mode that merely begins with it does not
// match.
bool IsMode(const std::string& mode, int id) {
  return mode == res::Text(id);
}

DipSwitchPicture Closed(std::initializer_list<int> switches) {
  DipSwitchPicture picture;
  for (const int number : switches) {
    // Switches are numbered from 1, so switch n sets closed[n-1].
    picture.closed[static_cast<std::size_t>(number - 1)] = true;
  }
  return picture;
}

}  // namespace

DipSwitchPicture Rs485DipSwitches(const std::string& mode, bool termination_shown,
                                  bool biasing_shown) {
  if (IsMode(mode, ids::kRs485Mode4WireRs422Full)) {
    return termination_shown ? Closed({7, 8}) : Closed({});
  }
  // Example: 2-wire half duplex with biasing and termination shown closes switches 1, 2, 5, 6 and
  // 7.
  if (IsMode(mode, ids::kRs485Mode2WireRs485Half)) {
    if (biasing_shown) {
      return termination_shown ? Closed({1, 2, 5, 6, 7}) : Closed({1, 2, 5, 6});
    }
    return termination_shown ? Closed({1, 2, 7}) : Closed({1, 2});
  }
  if (IsMode(mode, ids::kRs485Mode4WireRs485Half)) {
    if (biasing_shown) {
      return termination_shown ? Closed({3, 4, 5, 6, 7, 8}) : Closed({3, 4, 5, 6});
    }
    return termination_shown ? Closed({7, 8}) : Closed({});
  }
  // Disabled and unrecognised modes draw a don't-care picture rather than any switch setting.
  DipSwitchPicture dont_care;
  dont_care.dont_care = true;
  return dont_care;
}

Rs485Page::Rs485Page(WizardPages& sheet) : ModelPage(sheet, Rs485Port, PageId::SelfDial) {
  // The mode is later found by its text, not by its position in this list.
  controls_.mode = ListFromIds({ids::kRs485Mode4WireRs422Full, ids::kRs485Mode2WireRs485Half,
                                ids::kRs485Mode4WireRs485Half, ids::kRs485ModeDisabled});
}

void Rs485Page::OnFirstActivation() {
  RefreshRs485Controls();
}

void Rs485Page::OnActivate() {
  WizardPage::OnActivate();
  RefreshRs485Controls();
}

void Rs485Page::AfterDetection() {
  ModelPage::AfterDetection();
  RefreshRs485Controls();
}

void Rs485Page::RefreshRs485Controls() {
  const Rs485Settings& current = sheet_.rs485.current;
  const ComSettings& com = sheet_.com.current;
  const bool disabled = IsMode(current.mode, ids::kRs485ModeDisabled);
  const bool four_wire_rs422 = IsMode(current.mode, ids::kRs485Mode4WireRs422Full);
  const bool rs485 = IsMode(current.mode, ids::kRs485Mode2WireRs485Half) ||
                     IsMode(current.mode, ids::kRs485Mode4WireRs485Half);
  Rs485Controls& shown = controls_;
  shown.band = UpdateHeaderBand(sheet_.identity);
  // Read-back needs a detected modem.
  shown.read_back_enabled = sheet_.identity.detected != 0;
  shown.block_com_port = current.block_com_port != 0;
  // What the mode hides is shown unchecked; the stored value stays until the next change.
  shown.termination = current.termination != 0 && !disabled;
  // 4-wire RS422 full duplex shows biasing unchecked, and biasing is enabled only for the two
  // RS485 modes.
  shown.biasing = current.biasing != 0 && !four_wire_rs422 && !disabled;
  // An empty stored mode, or one that begins no entry, leaves nothing selected.
  shown.mode.SelectByText(current.mode);
  shown.termination_enabled = !disabled;
  shown.biasing_enabled = rs485;
  // The formatted text is cut to 100 characters whatever the format produces.
  shown.port_line = FormatText(msg::kRs485PortLineFormat, com.baud_rate.c_str(),
                               com.data_bits.c_str(), com.stop_bits.c_str())
                        .substr(0, kPortLineMaxLength);
  // The picture follows the shown boxes, so a stored value the mode hides closes no switch.
  shown.dip_switches = Rs485DipSwitches(current.mode, shown.termination, shown.biasing);
}

void Rs485Page::OnRs485SettingChanged(const Rs485Controls& shown) {
  Rs485Settings& current = sheet_.rs485.current;
  // With nothing selected the mode is stored as empty text.
  current.mode = shown.mode.SelectedText();
  current.termination = shown.termination ? 1 : 0;
  current.biasing = shown.biasing ? 1 : 0;
  current.block_com_port = shown.block_com_port ? 1 : 0;
  sheet_.rs485.MarkEdited();
  // Refreshing after the commit reapplies the mode's hiding rules to what was just checked.
  RefreshRs485Controls();
}

void Rs485Page::OnRestoreRs485Defaults() {
  sheet_.rs485.RestoreFactoryDefaults();
  RefreshRs485Controls();
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

bool Rs485Page::WriteRs485ModemConfiguration() {
  if (!WriteRs485(sheet_.Services(), SheetWritePlan(sheet_))) {
    return false;
  }
  // Set only after the whole write succeeded; a failure returns before any flag is set.
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.rs485.written = 1;
  return true;
}

bool Rs485Page::ReadBackRs485Parameters() {
  const std::optional<Rs485Memory> memory =
      ReadBackRs485(sheet_.Services(), sheet_.com.current.device);
  // The job is recorded with its outcome whether or not the read succeeded.
  RecordWizardJob(sheet_, job_words::kReadBack, memory.has_value());
  if (!memory) {
    return false;
  }
  // Only a successful read changes the current COM and RS485 settings; the page is then refreshed
  // to show them.
  TakeRs485Memory(*memory, sheet_.com.current, sheet_.rs485.current);
  sheet_.ui().ShowMessage(std::string(msg::kRs485ReadBackDone));
  RefreshRs485Controls();
  return true;
}

}  // namespace orvant
