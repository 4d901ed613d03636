/*
 * Drives the wizard's page navigation, validation and exit bookkeeping on top of the pages and
 * shared state inherited from WizardPages. Next, Back and SetActivePage choose a target with
 * NextAccepting and enter it through Activate, which marks a configuration page as shown on its
 * first activation. Validation walks configuration pages in a fixed order and jumps to the first
 * one that fails. Save and write flags decide the exit question that Finish and Cancel ask.
 */
#include "wizard/wizard_sheet.h"

#include <utility>

#include "app/ui.h"
#include "model/text_encoding.h"
#include "model/text_format.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// Finds the configuration page whose PageOf equals page by scanning kValidationOrder; a page with
// none gives nullopt, so Activate sets no shown flag for it.
std::optional<ConfigPageId> ConfigPageOf(PageId page) {
  for (ConfigPageId config : kValidationOrder) {
    if (PageOf(config) == page) {
      return config;
    }
  }
  return std::nullopt;
}

// The pages that the write page's Back checks, whether shown or not.
constexpr std::array<ConfigPageId, 4> kPagesBeforeWritePage = {
    ConfigPageId::Com, ConfigPageId::GeneralModem, ConfigPageId::SelfDial, ConfigPageId::Rs485};

}  // namespace

WizardSheet::WizardSheet(Ui& ui, Clock& clock, LineProvider& lines)
    : WizardPages(ui, clock, lines) {}

// Reuses the const overload; the cast only removes the const that this call added, since *this is
// not const here.
WizardPage& WizardSheet::Page(PageId page) {
  return const_cast<WizardPage&>(std::as_const(*this).Page(page));
}

const WizardPage& WizardSheet::Page(PageId page) const {
  switch (page) {
    case PageId::Open:
      return open_page;
    case PageId::Com:
      return com_page;
    case PageId::SelfDial:
      return self_dial_page;
    case PageId::Rs485:
      return rs485_page;
    case PageId::LeasedLine:
      return leased_line_page;
    case PageId::Advanced:
      return advanced_page;
    case PageId::GeneralModem:
      return general_modem_page;
    case PageId::Write:
      return write_page;
  }
  // Reached only for a value outside the enumerators; falls back to the open page.
  return open_page;
}

void WizardSheet::Start() {
  Activate(PageId::Open);
}

void WizardSheet::Activate(PageId page) {
  active_page_ = page;
  const auto index = static_cast<std::size_t>(page);
  // The shown flag is set before OnFirstActivation and is never cleared here, so every later
  // ValidateShownPages includes this page.
  if (!created_[index]) {
    created_[index] = true;
    if (auto config = ConfigPageOf(page)) {
      ShownFlag(*config) = 1;
    }
    Page(page).OnFirstActivation();
  }
  Page(page).OnActivate();
}

std::optional<PageId> WizardSheet::NextAccepting(int from, int direction) const {
  // Checks from itself, then steps by direction until a page accepts or the index leaves
  // 0..kPageCount-1; from 3 with -1 it tries 3, 2, 1, 0.
  for (int index = from; index >= 0 && index < kPageCount; index += direction) {
    const auto page = static_cast<PageId>(index);
    if (Page(page).AcceptsActivation()) {
      return page;
    }
  }
  return std::nullopt;
}

bool WizardSheet::Next() {
  const PageId leaving = active_page_;
  if (leaving == PageId::Write) {
    return false;
  }
  // The open page has no step of its own and no validation; leaving it goes straight to the
  // search.
  if (leaving != PageId::Open) {
    if (!Page(leaving).OnWizardNext()) {
      // A refused step or a failed validation may already have jumped to another page
      // (ValidatePages calls SetActivePage), so the answer reports whether the active page moved.
      return active_page_ != leaving;
    }
    if (!ValidateShownPages()) {
      return active_page_ != leaving;
    }
  }
  // Starts one past the leaving page, so a following page that refuses activation is passed over.
  const auto target = NextAccepting(static_cast<int>(leaving) + 1, +1);
  if (!target) {
    return false;
  }
  Activate(*target);
  return true;
}

bool WizardSheet::Back() {
  const PageId leaving = active_page_;
  if (leaving == PageId::Open) {
    return false;
  }
  // From the write page the fixed list is validated, shown or not; elsewhere only the pages shown
  // so far.
  const bool passed =
      leaving == PageId::Write ? ValidatePagesBeforeWritePage() : ValidateShownPages();
  if (!passed) {
    return active_page_ != leaving;
  }
  const auto target = NextAccepting(static_cast<int>(leaving) - 1, -1);
  if (!target) {
    return false;
  }
  Activate(*target);
  return true;
}

void WizardSheet::SetActivePage(PageId page) {
  // Starts at page itself; when no page from there on accepts, the active page stays as it was.
  if (const auto target = NextAccepting(static_cast<int>(page), +1)) {
    Activate(*target);
  }
}

bool WizardSheet::ConfirmExit() {
  const auto question = ExitQuestion();
  if (!question) {
    return true;
  }
  return ui().AskYesNo(std::string(msg::kExitQuestionTitle), *question);
}

