#include "app/locale_name.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>

#include "app_test_util.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;

TEST(LocaleNameTest, CountryAndPreselection) {
  const std::vector<std::string> countries = {
      "Austria", "Germany", "India", "Indonesia", "United Kingdom", "United States of America"};
  struct Case {
    std::string locale_name;
    std::string country;
    int selected;
  };
  const Case cases[] = {
      {"German_Germany.1252", "Germany", 1},
      {"English_United States.1252", "United States", 5},
      {"English_United Kingdom.UTF-8", "United Kingdom", 4},
      {"Hindi_India.UTF-8", "India", 2},  // before "Indonesia"
      {"x_indo.1252", "indo", 3},         // case ignored
      {"German_Austria.1252.old", "Austria", 0},
      {"C", "", -1},                    // no underscore
      {"German_Germany", "", -1},       // no dot
      {"German.1252_Germany", "", -1},  // no dot after the underscore
      {"English_.1252", "", -1},        // empty country names no entry
      {"French_France.1252", "France", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountryFromLocaleName(c.locale_name), c.country) << c.locale_name;
    EXPECT_EQ(PreselectCountry(countries, c.locale_name), c.selected) << c.locale_name;
  }
  EXPECT_EQ(PreselectCountry({}, "German_Germany.1252"), -1);
}

TEST(LocaleNameTest, ComposesLanguageTerritoryAndCodeset) {
  struct Case {
    std::string language, territory, codeset, expected;
  };
  const Case cases[] = {
      {"English", "United States", "ISO-8859-1", "English_United States.ISO-8859-1"},
      {"German", "Germany", "UTF-8", "German_Germany.UTF-8"},
      {"Esperanto", "", "UTF-8", "Esperanto.UTF-8"},
      {"", "ISO", "ANSI_X3.4-1968", "C"},  // what the C locale says of itself
      {"", "", "UTF-8", "C"},              // C.UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeWindowsLocaleName(c.language, c.territory, c.codeset), c.expected);
  }
}

TEST(LocaleNameTest, PlainLocalesAreC) {
  EXPECT_EQ(WindowsStyleLocaleNameFor("C"), "C");
  EXPECT_EQ(WindowsStyleLocaleNameFor("POSIX"), "C");
  EXPECT_EQ(WindowsStyleLocaleNameFor("C.UTF-8"), "C");
  EXPECT_EQ(WindowsStyleLocaleNameFor("xx_NOT_INSTALLED.UTF-8"), "C");
  // The test program runs in the C locale unless told otherwise.
  EXPECT_EQ(WindowsStyleLocaleName(), "C");
}

// Builds a real locale with the system's locale compiler so the names come from the locale
// data itself; skipped where the compiler or its sources are not installed.
TEST(LocaleNameTest, ReadsTheNamesOfAnInstalledLocale) {
  TempDir temp;
  const std::string command = "localedef --quiet -c -i de_DE -f ISO-8859-1 --no-archive '" +
                              (temp / "de_DE.ISO-8859-1") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1 ||
      !std::ifstream(temp / "de_DE.ISO-8859-1/LC_IDENTIFICATION")) {
    GTEST_SKIP() << "localedef or the de_DE locale source is not available";
  }
  ScopedEnv locpath("LOCPATH", temp.path());
  const std::string expected = "German_Germany.ISO-8859-1";
  EXPECT_EQ(WindowsStyleLocaleNameFor("de_DE.ISO-8859-1"), expected);

  // The same through the program's own locale, which stays as it was.
  const std::string before = setlocale(LC_ALL, nullptr);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.ISO-8859-1"), nullptr);
  EXPECT_EQ(WindowsStyleLocaleName(), expected);
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "de_DE.ISO-8859-1");
  setlocale(LC_ALL, before.c_str());

  EXPECT_EQ(PreselectCountry({"France", "Germany"}, expected), 1);
}

}  // namespace
}  // namespace orvant
