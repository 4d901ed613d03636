/*
 * Tests SkinSet, which reads and writes the skin sections of a profile file. Each section holds
 * one part's background and, for every part but the frame, its text colours and button looks; the
 * LED section holds the check graphic positions. Values that are out of range are kept exactly as
 * read, and only the drawing falls back to defaults. The second half drives SkinSelectionDialog.
 * It edits working copies that reach sheet.skins and the file under XDG_CONFIG_HOME only on OK,
 * and it marks each changed part as pending apply.
 */
#include "wizard/skins.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/app_test_util.h"
#include "file/profile_file.h"
#include "support/sheet_fixture.h"
#include "wizard/skin_selection.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;

// Reads the whole file in binary so CRLF endings are compared byte for byte; a file that cannot be
// opened yields an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the caller reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Serialized(const SkinSet& skins) {
  ProfileFile file;
  // A fresh ProfileFile holds only what the set writes, so the bytes contain nothing but its own
  // sections.
  skins.Write(file);
  return file.Serialize();
}

SkinSet Parsed(const std::string& bytes) {
  SkinSet skins;
  skins.Read(ProfileFile::Parse(bytes));
  return skins;
}

// A set in which every value differs from its default.
SkinSet UnusualSkins() {
  SkinSet skins;
  // Valid positions, each different from the default On=12, Off=13, Selected=12, Unselected=13,
  // Disabled=3.
  skins.graphics.positions = {0, 1, 14, 15, 16};
  for (int skin = 0; skin < kSkinCount; ++skin) {
    SkinRecord& record = skins.records[static_cast<std::size_t>(skin)];
    // Alternates between the wizard graphic and no graphic, so no record keeps the default stone
    // graphic.
    record.background_type = skin % 2 == 0 ? kWizardGraphic : kNoGraphic;
    record.background_path = "/srv/pictures/plant floor " + std::to_string(skin) + ".png";
    record.background_style = skin;
    if (skin !=
        static_cast<int>(SkinOwner::Main)) {  // the frame's colours and looks are not stored
      // Adding the index gives every record its own text colour.
      record.text_colour = 0x0000FF + skin;
      record.disabled_text_colour = 0x00FF00;
      record.button_track_look = 0;
      record.button_hyper_look = skin % 2;
    }
  }
  return skins;
}

TEST(SkinsFileTest, WithoutTheFileEveryPartIsStoneTiledBlackAndGrey) {
  TempDir folder;
  SkinSet skins;
  // A missing file is not an error: Load leaves every record and position at its default.
  skins.Load(folder / "modemwiz.ini");
  for (const SkinRecord& record : skins.records) {
    EXPECT_EQ(record.background_type, kStoneGraphic);
    EXPECT_EQ(record.background_path, "");
    EXPECT_EQ(record.DrawingStyle(), BackgroundStyle::Tile);
    EXPECT_EQ(ColourFromValue(record.text_colour), colours::kBlack);
    EXPECT_EQ(ColourFromValue(record.disabled_text_colour), (Rgb{128, 128, 128}));
    EXPECT_EQ(record.button_track_look, 1);
    EXPECT_EQ(record.button_hyper_look, 1);
    EXPECT_EQ(record.BackgroundBitmapId(24), kStoneBitmapDeep);
  }
  // Expected ids follow CheckUse order from On to Disabled and come from the default positions.
  const std::array<int, kCheckUseCount> expected_ids = {223, 224, 223, 224, 209};
  for (int use = 0; use < kCheckUseCount; ++use) {
    EXPECT_EQ(skins.graphics.BitmapId(static_cast<CheckUse>(use)),
              expected_ids[static_cast<std::size_t>(use)]);
  }
}

