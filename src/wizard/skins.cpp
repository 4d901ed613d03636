/*
 * Looks live in the profile file as one "Skin - <name>" section per SkinOwner, plus "Skin - LEDs"
 * for the check graphic positions. Values are read and written exactly as stored; the Drawing
 * accessors and BitmapId fall back to defaults only when drawing. Save starts from the existing
 * file, so keys this code does not write survive, and apply_pending never reaches the file.
 */
#include "wizard/skins.h"

#include <algorithm>
#include <string>

#include "app/paths.h"

namespace orvant {

namespace {

// A section is the prefix plus the owner's name: SkinOwner::Modem2, index 5, reads "Skin -
// Modem2".
constexpr std::string_view kSectionPrefix = "Skin - ";
constexpr std::string_view kLedSection = "Skin - LEDs";

constexpr std::string_view kBackgroundTypeKey = "BackgroundType";
constexpr std::string_view kBackgroundPathKey = "BackgroundPath";
constexpr std::string_view kBackgroundStyleKey = "BackgroundStyle";
constexpr std::string_view kTextColorKey = "TextColor";
constexpr std::string_view kDisabledTextColorKey = "DisabledTextColor";
constexpr std::string_view kButtonTrackLookKey = "ButtonTrackLook";
constexpr std::string_view kButtonHyperLookKey = "ButtonHyperLook";

std::string SectionOf(std::size_t skin) {
  return std::string(kSectionPrefix) + std::string(kSkinNames[skin]);
}

int32_t ReadInt(const ProfileFile& file, const std::string& section, std::string_view key,
                int32_t fallback) {
  return file.GetInt(section, std::string(key), fallback);
}

void WriteInt(ProfileFile& file, const std::string& section, std::string_view key, int32_t value) {
  file.WriteString(section, std::string(key), std::to_string(value));
}

// Each key falls back to the SkinRecord default and the path to empty; apply_pending stays 0 here,
// and Read puts the run's flag back.
SkinRecord ReadRecord(const ProfileFile& file, const std::string& section) {
  const SkinRecord defaults;
  SkinRecord record;
  record.background_type = ReadInt(file, section, kBackgroundTypeKey, defaults.background_type);
  record.background_path = file.GetString(section, std::string(kBackgroundPathKey), "");
  record.background_style = ReadInt(file, section, kBackgroundStyleKey, defaults.background_style);
  record.text_colour = ReadInt(file, section, kTextColorKey, defaults.text_colour);
  record.disabled_text_colour =
      ReadInt(file, section, kDisabledTextColorKey, defaults.disabled_text_colour);
  record.button_track_look =
      ReadInt(file, section, kButtonTrackLookKey, defaults.button_track_look);
  record.button_hyper_look =
      ReadInt(file, section, kButtonHyperLookKey, defaults.button_hyper_look);
  return record;
}

// Main gets only the three background keys. Because Save starts from the loaded file, Main's
// colour and look keys keep whatever the file held.
void WriteRecord(ProfileFile& file, const std::string& section, const SkinRecord& record,
                 bool with_colours_and_looks) {
  WriteInt(file, section, kBackgroundTypeKey, record.background_type);
  file.WriteString(section, std::string(kBackgroundPathKey), record.background_path);
  WriteInt(file, section, kBackgroundStyleKey, record.background_style);
  if (!with_colours_and_looks) {
    return;
  }
  WriteInt(file, section, kTextColorKey, record.text_colour);
  WriteInt(file, section, kDisabledTextColorKey, record.disabled_text_colour);
  WriteInt(file, section, kButtonTrackLookKey, record.button_track_look);
  WriteInt(file, section, kButtonHyperLookKey, record.button_hyper_look);
}

}  // namespace

const std::array<std::string_view, kCheckGraphicCount> kCheckGraphicNames = {
    "Green Tick",          "Empty Box",           "Red Cross",           "Grey Box (Disabled)",
    "Green LED On",        "Green LED Off",       "Red LED On",          "Red LED Off",
    "Amber LED On",        "Amber LED Off",       "Blue Square LED On",  "Blue Square LED Off",
    "Check Box Ticked",    "Check Box Clear",     "Option Dot",          "Option Circle",
    "Grey LED (Disabled)", "Green Square LED On", "Green Square LED Off"};

// SelfDial through Advanced wear Modem2 to Modem5, while GeneralModem wears Modem1; Main and
// Detect belong to no page.
SkinOwner SkinOwnerOf(PageId page) {
  switch (page) {
    case PageId::Open:
      return SkinOwner::Open;
    case PageId::Com:
      return SkinOwner::Com;
    case PageId::SelfDial:
      return SkinOwner::Modem2;
    case PageId::Rs485:
      return SkinOwner::Modem3;
    case PageId::LeasedLine:
      return SkinOwner::Modem4;
    case PageId::Advanced:
      return SkinOwner::Modem5;
    case PageId::GeneralModem:
      return SkinOwner::Modem1;
    case PageId::Write:
      return SkinOwner::Write;
  }
  // A value outside the switch's cases wears the Open skin.
  return SkinOwner::Open;
}

Rgb ColourFromValue(int32_t value) {
  // Red is the low byte: kGreyColourValue 8421504 is 0x808080, giving (128,128,128). The top byte
  // is ignored.
  const auto bits = static_cast<uint32_t>(value);
  return Rgb{static_cast<uint8_t>(bits & 0xFFu), static_cast<uint8_t>((bits >> 8) & 0xFFu),
             static_cast<uint8_t>((bits >> 16) & 0xFFu)};
}

int32_t ColourValue(const Rgb& colour) {
  // The inverse packing leaves the top byte zero, so the value is never negative.
  return static_cast<int32_t>(static_cast<uint32_t>(colour.red) |
                              (static_cast<uint32_t>(colour.green) << 8) |
                              (static_cast<uint32_t>(colour.blue) << 16));
}

int SkinRecord::BackgroundBitmapId(int bits_per_pixel) const {
  // Only type 1 picks the wizard graphic; -1 and any unknown type pick stone, and PaintsBackground
  // decides whether anything is drawn. At 24 bits per pixel type 1 gives 193; at 4 bits type 7
  // gives 195.
  const bool wizard = background_type == kWizardGraphic;
  if (bits_per_pixel >= 8) {
    return wizard ? kWizardBitmapDeep : kStoneBitmapDeep;
  }
  return wizard ? kWizardBitmapShallow : kStoneBitmapShallow;
}

BackgroundStyle SkinRecord::DrawingStyle() const {
  // For example, a stored style of 11 or -1 draws as Tile.
  if (background_style < 0 || background_style >= kBackgroundStyleCount) {
    return BackgroundStyle::Tile;
  }
  return static_cast<BackgroundStyle>(background_style);
}

int32_t SkinRecord::DrawingType() const {
  // For example, a stored type of 2 or -5 shows as 0, stone.
  if (background_type == kNoGraphic || background_type == kWizardGraphic) {
    return background_type;
  }
  return kStoneGraphic;
}

int CheckGraphics::DrawingPosition(CheckUse use) const {
  // A stored Disabled position of 19, one past the table, draws default position 3.
  const int32_t position = Position(use);
  if (position < 0 || position >= kCheckGraphicCount) {
    return kDefaultPositions[static_cast<std::size_t>(use)];
  }
  return position;
}

int CheckGraphics::BitmapId(CheckUse use) const {
  // DrawingPosition keeps the index inside kCheckGraphicIds.
  return kCheckGraphicIds[static_cast<std::size_t>(DrawingPosition(use))];
}

bool SkinSet::TakeApplyPending(SkinOwner owner) {
  // Taking the flag clears it, so a second call answers false until the next MarkApplyPending.
  SkinRecord& record = Record(owner);
  const bool pending = record.apply_pending != 0;
  record.apply_pending = 0;
  return pending;
}

void SkinSet::Read(const ProfileFile& file) {
  for (std::size_t skin = 0; skin < records.size(); ++skin) {
    // The flag says what this run still has to draw; it is not part of the file.
    const int32_t pending = records[skin].apply_pending;
    records[skin] = ReadRecord(file, SectionOf(skin));
    records[skin].apply_pending = pending;
  }
  const std::string leds(kLedSection);
  for (std::size_t use = 0; use < kCheckUseKeys.size(); ++use) {
    // Positions are kept as read, in range or not; the key is the use's name, such as "Disabled".
    graphics.positions[use] =
        ReadInt(file, leds, kCheckUseKeys[use], CheckGraphics::kDefaultPositions[use]);
  }
}

void SkinSet::Write(ProfileFile& file) const {
  const std::string leds(kLedSection);
  for (std::size_t use = 0; use < kCheckUseKeys.size(); ++use) {
    WriteInt(file, leds, kCheckUseKeys[use], graphics.positions[use]);
  }
  for (std::size_t skin = 0; skin < records.size(); ++skin) {
    const bool is_main = skin == static_cast<std::size_t>(SkinOwner::Main);
    WriteRecord(file, SectionOf(skin), records[skin], !is_main);
  }
}

void SkinSet::Load(const std::string& path) {
  Read(ProfileFile::Load(path));
}

SaveResult SkinSet::Save(const std::string& path) const {
  // The file is loaded first, so sections and keys not written here are saved back as they were.
  ProfileFile file = ProfileFile::Load(path);
  Write(file);
  return file.Save(path);
}

std::optional<std::string> ReadBackgroundPicture(const SkinRecord& record) {
  // An empty path answers nothing without touching the file system.
  if (record.background_path.empty()) {
    return std::nullopt;
  }
  return ReadRegularFile(record.background_path, kLargestBackgroundPicture);
}

std::string SkinFilePath() {
  return ConfigFilePath(kWizardSettingsFileName);
}

}  // namespace orvant
