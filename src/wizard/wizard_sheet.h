#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/command_exchange.h"
#include "link/modem_job.h"
#include "link/terminal.h"
#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "model/command_slots.h"
#include "model/leased_line_settings.h"
#include "model/modem_model.h"
#include "model/modem_settings.h"
#include "model/page_records.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"
#include "pages/advanced_page.h"
#include "pages/com_page.h"
#include "pages/leased_line_page.h"
#include "pages/modem_page.h"
#include "pages/open_page.h"
#include "pages/rs485_page.h"
#include "pages/self_dial_page.h"
#include "pages/write_page.h"
#include "wizard/skins.h"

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

// The wizard: the eight pages, what is known of the attached modem, the per-page bookkeeping
// that decides what must be saved or written before leaving, and the command slots that the
// write sequences send. Pages reach the shared state and each other through it.
class CModemWizardSheet {
 public:
  CModemWizardSheet(Ui& ui, Clock& clock, LineProvider& lines);
  CModemWizardSheet(const CModemWizardSheet&) = delete;
  CModemWizardSheet& operator=(const CModemWizardSheet&) = delete;

  Ui& ui() { return ui_; }
  Clock& clock() { return clock_; }
  // Where modem jobs open their serial line (real devices, or a simulated modem).
  LineProvider& lines() { return lines_; }

  // --- modem link -------------------------------------------------------------------------
  // The command exchange every page's modem job talks through.
  CommandExchange Exchange() { return CommandExchange(ui_, clock_); }
  // Opens the port for one modem job and shows its progress window (see ModemJob).
  ModemJob OpenModemJob(const COXSerialCommConfig& config, std::string_view caption, int steps) {
    return ModemJob(ui_, clock_, lines_, config, caption, steps);
  }
  // Runs the modal terminal dialog (set by the front end; nothing happens without one).
  void RunTerminalDialog();
  void SetTerminalDialog(std::function<void()> run_dialog) {
    run_terminal_dialog_ = std::move(run_dialog);
  }

  // Fills every page's factory record and makes it the current configuration.
  void LoadFactoryDefaults();

  // --- navigation -------------------------------------------------------------------------
  // Shows the first page.
  void Start();
  PageId ActivePage() const { return active_page_; }
  WizardPage& Page(PageId page);
  const WizardPage& Page(PageId page) const;
  WizardButtons Buttons() const { return buttons_; }
  void SetWizardButtons(WizardButtons buttons) { buttons_ = buttons; }
  // Moves to the next or previous page that accepts activation, after the active page's own
  // step and the validation of the pages shown so far. Answers whether the page changed.
  bool Next();
  bool Back();
  // Jumps to a page; a page that refuses activation passes the request forward.
  void SetActivePage(PageId page);
  // Finish on the write page: answers true when the wizard may close.
  bool Finish();

  // --- validation -------------------------------------------------------------------------
  // Validates each shown configuration page in the fixed order; on the first failure shows that
  // page and answers false.
  bool ValidateShownPages();
  // The write page's Back: COM, general modem, self-dial and RS485/RS422 pages, shown or not.
  bool ValidatePagesBeforeWritePage();
  // Before a write: all six configuration pages, shown or not.
  bool ValidateAllPages();

  // --- bookkeeping ------------------------------------------------------------------------
  PageFlags& Flags(ConfigPageId page);
  int32_t& ShownFlag(ConfigPageId page) { return shown_[static_cast<std::size_t>(page)]; }
  void OnConfigurationSaved();
  void OnConfigurationLoaded();
  // The exit question for the present flags, or nothing when all is saved and written.
  std::optional<std::string> ExitQuestion();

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
  COpenPage open_page;
  CComPage com_page;
  CModem2Page self_dial_page;
  CModem3Page rs485_page;
  CModem4Page leased_line_page;
  CModem5Page advanced_page;
  CModemPage modem_page;
  CWritePage write_page;

  ModemIdentity identity;

  PageRecords<ComSettings> com;
  PageRecords<ModemSettings> modem;
  PageRecords<SelfDialSettings> self_dial;
  PageRecords<Rs485Settings> rs485;
  PageRecords<LeasedLineSettings> leased_line;
  PageRecords<AdvancedSettings> advanced;

  // The looks of the frame, the pages and the detection dialog, and the check graphics
  // ("modemwiz.ini"; the application loads them at start-up).
  SkinSet skins;

  CommandSlots command_slots;
  // What the terminal received since the last line end, kept across terminal windows.
  TerminalLineBuffer terminal_line;

 private:
  void Activate(PageId page);
  std::optional<PageId> NextAccepting(int from, int direction) const;
  bool ValidatePages(const ConfigPageId* first, const ConfigPageId* last, bool shown_only);

  Ui& ui_;
  Clock& clock_;
  LineProvider& lines_;
  std::array<int32_t, kConfigPageCount> shown_{};
  std::array<bool, kPageCount> created_{};
  PageId active_page_ = PageId::Open;
  WizardButtons buttons_;
  std::function<void()> run_detect_dialog_;
  std::function<void()> run_terminal_dialog_;
  std::function<void()> display_changed_;
};

}  // namespace orvant
