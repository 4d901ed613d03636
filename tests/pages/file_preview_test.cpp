/*
 * Tests the helpers behind the open and save dialogs for configuration files, and the FilePreview
 * state that pairs a chosen path with a description. ParseFileFilter splits a pipe-separated
 * filter into labels and semicolon-separated patterns. SplitInitialName, WithDefaultExtension and
 * NearestExistingFolder shape the dialog's starting folder and its result path, while the
 * description converters move text between CRLF and the edit box's line feeds. The FilePreview
 * tests build files in a temporary folder: open mode must show a file's description read-only and
 * accept only existing files, and save mode must keep the typed description and add the extension.
 */
#include "pages/file_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_test_util.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;

// A label needs patterns after it, and the closing "||" ends the list. Input without any "|"
// yields no entries.
TEST(FileFilterTest, SplitsLabelsAndPatterns) {
  EXPECT_EQ(ParseFileFilter("Industrial Modem Files (*.qmx)|*.qmx||"),
            (std::vector<FileFilterEntry>{{"Industrial Modem Files (*.qmx)", {"*.qmx"}}}));
  EXPECT_EQ(
      ParseFileFilter("All Files (*.*)|*.*|Modem|*.qmx;*.ini||"),
      (std::vector<FileFilterEntry>{{"All Files (*.*)", {"*.*"}}, {"Modem", {"*.qmx", "*.ini"}}}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_TRUE(ParseFileFilter("Label without patterns").empty());
}

struct LocationCase {
  std::string initial_name;
  InitialLocation location;
};

// The folder is everything before the last slash, except that a name directly under the root keeps
// "/" as its folder. A name without a slash gets an empty folder.
TEST(InitialLocationTest, SplitsTheFolderFromTheNameOrPattern) {
  const std::vector<LocationCase> cases = {
      {"/home/ann/VELNOR Tools/Projects/*.qmx", {"/home/ann/VELNOR Tools/Projects", "*.qmx"}},
      {"/data/plant.qmx", {"/data", "plant.qmx"}},
      {"/plant.qmx", {"/", "plant.qmx"}},
      {"plant.qmx", {"", "plant.qmx"}},
      {"", {"", ""}},
  };
  for (const LocationCase& test : cases) {
    EXPECT_EQ(SplitInitialName(test.initial_name), test.location) << test.initial_name;
  }
}

// Only the last path component is checked for a dot, and a path ending in a slash has no file
// name, so it gets no extension.
TEST(DefaultExtensionTest, IsAddedOnlyToANameWithoutExtension) {
  EXPECT_EQ(WithDefaultExtension("/data/plant", "qmx"), "/data/plant.qmx");
  EXPECT_EQ(WithDefaultExtension("/data/plant.qmx", "qmx"), "/data/plant.qmx");
  EXPECT_EQ(WithDefaultExtension("/data/plant.old", "qmx"), "/data/plant.old");
  // A dot in a folder name is not the file's extension.
  EXPECT_EQ(WithDefaultExtension("/data/v1.2/plant", "qmx"), "/data/v1.2/plant.qmx");
  EXPECT_EQ(WithDefaultExtension("/data/", "qmx"), "/data/");
}

// Converting for the box turns CRLF into LF. Converting back turns each lone LF into CRLF and
// leaves existing CRLF pairs alone, so text already in CRLF is not doubled.
TEST(DescriptionLinesTest, TheBoxWorksWithLineFeedsTheConfigurationWithCrLf) {
  EXPECT_EQ(DescriptionToEditText("Pump 7\r\nNorth"), "Pump 7\nNorth");
  EXPECT_EQ(DescriptionFromEditText("Pump 7\nNorth\n"), "Pump 7\r\nNorth\r\n");
  EXPECT_EQ(DescriptionFromEditText("Pump 7\r\nNorth"), "Pump 7\r\nNorth");
}

class FilePreviewTest : public ::testing::Test {
 protected:
  // plant.qmx has a two-line description, bare.qmx has the section but no description, and sub.qmx
  // is a folder with a file-like name, so each kind of selection can be tried.
  FilePreviewTest() {
    WriteFile(dir / "plant.qmx",
              "[Modem Settings]\r\nDescription=Pump station 7\r\n"
              "Description 2=North\r\nDescription Lines=2\r\n");
    WriteFile(dir / "bare.qmx", "[Modem Settings]\r\nModem Type=\r\n");
    std::filesystem::create_directory(dir / "sub.qmx");
  }
  TempDir dir;
};

// The Projects folder of a fresh installation may not exist yet: the dialog opens in the
// nearest folder above it, not wherever a dialog happened to be last.
TEST_F(FilePreviewTest, DialogFolderIsTheNearestThatExists) {
  struct Case {
    std::string folder, expected;
  };
  // An existing folder comes back as given, trailing slash included; otherwise parents are tried
  // until one exists. A path through a regular file climbs past it. Empty input, and a relative
  // path with no existing parent, both give an empty result.
  for (const Case& c :
       {Case{dir.path(), dir.path()}, Case{dir / "sub.qmx/", dir / "sub.qmx/"},
        Case{dir / "Projects", dir.path()}, Case{dir / "Tools/Projects/2026", dir.path()},
        Case{dir / "plant.qmx/Projects", dir.path()},  // a file, not a folder
        Case{"/", "/"}, Case{"", ""}, Case{"nowhere/at/all", ""}}) {
    EXPECT_EQ(NearestExistingFolder(c.folder), c.expected) << c.folder;
  }
}

TEST_F(FilePreviewTest, OpenModeShowsTheSelectedFilesDescriptionReadOnly) {
  FilePreview preview(OpenConfigurationRequest(dir / "*.qmx"));
  EXPECT_TRUE(preview.DescriptionReadOnly());
  // The description is rebuilt from the Description and Description 2 keys, joined by CRLF.
  preview.OnSelectionChanged(dir / "plant.qmx");
  EXPECT_EQ(preview.Description(), "Pump station 7\r\nNorth");
  preview.OnDescriptionEdited("typed over");  // read-only: ignored
  EXPECT_EQ(preview.Description(), "Pump station 7\r\nNorth");
  // A file without a description, a folder and a missing file each clear the box rather than keep
  // the previous text.
  for (const std::string name : {"bare.qmx", "sub.qmx", "missing.qmx"}) {
    preview.OnSelectionChanged(dir / name);
    EXPECT_EQ(preview.Description(), "") << name;
  }
}

TEST_F(FilePreviewTest, OpenModeTakesOnlyAnExistingFile) {
  FilePreview preview(OpenConfigurationRequest(""));
  // In open mode Acceptable needs an existing regular file, so both a misspelled name and a folder
  // are refused.
  EXPECT_TRUE(preview.Acceptable(dir / "plant.qmx"));
  EXPECT_FALSE(preview.Acceptable(dir / "typo.qmx"));
  EXPECT_FALSE(preview.Acceptable(dir / "sub.qmx"));
  EXPECT_EQ(preview.Choice(dir / "plant.qmx").path, dir / "plant.qmx");
}

TEST_F(FilePreviewTest, SaveModeStartsWithTheDescriptionAndTakesWhatIsTyped) {
  // The description passed to the save request becomes the box's starting text, and the box is
  // editable.
  FilePreview preview(SaveConfigurationRequest("", "Pump station"));
  EXPECT_FALSE(preview.DescriptionReadOnly());
  EXPECT_EQ(preview.Description(), "Pump station");
  preview.OnSelectionChanged(dir / "plant.qmx");  // saving shows no other file's description
  EXPECT_EQ(preview.Description(), "Pump station");
  preview.OnDescriptionEdited("Pump station 8");
  EXPECT_TRUE(preview.Acceptable(dir / "new"));
  // The chosen path gets the default qmx extension and carries the edited description.
  EXPECT_EQ(preview.Choice(dir / "new"), (FileChoice{dir / "new.qmx", "Pump station 8"}));
}

}  // namespace
}  // namespace orvant