TEST(SkinsFileTest, BackgroundBitmapFollowsTypeAndDisplayDepth) {
  struct Case {
    int32_t type;
    int depth;
    int id;
  };
  // Depths 24 and 8 pick the same ids and depth 4 picks others. No graphic and the unknown type 7
  // draw as stone, and depth 1 behaves like depth 4.
  const Case cases[] = {{kStoneGraphic, 24, 194},
                        {kWizardGraphic, 24, 193},
                        {kStoneGraphic, 8, 194},
                        {kWizardGraphic, 8, 193},
                        {kStoneGraphic, 4, 195},
                        {kWizardGraphic, 4, 197},
                        {kNoGraphic, 24, 194},
                        {7, 24, 194},
                        {7, 1, 195}};
  for (const Case& c : cases) {
    SkinRecord record;
    record.background_type = c.type;
    EXPECT_EQ(record.BackgroundBitmapId(c.depth), c.id)
        << "type " << c.type << " depth " << c.depth;
  }
}

TEST(SkinsFileTest, ColourValuesKeepRedInTheLowByte) {
  // 8421504 is 0x808080, the default disabled grey. In 0x00FF8040 the low byte 0x40 is red, 0x80
  // is green and 0xFF is blue.
  EXPECT_EQ(ColourFromValue(8421504), (Rgb{128, 128, 128}));
  EXPECT_EQ(ColourFromValue(0x00FF8040), (Rgb{0x40, 0x80, 0xFF}));
  EXPECT_EQ(ColourValue(Rgb{0x40, 0x80, 0xFF}), 0x00FF8040);
}

TEST(SkinsFileTest, WriterPutsTheLedsFirstAndLeavesTheFrameColoursOut) {
  const std::string bytes = Serialized(SkinSet{});
  // rfind with position 0 can only match at offset 0, so this checks that the file starts exactly
  // with these bytes. The Main section has no colour or look keys.
  EXPECT_EQ(bytes.rfind("[Skin - LEDs]\r\nOn=12\r\nOff=13\r\nSelected=12\r\nUnselected=13\r\n"
                        "Disabled=3\r\n[Skin - Main]\r\nBackgroundType=0\r\nBackgroundPath=\r\n"
                        "BackgroundStyle=0\r\n[Skin - Open]\r\nBackgroundType=0\r\n"
                        "BackgroundPath=\r\nBackgroundStyle=0\r\nTextColor=0\r\n"
                        "DisabledTextColor=8421504\r\nButtonTrackLook=1\r\nButtonHyperLook=1\r\n",
                        0),
            0u)
      << bytes;
  // Starting at 0 with EXPECT_GT means each named section must begin strictly after the one before
  // it, and all of them after the LED section at offset 0.
  std::size_t last = 0;
  for (std::string_view name : kSkinNames) {
    const std::size_t at = bytes.find("[Skin - " + std::string(name) + "]");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name << " is out of order";
    last = at;
  }
}

