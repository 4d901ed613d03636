/*
 * The Skin Selection dialog edits a copy of the sheet's SkinSet, so the sheet changes only in
 * OnOk. Each change to the shown skin marks it apply-pending in the copy and runs ShowSkin, which
 * reloads every control from the shown record and bumps preview_generation so the window redraws.
 * OnOk copies the records, pending marks included, and the graphic positions back into the sheet,
 * then saves the file.
 */
#include "wizard/skin_selection.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/paths.h"
#include "app/ui.h"
#include "model/text_format.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

namespace {

std::string PageEntry(int title_id) {
  return res::Text(title_id) + std::string(msg::kSkinPageSuffix);
}

// The page list: one entry per skin, in the order of the skins.
ListControl SkinPageList() {
  ListControl pages;
  // The order must follow SkinOwner, because OnPageSelected turns the selected index straight into
  // an owner. The detection window has no page title, so its entry is a fixed text.
  pages.entries = {res::Text(ids::kAppTitle) + std::string(msg::kSkinHeaderFooterSuffix),
                   PageEntry(ids::kHeaderOpenTitle),
                   PageEntry(ids::kHeaderComTitle),
                   std::string(msg::kSkinDetectModemWindow),
                   PageEntry(ids::kHeaderModemTitle),
                   PageEntry(ids::kHeaderSelfDialTitle),
                   PageEntry(ids::kHeaderRs485Title),
                   PageEntry(ids::kHeaderLeasedLineTitle),
                   PageEntry(ids::kHeaderAdvancedTitle),
                   PageEntry(ids::kHeaderWriteTitle)};
  // Entry 0 is Main, matching the initial shown_.
  pages.selected = 0;
  return pages;
}

ListControl GraphicList(int selected) {
  ListControl list;
  // Entries follow the graphics table, so a list index is a table position.
  for (std::string_view name : kCheckGraphicNames) {
    list.entries.emplace_back(name);
  }
  list.selected = selected;
  return list;
}

ListControl StyleList() {
  ListControl list;
  for (std::string_view style : msg::kSkinBackgroundStyles) {
    list.entries.emplace_back(style);
  }
  return list;
}

// An existing file that is not a folder: a picture the preview can try to draw.
bool NamesExistingFile(const std::string& path) {
  std::error_code error;
  // The error_code overload makes an unreadable path answer false instead of throwing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

SkinSelectionDialog::SkinSelectionDialog(WizardSheet& sheet)
    : sheet_(sheet), working_(sheet.skins) {
  // The frame's colours are not used; the dialog shows black and grey for it.
  SkinRecord& main = working_.Record(SkinOwner::Main);
  // Main's colours are forced in the copy only. OnOk hands them to the sheet, but SkinSet::Write
  // skips Main's colour keys, so the file keeps its own.
  main.text_colour = kBlackColourValue;
  main.disabled_text_colour = kGreyColourValue;

  controls_.pages = SkinPageList();
  // Each list selects DrawingPosition, so a stored position outside the table shows the use's
  // default, while the stored value stays until another graphic is chosen.
  for (int use = 0; use < kCheckUseCount; ++use) {
    controls_.graphics[static_cast<std::size_t>(use)] =
        GraphicList(working_.graphics.DrawingPosition(static_cast<CheckUse>(use)));
  }
  controls_.styles = StyleList();
  ShowSkin();
}

void SkinSelectionDialog::ShowSkin() {
  // The drawing values are shown rather than the stored ones: a stored type of 5 shows as Stone
  // Graphic and a style of 11 as Tile.
  const SkinRecord& record = working_.Record(shown_);
  controls_.background_type = record.DrawingType();
  controls_.background_bitmap_id = working_.BackgroundBitmapId(shown_);
  controls_.background_path = record.background_path;
  controls_.styles.selected = static_cast<int>(record.DrawingStyle());
  controls_.text_colour = record.text_colour;
  controls_.disabled_text_colour = record.disabled_text_colour;
  const bool not_main = shown_ != SkinOwner::Main;
  controls_.colours_enabled = not_main;
  controls_.looks_enabled = not_main;
  controls_.track_look = record.button_track_look != 0;
  controls_.hyper_look = record.button_hyper_look != 0;
  ++controls_.preview_generation;
}

void SkinSelectionDialog::ShownSkinChanged() {
  working_.MarkApplyPending(shown_);
  ShowSkin();
}

void SkinSelectionDialog::OnPageSelected(int index) {
  // The index is checked before the cast to SkinOwner, so only the ten owners can be shown.
  if (index < 0 || index >= kSkinCount) {
    return;
  }
  controls_.pages.selected = index;
  shown_ = static_cast<SkinOwner>(index);
  ShowSkin();
}

void SkinSelectionDialog::OnGraphicSelected(CheckUse use, int position) {
  if (position < 0 || position >= kCheckGraphicCount) {
    return;
  }
  // A graphic choice marks no skin and leaves preview_generation as it was.
  working_.graphics.Position(use) = position;
  controls_.graphics[static_cast<std::size_t>(use)].selected = position;
}

void SkinSelectionDialog::OnBackgroundTypeChosen(int32_t type) {
  // Stored without a range check; ShowSkin then shows its DrawingType.
  working_.Record(shown_).background_type = type;
  ShownSkinChanged();
}

void SkinSelectionDialog::OnBackgroundPathChanged(const std::string& path) {
  SkinRecord& record = working_.Record(shown_);
  record.background_path = path;
  working_.MarkApplyPending(shown_);
  controls_.background_path = path;
  // While a path is being typed the preview keeps the last picture it could draw.
  if (path.empty() || NamesExistingFile(path)) {
    ++controls_.preview_generation;
  }
}

void SkinSelectionDialog::OnBackgroundStyleSelected(int index) {
  if (index < 0 || index >= kBackgroundStyleCount) {
    return;
  }
  working_.Record(shown_).background_style = index;
  ShownSkinChanged();
}

void SkinSelectionDialog::OnTextColourChosen(int32_t colour) {
  // ShowSkin disables Main's colours and looks; this check and the ones below stop a forwarded
  // click from changing them anyway.
  if (!controls_.colours_enabled) {
    return;
  }
  working_.Record(shown_).text_colour = colour;
  ShownSkinChanged();
}

void SkinSelectionDialog::OnDisabledTextColourChosen(int32_t colour) {
  if (!controls_.colours_enabled) {
    return;
  }
  working_.Record(shown_).disabled_text_colour = colour;
  ShownSkinChanged();
}

void SkinSelectionDialog::OnTrackLookClicked(bool on) {
  if (!controls_.looks_enabled) {
    return;
  }
  working_.Record(shown_).button_track_look = on ? 1 : 0;
  ShownSkinChanged();
}

void SkinSelectionDialog::OnHyperLookClicked(bool on) {
  if (!controls_.looks_enabled) {
    return;
  }
  working_.Record(shown_).button_hyper_look = on ? 1 : 0;
  ShownSkinChanged();
}

bool SkinSelectionDialog::OnOk() {
  // display_depth is not copied: only the graphics and records return to the sheet, and they stay
  // there even when the save fails.
  sheet_.skins.graphics = working_.graphics;
  sheet_.skins.records = working_.records;
  const std::string path = SkinFilePath();
  MakeConfigDirectory();
  const SaveResult saved = sheet_.skins.Save(path);
  if (!saved.ok) {
    sheet_.ui().ShowError(FormatText(msg::kSkinsNotSaved, path.c_str(), saved.error.c_str()));
  }
  return saved.ok;
}

}  // namespace orvant
