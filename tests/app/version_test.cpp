#include "app/version.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvant {
namespace {

TEST(VersionTest, VersionAndBuildDateInTheUsualShape) {
  // e.g. "V2.11 12DEC26": major.minor, then day, month abbreviation and year of the build.
  static const std::regex shape(
      "V[0-9]+\\.[0-9]+ (0[1-9]|[12][0-9]|3[01])"
      "(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)[0-9]{2}");
  EXPECT_TRUE(std::regex_match(VersionText(), shape)) << VersionText();
}

}  // namespace
}  // namespace orvant
