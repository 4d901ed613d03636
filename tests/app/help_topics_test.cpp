/*
 * Checks that help requests open the right document and section, and that the user guide shipped
 * in docs agrees with that mapping. HelpTopicFor turns a help command and its data into a document
 * and an anchor. HeadingAnchor and MarkdownHeadingAnchors turn guide headings into the anchor
 * names that links and help requests use. The tests read the guide from the source tree, so
 * renaming a heading, breaking an internal link or dropping a picture fails the build.
 */
#include "app/help_topics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/help.h"
#include "app/help_documents.h"
#include "app_test_util.h"

namespace orvant {
namespace {

TEST(HelpTopicsTest, HelpRequestsLeadToTheirSections) {
  struct Case {
    unsigned command;
    unsigned data;
    HelpTopic expected;
  };
  // An empty anchor stands for the top of the document; the index command ignores its data value.
  const Case cases[] = {
      // "Run On-line Modem Documentation": the guide's start, with its contents.
      {kHelpCommandIndex, 0, {HelpDocument::kUserGuide, ""}},
      {kHelpCommandContext, kSoftwareLicenceHelpContext, {HelpDocument::kLicence, ""}},
      {kHelpCommandContext, kTerminalHelpContext, {HelpDocument::kUserGuide, "the-terminal"}},
      // A context the guide has no section for still opens the guide.
      {kHelpCommandContext, 0x20064, {HelpDocument::kUserGuide, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpTopicFor(c.command, c.data), c.expected) << c.command << "/" << c.data;
  }
}

// A renamed heading in the guide breaks the help buttons that lead to it: every section a help
// request leads to must be a heading of the guide as it is shipped.
TEST(HelpTopicsTest, EverySectionAHelpRequestLeadsToIsAHeadingOfTheGuide) {
  const std::string guide =
      app_test::ReadFile(std::string(ORVANT_SOURCE_DIR) + "/docs/" + kUserGuideFileName);
  ASSERT_FALSE(guide.empty());
  const std::vector<std::string> anchors = MarkdownHeadingAnchors(guide);
  // The context 0 leads to the guide with no anchor, so the check below skips it; only the
  // terminal context names a section here.
  for (const unsigned context : {kSoftwareLicenceHelpContext, kTerminalHelpContext, 0u}) {
    const HelpTopic topic = HelpTopicFor(kHelpCommandContext, context);
    if (topic.document == HelpDocument::kUserGuide && !topic.anchor.empty()) {
      EXPECT_NE(std::find(anchors.begin(), anchors.end(), topic.anchor), anchors.end())
          << "no heading makes the anchor #" << topic.anchor;
    }
  }
}

// Every link to a section within the guide ("](#anchor)") names one of its headings.
TEST(HelpTopicsTest, TheGuidesLinksBetweenSectionsLeadToHeadings) {
  const std::string guide =
      app_test::ReadFile(std::string(ORVANT_SOURCE_DIR) + "/docs/" + kUserGuideFileName);
  const std::vector<std::string> anchors = MarkdownHeadingAnchors(guide);
  int links = 0;
  // Each search restarts one byte past the previous match, so every "](#" in the guide is visited
  // once.
  for (std::size_t at = guide.find("](#"); at != std::string::npos;
       at = guide.find("](#", at + 1)) {
    const std::size_t start = at + 3;
    // The anchor runs from just after "](#" up to the next closing parenthesis.
    const std::string anchor = guide.substr(start, guide.find(')', start) - start);
    EXPECT_NE(std::find(anchors.begin(), anchors.end(), anchor), anchors.end())
        << "the link to #" << anchor << " leads nowhere";
    ++links;
  }
  // This keeps the test from passing when the guide has no internal links at all.
  EXPECT_GT(links, 0);
}

// Every picture the guide shows lies in docs/images (scripts/guide-pictures.sh renews them).
TEST(HelpTopicsTest, EveryPictureTheGuideShowsIsThere) {
  const std::string docs = std::string(ORVANT_SOURCE_DIR) + "/docs/";
  const std::string guide = app_test::ReadFile(docs + kUserGuideFileName);
  int pictures = 0;
  for (std::size_t at = guide.find("](images/"); at != std::string::npos;
       at = guide.find("](images/", at + 1)) {
    // Skipping only "](" keeps "images/" in the path, so it can be joined straight onto the docs
    // folder.
    const std::size_t start = at + 2;
    const std::string picture = guide.substr(start, guide.find(')', start) - start);
    EXPECT_TRUE(std::filesystem::is_regular_file(docs + picture)) << picture << " is missing";
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

TEST(HelpTopicsTest, HeadingAnchorsFollowTheRepositoryViews) {
  // Going by these cases, letters are lowercased, each space becomes a hyphen, and most
  // punctuation is dropped. Underscores and non-ASCII UTF-8 bytes are kept. For example, "The
  // \"+++\" guard time" loses its quotes and plus signs, and its two spaces around them give
  // "the--guard-time".
  const std::pair<const char*, const char*> cases[] = {
      {"The terminal", "the-terminal"},
      {"RS485/RS422 page", "rs485rs422-page"},
      {"The \"+++\" guard time", "the--guard-time"},
      {"Writing, reading back, saving and opening", "writing-reading-back-saving-and-opening"},
      {"Ports dialog: COM1 to COM9", "ports-dialog-com1-to-com9"},
      {"The `.qmx` file_format", "the-qmx-file_format"},
      {"Caf\xc3\xa9 set-up", "caf\xc3\xa9-set-up"},
  };
  for (const auto& [heading, anchor] : cases) {
    EXPECT_EQ(HeadingAnchor(heading), anchor) << heading;
  }
}

TEST(HelpTopicsTest, MarkdownHeadingsAreFoundOutsideCodeOnly) {
  // Only these lines count as headings: "# User guide", "## Detection ##" (closing marks and CR
  // dropped), "   ### Detection" (up to three leading spaces) and the last "## Detection" and "#".
  // A fence closes only on the same character, at least as long as the one that opened it. A
  // repeated anchor gets -1, -2 and so on, and a bare "#" gives an empty anchor.
  const std::string markdown =
      "# User guide\n"
      "Text with a #hash and\n"
      "## Detection ##\r\n"
      "#Not a heading\n"
      "    # indented code, not a heading\n"
      "```sh\n"
      "# a comment in a script\n"
      "~~~\n"
      "```\n"
      "   ### Detection\n"
      "####### seven marks, not a heading\n"
      "~~~~\n"
      "# inside\n"
      "~~~\n"
      "still inside\n"
      "~~~~\n"
      "## Detection\n"
      "#\n";
  const std::vector<std::string> expected = {"user-guide", "detection", "detection-1",
                                             "detection-2", ""};
  EXPECT_EQ(MarkdownHeadingAnchors(markdown), expected);
}

}  // namespace
}  // namespace orvant
