/*
 * Tests how help documents are found: DocumentationFolders derives the search folders from the
 * program's path, and LocateHelpPage takes each document from the first folder that holds it as a
 * file, or reports where it looked.
 */
#include "app/help_documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/help.h"
#include "app_test_util.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;

// The share/orvant-wizard folder under the parent of the program's folder comes first, then the
// program's own folder; a bare program name gives paths relative to the current folder.
TEST(HelpDocumentsTest, FoldersAreTheInstallationPrefixThenBesideTheProgram) {
  struct Case {
    const char* executable;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"/usr/bin/orvant-wizard", {"/usr/share/orvant-wizard", "/usr/bin"}},
      {"/usr/local/bin/orvant-wizard", {"/usr/local/share/orvant-wizard", "/usr/local/bin"}},
      // The build folder keeps its copy where the programs and the test programs both look.
      {"/work/build/src/orvant-wizard", {"/work/build/share/orvant-wizard", "/work/build/src"}},
      {"/work/build/tests/gui_help_window_test",
       {"/work/build/share/orvant-wizard", "/work/build/tests"}},
      {"orvant-wizard", {"../share/orvant-wizard", "."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocumentationFolders(c.executable), c.expected) << c.executable;
  }
}

TEST(HelpDocumentsTest, EachDocumentComesFromTheFirstFolderThatHoldsIt) {
  TempDir temp;
  const std::string installed = temp / "share";
  const std::string beside = temp / "bin";
  std::filesystem::create_directories(installed);
  std::filesystem::create_directories(beside);
  WriteFile(installed + "/user-guide.md", "# Guide\n");
  // Both folders hold the guide, so the installed copy must win; only the second folder holds
  // LICENSE.
  WriteFile(beside + "/user-guide.md", "# Other guide\n");
  WriteFile(beside + "/LICENSE", "Apache License\n");
  const std::vector<std::string> folders = {installed, beside};

  // The topic's anchor is passed through, and a found page leaves missing_text empty.
  const HelpPage guide =
      LocateHelpPage(HelpTopic{HelpDocument::kUserGuide, "the-terminal"}, folders);
  EXPECT_EQ(guide.path, installed + "/user-guide.md");
  EXPECT_TRUE(guide.markdown);
  EXPECT_EQ(guide.anchor, "the-terminal");
  EXPECT_EQ(guide.caption, "User Guide - VELNOR ORVANT Wizard");
  EXPECT_TRUE(guide.missing_text.empty());

  // LICENSE is plain text, so markdown is false.
  const HelpPage licence = LocateHelpPage(HelpTopic{HelpDocument::kLicence, ""}, folders);
  EXPECT_EQ(licence.path, beside + "/LICENSE");
  EXPECT_FALSE(licence.markdown);
  EXPECT_EQ(licence.caption, "Software License - VELNOR ORVANT Wizard");

  // A folder of that name does not count.
  std::filesystem::remove(installed + "/user-guide.md");
  // A folder named like the document now sits where the file was, so the search must fall through
  // to the second folder.
  std::filesystem::create_directories(installed + "/user-guide.md");
  // A default HelpTopic resolves to the user guide here.
  EXPECT_EQ(LocateHelpPage(HelpTopic{}, folders).path, beside + "/user-guide.md");
}

TEST(HelpDocumentsTest, AMissingDocumentSaysWhereItWasLookedFor) {
  // The injected existence check answers false for every path, so the result does not depend on
  // the disk.
  const HelpPage page = LocateHelpPage(HelpTopic{HelpDocument::kLicence, ""},
                                       {"/usr/share/orvant-wizard", "/usr/bin"},
                                       [](const std::string&) { return false; });
  EXPECT_TRUE(page.path.empty());
  EXPECT_EQ(page.missing_text,
            "Software License could not be found: no file LICENSE in any of the folders where "
            "the wizard looks for it:\n    /usr/share/orvant-wizard\n    /usr/bin");
}

}  // namespace
}  // namespace orvant