TEST(SkinsFileTest, WrittenFileReadsBackToTheSameBytes) {
  const SkinSet skins = UnusualSkins();
  const std::string bytes = Serialized(skins);
  const SkinSet read = Parsed(bytes);
  // Equality after parsing shows every field survives. Equal bytes after writing again show that
  // the writer's order and format are stable.
  EXPECT_EQ(read, skins);
  EXPECT_EQ(Serialized(read), bytes);

  // Saved over itself on disk, the file does not change by one byte.
  TempDir folder;
  const std::string path = folder / "modemwiz.ini";
  ASSERT_TRUE(skins.Save(path).ok);
  EXPECT_EQ(ReadBytes(path), bytes);
  SkinSet loaded;
  // Load followed by Save over the same file must reproduce it exactly, which also covers reading
  // from disk.
  loaded.Load(path);
  ASSERT_TRUE(loaded.Save(path).ok);
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(SkinsFileTest, SavingKeepsCommentsAndOtherSectionsAndReplacesValuesInPlace) {
  TempDir folder;
  const std::string path = folder / "modemwiz.ini";
  WriteBytes(path,
             "; looks of the plant's wizard\r\n[Skin - Com]\r\nBackgroundType=1\r\n"
             "Owner=maintenance\r\n[Other Tool]\r\nKey=Value\r\n");
  SkinSet skins;
  skins.Load(path);
  // BackgroundType=1 reads as the wizard graphic.
  EXPECT_EQ(skins.Record(SkinOwner::Com).background_type, kWizardGraphic);
  skins.Record(SkinOwner::Com).background_type = kNoGraphic;
  ASSERT_TRUE(skins.Save(path).ok);
  const std::string bytes = ReadBytes(path);
  // The comment line, the key order and the unknown Owner key stay where they were; only the value
  // changes, and no graphic is written as -1.
  EXPECT_EQ(bytes.rfind("; looks of the plant's wizard\r\n[Skin - Com]\r\nBackgroundType=-1\r\n"
                        "Owner=maintenance\r\n",
                        0),
            0u)
      << bytes;
  // A section the set does not own survives the save.
  EXPECT_NE(bytes.find("[Other Tool]\r\nKey=Value\r\n"), std::string::npos);
}

TEST(SkinsFileTest, OutOfRangeValuesAreKeptAsReadAndDrawnSensibly) {
  const SkinSet skins = Parsed(
      "[Skin - LEDs]\r\nOn=40\r\nOff=-1\r\nSelected=19\r\nUnselected=18\r\nDisabled=abc\r\n"
      "[Skin - Com]\r\nBackgroundType=7\r\nBackgroundStyle=-3\r\n"
      "[Skin - Write]\r\nBackgroundType=-5\r\nBackgroundStyle=11\r\n");
  // Kept as read ("abc" reads as 0, as the platform's integer read gives) ...
  EXPECT_EQ(skins.graphics.positions, (std::array<int32_t, 5>{40, -1, 19, 18, 0}));
  EXPECT_EQ(skins.Record(SkinOwner::Com).background_type, 7);
  EXPECT_EQ(skins.Record(SkinOwner::Com).background_style, -3);
  // ... drawn with the use's default graphic, the stone graphic and a tiled placement.
  EXPECT_EQ(skins.graphics.BitmapId(CheckUse::On), 223);
  EXPECT_EQ(skins.graphics.BitmapId(CheckUse::Off), 224);
  EXPECT_EQ(skins.graphics.BitmapId(CheckUse::Selected), 223);
  EXPECT_EQ(skins.graphics.BitmapId(CheckUse::Unselected), 201);
  EXPECT_EQ(skins.graphics.BitmapId(CheckUse::Disabled), 200);
  for (SkinOwner owner : {SkinOwner::Com, SkinOwner::Write}) {
    const SkinRecord& record = skins.Record(owner);
    // Types 7 and -5 still paint a background. Drawn as stone at the default depth, with styles -3
    // and 11 falling back to Tile.
    EXPECT_TRUE(record.PaintsBackground());
    EXPECT_EQ(record.DrawingType(), kStoneGraphic);
    EXPECT_EQ(skins.BackgroundBitmapId(owner), kStoneBitmapDeep);
    EXPECT_EQ(record.DrawingStyle(), BackgroundStyle::Tile);
  }
  // A save writes them back unchanged.
  EXPECT_NE(Serialized(skins).find("[Skin - LEDs]\r\nOn=40\r\nOff=-1\r\nSelected=19\r\n"),
            std::string::npos);
  EXPECT_NE(Serialized(skins).find("[Skin - Com]\r\nBackgroundType=7\r\nBackgroundPath=\r\n"
                                   "BackgroundStyle=-3\r\n"),
            std::string::npos);
}

TEST(SkinsFileTest, ApplyPendingIsTakenOnce) {
  SkinSet skins;
  // TakeApplyPending returns the mark and clears it, so only the first take after a mark is true.
  EXPECT_FALSE(skins.TakeApplyPending(SkinOwner::Modem3));
  skins.MarkApplyPending(SkinOwner::Modem3);
  EXPECT_TRUE(skins.TakeApplyPending(SkinOwner::Modem3));
  EXPECT_FALSE(skins.TakeApplyPending(SkinOwner::Modem3));
}

TEST(SkinsFileTest, PagesWearTheirOwnSkins) {
  // The general modem page wears Modem1, and each model page wears its own numbered skin.
  const std::pair<PageId, SkinOwner> cases[] = {
      {PageId::Open, SkinOwner::Open},           {PageId::Com, SkinOwner::Com},
      {PageId::SelfDial, SkinOwner::Modem2},     {PageId::Rs485, SkinOwner::Modem3},
      {PageId::LeasedLine, SkinOwner::Modem4},   {PageId::Advanced, SkinOwner::Modem5},
      {PageId::GeneralModem, SkinOwner::Modem1}, {PageId::Write, SkinOwner::Write}};
  for (const auto& [page, owner] : cases) {
    EXPECT_EQ(SkinOwnerOf(page), owner) << static_cast<int>(page);
  }
}

// --- Skin Selection dialog ----------------------------------------------------------------

class SkinSelectionTest : public testing::SheetFixture {
 protected:
  // The fixture's own folder, so SkinFilePath never points at the real settings.
  TempDir config;
  // Declared after config so the folder exists before its path is exported; members are destroyed
  // in reverse, so the variable is restored before the folder goes.
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.path()};
};

