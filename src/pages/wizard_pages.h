#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "link/command_exchange.h"
#include "link/modem_job.h"
#include "link/step_noting_ui.h"
#include "link/terminal.h"
#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "model/command_slots.h"
#include "model/configuration.h"
#include "model/leased_line_settings.h"
#include "model/modem_model.h"
#include "model/modem_settings.h"
#include "model/page_records.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"
#include "pages/advanced_page.h"
#include "pages/com_page.h"
#include "pages/general_modem_page.h"
#include "pages/leased_line_page.h"
#include "pages/open_page.h"
#include "pages/page_ids.h"
#include "pages/rs485_page.h"
#include "pages/self_dial_page.h"
#include "pages/wizard_page.h"
#include "pages/write_page.h"
#include "protocol/settings_field.h"
#include "protocol/validation_report.h"

namespace orvant {

class Clock;
class LineProvider;
class Ui;

// What the application object keeps for the whole run.
struct ApplicationState {
  std::string current_file_path;  // empty until a file is opened or saved
  std::string description;        // the configuration's one-line description
  std::string installation_directory;
};

// The eight pages and what they share: what is known of the attached modem, every page's
// records and flags, the command slots that the write sequences send, and the services the
// pages work through. Pages reach the shared state and each other through it; the page order
// and navigation are the sheet's (WizardPages), which the pages ask through the few
// virtual calls below.
class WizardPages {
 public:
  WizardPages(Ui& ui, Clock& clock, LineProvider& lines);
  virtual ~WizardPages() = default;
  WizardPages(const WizardPages&) = delete;
  WizardPages& operator=(const WizardPages&) = delete;

  Ui& ui() { return ui_; }
  Clock& clock() { return clock_; }
  // Where modem jobs open their serial line (real devices, or a simulated modem).
  LineProvider& lines() { return lines_; }

  // --- modem link -------------------------------------------------------------------------
  // The command exchange every page's modem job talks through.
  CommandExchange Exchange() { return CommandExchange(ui_, clock_); }
  // What a modem job the pages start works through. Each call starts a job: the step its
  // messages are noted at (for the job history) starts afresh.
  JobServices Services() {
    job_ui_.TakeFirstMessageStep();
    return JobServices{job_ui_, clock_, lines_};
  }
  // The step the last job was at when it first told the person something, for the job
  // history; "" when it told nothing inside a step. Forgets it.
  std::string TakeJobStep() { return job_ui_.TakeFirstMessageStep(); }
  // Runs the modal terminal dialog (set by the front end; nothing happens without one).
  void RunTerminalDialog();
  void SetTerminalDialog(std::function<void()> run_dialog) {
    run_terminal_dialog_ = std::move(run_dialog);
  }

  // Fills every page's factory record and makes it the current configuration.
  void LoadFactoryDefaults();

  // --- navigation, kept by the sheet ------------------------------------------------------
  virtual PageId ActivePage() const = 0;
  // Jumps to a page; a page that refuses activation passes the request forward.
  virtual void SetActivePage(PageId page) = 0;
  // Before a write: all six configuration pages, shown or not.
  virtual bool ValidateAllPages() = 0;
  WizardButtons Buttons() const { return buttons_; }
  void SetWizardButtons(WizardButtons buttons) { buttons_ = buttons; }

  // --- validation messages ----------------------------------------------------------------
  // Shows a page's report when it holds a problem, and names the setting of its first line as
  // the one to take the focus. Answers whether the page passed.
  bool PassOrReport(const ValidationReport& report);
  // Shows a message about one setting (a value its field refuses) and names that setting as the
  // one to take the focus.
  void ReportFieldProblem(SettingsField field, const std::string& message);
  // The setting the last message named, once: the active page's view puts the focus on its
  // control when the message is closed. Nothing when no message named one since.
  std::optional<SettingsField> TakeFieldToFocus();

  // --- bookkeeping ------------------------------------------------------------------------
  PageFlags& Flags(ConfigPageId page);
  void OnConfigurationSaved();
  void OnConfigurationLoaded();

  // --- the configuration as a file stores it ----------------------------------------------
  // What a save stores now: the model's display name, the description, the open page's country
  // text and the pages' current values.
  Configuration CurrentConfiguration() const;
  // The factory values of every page, with empty texts: what a load falls back on for a key the
  // file lacks.
  Configuration FactoryConfiguration() const;
  // Makes a loaded configuration the wizard's in one step: the open page's texts, the
  // description, every page's current values and the model; every page becomes saved and
  // unwritten and the modem undetected; then the views redraw.
  void ApplyConfiguration(const Configuration& config);

  // --- detection --------------------------------------------------------------------------
  // Runs the modal detection dialog (set by the front end; nothing happens without one).
  void RunDetectModemDialog();
  void SetDetectModemDialog(std::function<void()> run_dialog) {
    run_detect_dialog_ = std::move(run_dialog);
  }
  // Views listen here to redraw after something changed behind the active page's back.
  void NotifyDisplayChanged();
  void SetDisplayChangedListener(std::function<void()> listener) {
    display_changed_ = std::move(listener);
  }

  // --- shared state -----------------------------------------------------------------------
  ApplicationState app;
  OpenPage open_page;
  ComPage com_page;
  SelfDialPage self_dial_page;
  Rs485Page rs485_page;
  LeasedLinePage leased_line_page;
  AdvancedPage advanced_page;
  GeneralModemPage general_modem_page;
  WritePage write_page;

  ModemIdentity identity;
  // Whether the last "Write Configuration to the Modem" that talked to the modem failed: the
  // modem may then hold part of the configuration, whatever the written flags say. A write
  // that succeeds clears it.
  bool last_write_failed = false;

  PageRecords<ComSettings> com;
  PageRecords<ModemSettings> modem;
  PageRecords<SelfDialSettings> self_dial;
  PageRecords<Rs485Settings> rs485;
  PageRecords<LeasedLineSettings> leased_line;
  PageRecords<AdvancedSettings> advanced;

  CommandSlots command_slots;
  // What the terminal received since the last line end, kept across terminal windows.
  TerminalLineBuffer terminal_line;

 private:
  Ui& ui_;
  StepNotingUi job_ui_;  // the jobs' Ui: hands everything to ui_
  Clock& clock_;
  LineProvider& lines_;
  WizardButtons buttons_;
  std::function<void()> run_detect_dialog_;
  std::function<void()> run_terminal_dialog_;
  std::function<void()> display_changed_;
  std::optional<SettingsField> field_to_focus_;
};

// "Save Configuration File": writes the wizard's configuration to path and marks every page
// saved. A save that fails tells the person why, changes no flag and answers false.
bool SaveConfiguration(WizardPages& sheet, const std::string& path);
// Loads the configuration at path into the wizard (see ApplyConfiguration). A missing file or
// key gives factory values. The whole file is read before anything changes, so a read that
// fails leaves the wizard as it was.
void LoadConfiguration(WizardPages& sheet, const std::string& path);

}  // namespace orvant
