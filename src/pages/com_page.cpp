/*
 * Keeps the COM page's two views of the serial settings in step: display_ holds a copy of the
 * sheet's current ComSettings, and controls_ holds what the view draws. DisplayComSettings carries
 * data from the sheet into display_ and, with refresh, on into the controls. A person's change
 * arrives through OnSelectionChanged, and CommitComSettings carries it back from controls_ through
 * display_ into the sheet, marking that section edited. The baud-rate choices depend on the modem
 * model, so the lists are refilled on activation, after detection and after Next runs the detect
 * dialog.
 */
#include "pages/com_page.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/ui.h"
#include "history/job_record.h"
#include "link/device_lines.h"
#include "pages/wizard_job_record.h"
#include "pages/wizard_pages.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_detection.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {}  // namespace

void ComPage::OnFirstActivation() {
  DisplayComSettings(true);
}

void ComPage::OnActivate() {
  WizardPage::OnActivate();
  FillComLists();
  DisplayComSettings(true);
}

void ComPage::FillComLists() {
  // Only the baud list depends on the model. Rebuilding all five lists drops their selections,
  // which the lines below restore from display_.
  controls_.baud_rate = ListFromIds(ComBaudRateIds(sheet_.identity.model));
  controls_.parity = ListFromIds(
      {ids::kParityEven, ids::kParityOdd, ids::kParityNone, ids::kParityMark, ids::kParitySpace});
  controls_.data_bits = ListFromIds({ids::kDataBits7, ids::kDataBits8});
  controls_.stop_bits = ListFromIds({ids::kStopBits1, ids::kStopBits2});
  controls_.flow_control = ListFromIds({ids::kFlowNone, ids::kFlowHardware, ids::kFlowSoftware});
  controls_.baud_rate.SelectByText(display_.baud_rate);
  controls_.parity.SelectByText(display_.parity);
  controls_.data_bits.SelectByText(display_.data_bits);
  controls_.stop_bits.SelectByText(display_.stop_bits);
  controls_.flow_control.SelectByText(display_.flow_control);
}

void ComPage::DisplayComSettings(bool refresh) {
  display_ = sheet_.com.current;
  if (!refresh) {
    return;
  }
  // An empty parity list means the lists were never filled. OnFirstActivation reaches this point
  // without filling them itself.
  if (controls_.parity.entries.empty()) {
    FillComLists();
  }
  // Positions 0 to 8 stand for COM1 to COM9. Any other stored value shows as no selection (-1).
  controls_.device = display_.device >= 0 && display_.device <= 8 ? display_.device : -1;
  controls_.band = UpdateHeaderBand(sheet_.identity);
  controls_.baud_rate.SelectByText(display_.baud_rate);
  controls_.parity.SelectByText(display_.parity);
  controls_.data_bits.SelectByText(display_.data_bits);
  controls_.stop_bits.SelectByText(display_.stop_bits);
  controls_.flow_control.SelectByText(display_.flow_control);
}

void ComPage::CommitComSettings() {
  display_.device = controls_.device;
  display_.baud_rate = controls_.baud_rate.SelectedText();
  display_.parity = controls_.parity.SelectedText();
  display_.data_bits = controls_.data_bits.SelectedText();
  display_.stop_bits = controls_.stop_bits.SelectedText();
  display_.flow_control = controls_.flow_control.SelectedText();
  sheet_.com.current = display_;
  sheet_.com.MarkEdited();
  // Without refresh, this only re-reads the sheet into display_. The controls stay as the person
  // set them.
  DisplayComSettings(false);
}

void ComPage::OnSelectionChanged(const ComPageControls& shown) {
  controls_ = shown;
  CommitComSettings();
}

void ComPage::OnRestoreDefaults() {
  sheet_.com.RestoreFactoryDefaults();
  DisplayComSettings(true);
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

bool ComPage::ValidateComPage() {
  return sheet_.PassOrReport(ComSettingsProblems(sheet_.com.current, sheet_.identity.model));
}

bool ComPage::DetectModem() {
  return RunModemDetection().detected;
}

DetectionOutcome ComPage::RunModemDetection() {
  const JobServices job = sheet_.Services();
  const DetectionOutcome outcome = orvant::RunModemDetection(
      job.ui, job.clock, job.lines, sheet_.com.current.device, sheet_.identity);
  // The job is recorded with its outcome whether or not a modem was found.
  RecordWizardJob(sheet_, job_words::kDetect, outcome.detected);
  return outcome;
}

void ComPage::AfterDetection() {
  controls_.band = UpdateHeaderBand(sheet_.identity);
  FillComLists();
  CommitComSettings();
}

bool ComPage::OnWizardNext() {
  const bool auto_detect = sheet_.open_page.ModemTypeText() == res::Text(ids::kAutoDetectModemType);
  // Detection runs here only when the open page chose automatic detection and no earlier detection
  // has set identity.detected.
  if (auto_detect && sheet_.identity.detected == 0) {
    sheet_.RunDetectModemDialog();
    FillComLists();
    CommitComSettings();
    DisplayComSettings(true);
    // If the dialog still left no model, this goes back to the open page and refuses the step
    // forward.
    if (sheet_.identity.model == NoModel) {
      sheet_.SetActivePage(PageId::Open);
      return false;
    }
  }
  return true;
}

}  // namespace orvant
