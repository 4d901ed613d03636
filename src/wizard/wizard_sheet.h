#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pages/page_ids.h"
#include "pages/wizard_page.h"
#include "pages/wizard_pages.h"
#include "wizard/skins.h"

namespace orvant {

class Clock;
class LineProvider;
class Ui;

// The wizard: the eight pages and their shared state (WizardPages), the page order and
// navigation, the validation order, which pages were shown, the exit question that decides what
// must be saved or written before leaving, and the skins.
class WizardSheet : public WizardPages {
 public:
  WizardSheet(Ui& ui, Clock& clock, LineProvider& lines);
  WizardSheet(const WizardSheet&) = delete;
  WizardSheet& operator=(const WizardSheet&) = delete;

  // --- navigation -------------------------------------------------------------------------
  // Shows the first page.
  void Start();
  PageId ActivePage() const override { return active_page_; }
  WizardPage& Page(PageId page);
  const WizardPage& Page(PageId page) const;
  // Moves to the next or previous page that accepts activation, after the active page's own
  // step and the validation of the pages shown so far. Answers whether the page changed.
  bool Next();
  bool Back();
  // Jumps to a page; a page that refuses activation passes the request forward.
  void SetActivePage(PageId page) override;
  // Finish on the write page: answers true when the wizard may close.
  bool Finish();
  // Cancel and the window's close box: the same exit question as Finish (Escape does not
  // close the wizard). Answers true when the wizard may close.
  bool Cancel();
  // A file handed over by a later copy of the wizard: opened as "Open Configuration File"
  // opens the file the person picked, after a Yes to a question when the settings are not
  // saved; the wizard then shows the open page with the file's texts. Answers whether the
  // file was loaded (No, or a file that cannot be opened, changes nothing).
  bool OpenHandedOverFile(const std::string& path);

  // --- validation -------------------------------------------------------------------------
  // Validates each shown configuration page in the fixed order; on the first failure shows that
  // page and answers false.
  bool ValidateShownPages();
  // The write page's Back: COM, general modem, self-dial and RS485/RS422 pages, shown or not.
  bool ValidatePagesBeforeWritePage();
  // Before a write: all six configuration pages, shown or not.
  bool ValidateAllPages() override;

  // --- bookkeeping ------------------------------------------------------------------------
  // What leaving now would leave undone, most important first.
  enum class Undone { LastWriteFailed, NotSaved, NotSavedNotWritten, NotWritten };
  int32_t& ShownFlag(ConfigPageId page) { return shown_[static_cast<std::size_t>(page)]; }
  // The exit question for the present flags, or nothing when all is saved and written and
  // the last write to the modem (if any) succeeded. A failed last write is named first: the
  // modem may hold part of the configuration.
  std::optional<std::string> ExitQuestion();
  // The same facts as a statement ("Settings have not been saved."), for an end without a
  // question; nothing when nothing is left undone.
  std::optional<std::string> LeftUndone();
  // Whether every configuration page's settings are saved.
  bool AllPagesSaved();
  // The window's title (UTF-8): the open configuration file's name, with "*" while its settings
  // have unsaved changes, before the program's name ("site.qmx* – VELNOR ORVANT Wizard"); the
  // program's name alone while no file is open.
  std::string WindowTitle();

  // The looks of the frame, the pages and the detection dialog, and the check graphics
  // ("modemwiz.ini"; the application loads them at start-up).
  SkinSet skins;

 private:
  std::optional<Undone> WhatIsUndone();
  bool ConfirmExit();
  void Activate(PageId page);
  std::optional<PageId> NextAccepting(int from, int direction) const;
  bool ValidatePages(const ConfigPageId* first, const ConfigPageId* last, bool shown_only);

  std::array<int32_t, kConfigPageCount> shown_{};
  std::array<bool, kPageCount> created_{};
  PageId active_page_ = PageId::Open;
};

}  // namespace orvant