TEST_F(SkinSelectionTest, ListsTheTenPartsAndStartsOnTheFrame) {
  SkinSelectionDialog dialog(sheet);
  const SkinSelectionDialogControls& controls = dialog.Controls();
  // Ten parts in skin order, with the frame first and selected.
  EXPECT_EQ(controls.pages.entries,
            (std::vector<std::string>{
                "VELNOR ORVANT Wizard Header/Footer", "Welcome to the Modem Wizard Page",
                "Communications Parameters Page", "Detect Modem Window", "Modem Parameters Page",
                "Self-Dial Parameters Page", "RS485/RS232 Modem Parameters Page",
                "Leased Line Configuration Page", "Advanced Feature Parameters Page",
                "Save/Write Your Configuration Page"}));
  EXPECT_EQ(controls.pages.selected, 0);
  EXPECT_EQ(controls.styles.entries.front(), "Tile");
  EXPECT_EQ(controls.styles.entries.back(), "BottomRight");
  EXPECT_EQ(controls.graphics[0].entries.size(), 19u);
  // Selected entries mirror the default positions On=12 and Disabled=3.
  EXPECT_EQ(controls.graphics[0].selected, 12);
  EXPECT_EQ(controls.graphics[4].selected, 3);
}

TEST_F(SkinSelectionTest, FrameShowsBlackAndGreyAndOffersNoColoursOrLooks) {
  sheet.skins.Record(SkinOwner::Main).text_colour = 0x123456;
  sheet.skins.Record(SkinOwner::Open).text_colour = 0x0000FF;
  SkinSelectionDialog dialog(sheet);
  // The frame's stored colour is ignored: the dialog shows fixed black and grey and turns the
  // colour and look controls off.
  EXPECT_EQ(dialog.Controls().text_colour, kBlackColourValue);
  EXPECT_EQ(dialog.Controls().disabled_text_colour, kGreyColourValue);
  EXPECT_FALSE(dialog.Controls().colours_enabled);
  EXPECT_FALSE(dialog.Controls().looks_enabled);
  // With the controls off, a chosen colour is dropped.
  dialog.OnTextColourChosen(0x00FF00);  // a disabled button cannot change it
  EXPECT_EQ(dialog.Controls().text_colour, kBlackColourValue);

  dialog.OnPageSelected(static_cast<int>(SkinOwner::Open));
  // The Open page shows its stored colour and turns the controls back on.
  EXPECT_EQ(dialog.Controls().text_colour, 0x0000FF);
  EXPECT_TRUE(dialog.Controls().colours_enabled);
  EXPECT_TRUE(dialog.Controls().looks_enabled);
}

