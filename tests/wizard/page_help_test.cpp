#include "wizard/page_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/help_documents.h"
#include "app/help_topics.h"

namespace orvant {
namespace {

// F1 on a page shows the guide's section about it: a renamed heading would leave it at the
// guide's start, and two pages must not share one section.
TEST(PageHelpTest, EveryPageLeadsToItsOwnHeadingOfTheGuide) {
  const std::string guide =
      app_test::ReadFile(std::string(ORVANT_SOURCE_DIR) + "/docs/" + kUserGuideFileName);
  ASSERT_FALSE(guide.empty());
  const std::vector<std::string> anchors = MarkdownHeadingAnchors(guide);
  std::set<std::string> used;
  for (int index = 0; index < kPageCount; ++index) {
    const std::string anchor = PageGuideAnchor(static_cast<PageId>(index));
    EXPECT_NE(std::find(anchors.begin(), anchors.end(), anchor), anchors.end())
        << "no heading makes the anchor #" << anchor;
    EXPECT_TRUE(used.insert(anchor).second) << anchor;
  }
}

}  // namespace
}  // namespace orvant
