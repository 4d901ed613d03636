#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pages/list_control.h"
#include "wizard/skins.h"

namespace orvant {

class WizardSheet;

// What the Skin Selection dialog shows for the skin chosen in its page list.
struct SkinSelectionDialogControls {
  ListControl pages;                                 // the ten parts of the wizard
  std::array<ListControl, kCheckUseCount> graphics;  // on, off, selected, unselected, disabled
  int32_t background_type = kStoneGraphic;           // the option button shown checked (-1, 0 or 1)
  int background_bitmap_id = kStoneBitmapDeep;       // the built-in graphic the preview draws
  std::string background_path;
  ListControl styles;  // "Tile" ... "BottomRight"
  int32_t text_colour = kBlackColourValue;
  int32_t disabled_text_colour = kGreyColourValue;
  bool colours_enabled = false;  // the frame's colours are not used, so not offered
  bool track_look = true;
  bool hyper_look = true;
  bool looks_enabled = false;
  // Goes up each time the preview must be drawn again; the window redraws when it changes.
  int preview_generation = 0;
  bool operator==(const SkinSelectionDialogControls&) const = default;
};

// The Skin Selection dialog: edits working copies of the ten skins and the five check graphics.
// OK stores them in the sheet and saves "modemwiz.ini"; Cancel (or closing the window) leaves
// the sheet as it was.
class SkinSelectionDialog {
 public:
  explicit SkinSelectionDialog(WizardSheet& sheet);
  SkinSelectionDialog(const SkinSelectionDialog&) = delete;
  SkinSelectionDialog& operator=(const SkinSelectionDialog&) = delete;

  const SkinSelectionDialogControls& Controls() const { return controls_; }
  // The working copies the preview draws.
  SkinOwner ShownSkin() const { return shown_; }
  const SkinRecord& ShownRecord() const { return working_.Record(shown_); }
  const SkinSet& Working() const { return working_; }

  void OnPageSelected(int index);
  void OnGraphicSelected(CheckUse use, int position);
  // "No Graphic" (-1), "Stone Graphic" (0) or "Wizard Graphic" (1).
  void OnBackgroundTypeChosen(int32_t type);
  void OnBackgroundPathChanged(const std::string& path);
  void OnBackgroundStyleSelected(int index);
  void OnTextColourChosen(int32_t colour);
  void OnDisabledTextColourChosen(int32_t colour);
  void OnTrackLookClicked(bool on);
  void OnHyperLookClicked(bool on);

  // Stores the working copies in the sheet and saves "modemwiz.ini"; a save that fails is
  // reported, and the new looks still hold for this run. Answers whether the file was saved.
  bool OnOk();

 private:
  // A change to the shown skin: the owner must apply it again, and the preview is redrawn.
  void ShownSkinChanged();
  void ShowSkin();

  WizardSheet& sheet_;
  SkinSet working_;
  SkinOwner shown_ = SkinOwner::Main;
  SkinSelectionDialogControls controls_;
};

}  // namespace orvant