bool WizardSheet::Finish() {
  return ConfirmExit();
}

bool WizardSheet::Cancel() {
  return ConfirmExit();
}

bool WizardSheet::OpenHandedOverFile(const std::string& path) {
  // The question is asked only while some page is unsaved; a No leaves everything unchanged.
  if (!AllPagesSaved() && !ui().AskYesNo(std::string(msg::kOpenConfigurationFile),
                                         FormatText(msg::kOpenHandedOverNotSaved, path.c_str()))) {
    return false;
  }
  if (!open_page.OpenConfigurationFile(path)) {
    return false;
  }
  // The loaded model may not fit the page the person was on; the open page shows what the
  // file holds and the way on starts from there.
  SetActivePage(PageId::Open);
  return true;
}

bool WizardSheet::ValidatePages(const ConfigPageId* first, const ConfigPageId* last,
                                bool shown_only) {
  for (const ConfigPageId* config = first; config != last; ++config) {
    // A zero flag means the page was never activated; it is skipped only in the shown-only pass.
    if (shown_only && ShownFlag(*config) == 0) {
      continue;
    }
    if (!Page(PageOf(*config)).Validate()) {
      SetActivePage(PageOf(*config));
      return false;
    }
  }
  return true;
}

bool WizardSheet::ValidateShownPages() {
  return ValidatePages(kValidationOrder.begin(), kValidationOrder.end(), true);
}

bool WizardSheet::ValidatePagesBeforeWritePage() {
  return ValidatePages(kPagesBeforeWritePage.begin(), kPagesBeforeWritePage.end(), false);
}

bool WizardSheet::ValidateAllPages() {
  return ValidatePages(kValidationOrder.begin(), kValidationOrder.end(), false);
}

namespace {

// The model's own configuration page; models 0 and 1 have none.
std::optional<ConfigPageId> ModelConfigPage(int32_t model) {
  switch (model) {
    case SelfDialing:
      return ConfigPageId::SelfDial;
    case Rs485Port:
      return ConfigPageId::Rs485;
    case LeasedLine:
      return ConfigPageId::LeasedLine;
    case Advanced56K:
      return ConfigPageId::Advanced;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool WizardSheet::AllPagesSaved() {
  bool saved = true;
  for (ConfigPageId page : kValidationOrder) {
    saved = saved && Flags(page).saved != 0;
  }
  return saved;
}

std::string WizardSheet::WindowTitle() {
  const std::string program = Windows1252ToUtf8(res::Text(ids::kAppTitle));
  const std::string& path = app.current_file_path;
  if (path.empty()) {
    return program;
  }
  // Only the part after the last '/' is kept: "/data/site.qmx" gives "site.qmx"; a path without
  // '/' is used whole.
  const std::size_t separator = path.find_last_of('/');
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  return name + (AllPagesSaved() ? "" : "*") + " \xE2\x80\x93 " + program;
}

std::optional<WizardSheet::Undone> WizardSheet::WhatIsUndone() {
  if (last_write_failed) {
    return Undone::LastWriteFailed;
  }
  const bool saved = AllPagesSaved();
  // The COM and general modem pages must always be written; ModelConfigPage adds the model's own
  // page when it has one.
  bool written =
      Flags(ConfigPageId::Com).written != 0 && Flags(ConfigPageId::GeneralModem).written != 0;
  if (const auto page = ModelConfigPage(identity.model)) {
    written = written && Flags(*page).written != 0;
  }
  if (saved && written) {
    return std::nullopt;
  }
  // A failed write was already answered first; then an unsaved state names whether writing is also
  // missing, e.g. unsaved and unwritten gives NotSavedNotWritten, while saved but unwritten falls
  // to NotWritten.
  if (!saved) {
    return written ? Undone::NotSaved : Undone::NotSavedNotWritten;
  }
  return Undone::NotWritten;
}

namespace {

struct UndoneTexts {
  std::string_view question;
  std::string_view statement;
};

UndoneTexts TextsOf(WizardSheet::Undone undone) {
  switch (undone) {
    case WizardSheet::Undone::LastWriteFailed:
      return {msg::kExitLastWriteFailed, msg::kLeftLastWriteFailed};
    case WizardSheet::Undone::NotSaved:
      return {msg::kExitNotSaved, msg::kLeftNotSaved};
    case WizardSheet::Undone::NotSavedNotWritten:
      return {msg::kExitNotSavedNotWritten, msg::kLeftNotSavedNotWritten};
    case WizardSheet::Undone::NotWritten:
      // NotWritten shares the final return with any value outside the enumerators.
      break;
  }
  return {msg::kExitNotWritten, msg::kLeftNotWritten};
}

}  // namespace

std::optional<std::string> WizardSheet::ExitQuestion() {
  if (const auto undone = WhatIsUndone()) {
    return std::string(TextsOf(*undone).question);
  }
  return std::nullopt;
}

std::optional<std::string> WizardSheet::LeftUndone() {
  if (const auto undone = WhatIsUndone()) {
    return std::string(TextsOf(*undone).statement);
  }
  return std::nullopt;
}

}  // namespace orvant
