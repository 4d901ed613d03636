#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "file/profile_file.h"
#include "pages/header_band.h"
#include "pages/page_ids.h"

namespace orvant {

// The parts of the wizard that carry a look of their own, in the order of their sections in
// "modemwiz.ini" and of the Skin Selection page list. "Main" is the frame with its header and
// footer; "Detect" is the detection dialog.
enum class SkinOwner : int {
  Main = 0,
  Open = 1,
  Com = 2,
  Detect = 3,
  Modem1 = 4,  // general modem page
  Modem2 = 5,  // self-dial page
  Modem3 = 6,  // RS485/RS422 page
  Modem4 = 7,  // leased-line page
  Modem5 = 8,  // advanced page
  Write = 9,
};
inline constexpr int kSkinCount = 10;
inline constexpr std::array<std::string_view, kSkinCount> kSkinNames = {
    "Main", "Open", "Com", "Detect", "Modem1", "Modem2", "Modem3", "Modem4", "Modem5", "Write"};

// The skin a page wears.
SkinOwner SkinOwnerOf(PageId page);

// Background types.
inline constexpr int32_t kNoGraphic = -1;
inline constexpr int32_t kStoneGraphic = 0;
inline constexpr int32_t kWizardGraphic = 1;

// The built-in background bitmaps: one for displays of 8 or more bits per pixel, one with a
// reduced palette for shallower displays.
inline constexpr int kWizardBitmapDeep = 193;
inline constexpr int kStoneBitmapDeep = 194;
inline constexpr int kStoneBitmapShallow = 195;
inline constexpr int kWizardBitmapShallow = 197;

// Where the background picture goes (the stored background style, 0 to 10).
enum class BackgroundStyle : int {
  Tile = 0,
  Stretch = 1,
  TopLeft = 2,
  TopCenter = 3,
  TopRight = 4,
  LeftCenter = 5,
  Center = 6,
  RightCenter = 7,
  BottomLeft = 8,
  BottomCenter = 9,
  BottomRight = 10,
};
inline constexpr int kBackgroundStyleCount = 11;

// Colours are stored as Windows RGB colour values: red in the low byte, then green, then blue.
inline constexpr int32_t kBlackColourValue = 0;
inline constexpr int32_t kGreyColourValue = 8421504;  // (128,128,128)
Rgb ColourFromValue(int32_t value);
int32_t ColourValue(const Rgb& colour);

// The look of one part of the wizard. Values read from "modemwiz.ini" are kept exactly as read,
// in or out of range, so that a save writes them back unchanged; the drawing side asks for the
// Drawing... values, which fall back to a sensible look.
struct SkinRecord {
  int32_t apply_pending = 0;                // the owner re-applies the look at its next activation
  int32_t text_colour = kBlackColourValue;  // text of enabled image buttons
  int32_t disabled_text_colour = kGreyColourValue;  // text of disabled image buttons
  int32_t background_type = kStoneGraphic;          // -1 none, 0 stone, 1 wizard
  std::string background_path;  // an image file that replaces the built-in graphic
  int32_t background_style = static_cast<int32_t>(BackgroundStyle::Tile);
  int32_t button_track_look = 1;
  int32_t button_hyper_look = 1;

  // Whether a background is painted at all ("No Graphic" paints none).
  bool PaintsBackground() const { return background_type != kNoGraphic; }
  // The built-in graphic for the type on a display of the given depth: the wizard graphic for
  // type 1, the stone graphic for any other type.
  int BackgroundBitmapId(int bits_per_pixel) const;
  // The placement to draw with; a style outside 0 to 10 tiles.
  BackgroundStyle DrawingStyle() const;
  // The type as the person sees it: any type other than -1 and 1 draws the stone graphic.
  int32_t DrawingType() const;
  bool operator==(const SkinRecord&) const = default;
};

// The largest picture file a background is read from; no picture a page could show is near it.
inline constexpr std::size_t kLargestBackgroundPicture = 64 * 1024 * 1024;

// The bytes of the record's background picture, or nothing when there is no path or the path
// does not name a readable regular file of at most kLargestBackgroundPicture bytes: a named
// pipe, a device or a huge file at that path must not hang the wizard or fill the memory.
std::optional<std::string> ReadBackgroundPicture(const SkinRecord& record);

// The five uses of the small check and option graphics.
enum class CheckUse : int { On = 0, Off = 1, Selected = 2, Unselected = 3, Disabled = 4 };
inline constexpr int kCheckUseCount = 5;
inline constexpr std::array<std::string_view, kCheckUseCount> kCheckUseKeys = {
    "On", "Off", "Selected", "Unselected", "Disabled"};

// The graphics table: bitmap ids by position.
inline constexpr int kCheckGraphicCount = 19;
inline constexpr std::array<int, kCheckGraphicCount> kCheckGraphicIds = {
    200, 199, 218, 209, 186, 208, 203, 207, 184, 183, 204, 205, 223, 224, 221, 220, 219, 202, 201};
// What each graphic shows, by position (the entries of the graphic lists).
extern const std::array<std::string_view, kCheckGraphicCount> kCheckGraphicNames;
inline constexpr int kCheckGraphicSize = 16;  // pixels, square

// The graphic chosen for each use, as positions in the graphics table.
struct CheckGraphics {
  static constexpr std::array<int32_t, kCheckUseCount> kDefaultPositions = {12, 13, 12, 13, 3};
  std::array<int32_t, kCheckUseCount> positions = kDefaultPositions;

  int32_t& Position(CheckUse use) { return positions[static_cast<std::size_t>(use)]; }
  int32_t Position(CheckUse use) const { return positions[static_cast<std::size_t>(use)]; }
  // The position drawn: the stored one, or the use's default when outside the table.
  int DrawingPosition(CheckUse use) const;
  int BitmapId(CheckUse use) const;
  bool operator==(const CheckGraphics&) const = default;
};

// Every look of the wizard: the ten skin records and the five check graphics.
class SkinSet {
 public:
  SkinRecord& Record(SkinOwner owner) { return records[static_cast<std::size_t>(owner)]; }
  const SkinRecord& Record(SkinOwner owner) const {
    return records[static_cast<std::size_t>(owner)];
  }
  // The owner's window was created or its look changed: it applies the look when next shown.
  void MarkApplyPending(SkinOwner owner) { Record(owner).apply_pending = 1; }
  // True once after MarkApplyPending: the owner applies its look now.
  bool TakeApplyPending(SkinOwner owner);
  // The built-in background graphic of the owner's record on this display.
  int BackgroundBitmapId(SkinOwner owner) const {
    return Record(owner).BackgroundBitmapId(display_depth);
  }

  // Reads every skin section and "Skin - LEDs"; a missing key gives its default.
  void Read(const ProfileFile& file);
  // Writes "Skin - LEDs" first, then the ten skin sections in order: the three background keys
  // for every skin, the colour and look keys for every skin except "Main".
  void Write(ProfileFile& file) const;
  // Reads the file at path; a missing file gives the defaults.
  void Load(const std::string& path);
  // Writes into the file at path, keeping whatever else it holds, and saves it atomically.
  SaveResult Save(const std::string& path) const;

  bool operator==(const SkinSet&) const = default;

  std::array<SkinRecord, kSkinCount> records{};
  CheckGraphics graphics;
  int display_depth = 24;  // bits per pixel of the display the wizard runs on
};

// "modemwiz.ini" in the wizard's settings folder.
std::string SkinFilePath();

}  // namespace orvant