TEST_F(SkinSelectionTest, NoGraphicOnOnePageLeavesTheOthers) {
  const SkinSet before = sheet.skins;
  SkinSelectionDialog dialog(sheet);
  dialog.OnPageSelected(static_cast<int>(SkinOwner::Modem4));
  dialog.OnBackgroundTypeChosen(kNoGraphic);
  EXPECT_EQ(dialog.Controls().background_type, kNoGraphic);
  // OK changes only the selected part's record and marks only that part pending apply.
  EXPECT_TRUE(dialog.OnOk());
  for (int skin = 0; skin < kSkinCount; ++skin) {
    const auto owner = static_cast<SkinOwner>(skin);
    if (owner == SkinOwner::Modem4) {
      EXPECT_EQ(sheet.skins.Record(owner).background_type, kNoGraphic);
      EXPECT_TRUE(sheet.skins.TakeApplyPending(owner));
    } else {
      EXPECT_EQ(sheet.skins.Record(owner), before.Record(owner)) << kSkinNames[skin];
    }
  }
}

TEST_F(SkinSelectionTest, BackgroundChoicesNameTheirGraphicForTheDisplay) {
  struct Case {
    int depth;
    int32_t type;
    int bitmap;
  };
  const Case cases[] = {{24, kStoneGraphic, 194},
                        {24, kWizardGraphic, 193},
                        {4, kStoneGraphic, 195},
                        {4, kWizardGraphic, 197}};
  for (const Case& c : cases) {
    sheet.skins.display_depth = c.depth;
    SkinSelectionDialog dialog(sheet);
    // preview_generation grows with each redraw, so comparing it shows whether a choice redrew the
    // preview.
    const int generation = dialog.Controls().preview_generation;
    dialog.OnBackgroundTypeChosen(c.type);
    // The preview's bitmap follows sheet.skins.display_depth, read when the dialog is built.
    EXPECT_EQ(dialog.Controls().background_bitmap_id, c.bitmap);
    EXPECT_GT(dialog.Controls().preview_generation, generation);
  }
}

TEST_F(SkinSelectionTest, PathRedrawsThePreviewOnlyForAFileOrWhenEmptied) {
  const std::string picture = config / "floor.png";
  WriteBytes(picture, "not really a picture");
  struct Case {
    std::string path;
    bool redraws;
  };
  // A partial name and a folder leave the preview as it was. An existing file or an empty path
  // redraws it; the file's content is not checked.
  const Case cases[] = {{config / "flo", false},
                        {picture, true},
                        {config.path(), false},  // a folder
                        {"", true}};
  SkinSelectionDialog dialog(sheet);
  dialog.OnPageSelected(static_cast<int>(SkinOwner::Com));
  for (const Case& c : cases) {
    const int generation = dialog.Controls().preview_generation;
    dialog.OnBackgroundPathChanged(c.path);
    EXPECT_EQ(dialog.Controls().preview_generation > generation, c.redraws) << c.path;
    // The working record takes the text either way.
    EXPECT_EQ(dialog.ShownRecord().background_path, c.path);
  }
}

TEST_F(SkinSelectionTest, OkStoresAndSavesTheFile) {
  SkinSelectionDialog dialog(sheet);
  dialog.OnGraphicSelected(CheckUse::On, 4);
  dialog.OnGraphicSelected(CheckUse::Disabled, 16);
  dialog.OnPageSelected(static_cast<int>(SkinOwner::Write));
  dialog.OnBackgroundTypeChosen(kWizardGraphic);
  dialog.OnBackgroundStyleSelected(static_cast<int>(BackgroundStyle::BottomRight));
  dialog.OnDisabledTextColourChosen(0x00C0C0C0);
  dialog.OnTrackLookClicked(false);
  // Changes live in the dialog until OK, so the sheet still has the default position.
  EXPECT_EQ(sheet.skins.graphics.Position(CheckUse::On), 12) << "changed before OK";

  EXPECT_TRUE(dialog.OnOk());
  // Positions 4 and 16 give these ids. Hyper look was never touched and keeps its default 1.
  EXPECT_EQ(sheet.skins.graphics.BitmapId(CheckUse::On), 186);
  EXPECT_EQ(sheet.skins.graphics.BitmapId(CheckUse::Disabled), 219);
  const SkinRecord& write = sheet.skins.Record(SkinOwner::Write);
  EXPECT_EQ(write.background_type, kWizardGraphic);
  EXPECT_EQ(write.DrawingStyle(), BackgroundStyle::BottomRight);
  EXPECT_EQ(write.disabled_text_colour, 0x00C0C0C0);
  EXPECT_EQ(write.button_track_look, 0);
  EXPECT_EQ(write.button_hyper_look, 1);

  SkinSet reloaded;
  reloaded.Load(SkinFilePath());
  // apply_pending is zeroed on both sides so that only what the file holds is compared.
  for (SkinRecord& record : reloaded.records) {
    record.apply_pending = 0;
  }
  SkinSet stored = sheet.skins;
  for (SkinRecord& record : stored.records) {
    record.apply_pending = 0;
  }
  EXPECT_EQ(reloaded, stored);
  // A successful save reports nothing.
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(SkinSelectionTest, ClosingWithoutOkLeavesTheSheetAndTheFileAlone) {
  const SkinSet before = sheet.skins;
  {
    // The dialog is destroyed without OK, which must leave no trace in the sheet and create no
    // file.
    SkinSelectionDialog dialog(sheet);
    dialog.OnGraphicSelected(CheckUse::Off, 1);
    dialog.OnBackgroundTypeChosen(kNoGraphic);
    dialog.OnBackgroundPathChanged("/tmp");
  }
  EXPECT_EQ(sheet.skins, before);
  EXPECT_FALSE(std::filesystem::exists(SkinFilePath()));
}

TEST_F(SkinSelectionTest, OutOfRangeChoicesShowWhatIsDrawnAndStayUntilChanged) {
  sheet.skins.graphics.Position(CheckUse::On) = 40;
  sheet.skins.Record(SkinOwner::Main).background_style = -3;
  sheet.skins.Record(SkinOwner::Main).background_type = 7;
  SkinSelectionDialog dialog(sheet);
  // The dialog shows what is drawn: position 40 shows On's default 12, style -3 shows Tile, and
  // type 7 shows stone.
  EXPECT_EQ(dialog.Controls().graphics[0].selected, 12);
  EXPECT_EQ(dialog.Controls().styles.selected, 0);
  EXPECT_EQ(dialog.Controls().background_type, kStoneGraphic);
  // Position 19 lies past the last entry, so the choice is refused.
  dialog.OnGraphicSelected(CheckUse::On, 19);  // not in the table: refused
  EXPECT_TRUE(dialog.OnOk());
  // Controls the person left alone do not overwrite the raw values on OK.
  EXPECT_EQ(sheet.skins.graphics.Position(CheckUse::On), 40);
  EXPECT_EQ(sheet.skins.Record(SkinOwner::Main).background_type, 7);
}

TEST_F(SkinSelectionTest, FailedSaveIsReportedAndTheLooksStillHold) {
  // The settings folder cannot be made beneath a plain file.
  const std::string blocker = config / "blocker";
  WriteBytes(blocker, "");
  // Overrides the fixture's variable for this test only, restored in reverse order at scope end.
  ScopedEnv unreachable("XDG_CONFIG_HOME", blocker + "/sub");
  SkinSelectionDialog dialog(sheet);
  dialog.OnPageSelected(static_cast<int>(SkinOwner::Open));
  dialog.OnBackgroundTypeChosen(kWizardGraphic);
  // OnOk returns false and reports one error naming the full file path.
  EXPECT_FALSE(dialog.OnOk());
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].kind, "error");
  EXPECT_EQ(ui.events[0].text.rfind("The skin settings could not be saved to " + blocker +
                                        "/sub/orvant-wizard/modemwiz.ini:\n",
                                    0),
            0u)
      << ui.events[0].text;
  // The failed save still leaves the new looks in the sheet.
  EXPECT_EQ(sheet.skins.Record(SkinOwner::Open).background_type, kWizardGraphic);
}

}  // namespace
}  // namespace orvant
