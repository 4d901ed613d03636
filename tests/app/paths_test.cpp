/*
 * Checks how the program finds its folders and files on Linux. This covers the per-user config
 * folder under XDG_CONFIG_HOME or the home folder, the home folder itself, and the installation
 * folder read from quillon.ini. It also covers the help file placed beside the executable and the
 * executable's own path. Each test sets HOME or XDG_CONFIG_HOME through ScopedEnv for its own
 * scope, since these functions read the environment on every call.
 */
#include "app/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "app_test_util.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;
using app_test::WriteFile;

TEST(AppPathsTest, ConfigDirectoryFollowsXdgConfigHome) {
  struct Case {
    std::optional<std::string> xdg_config_home;
    std::string expected;
  };
  // A trailing slash is dropped. Only an absolute XDG_CONFIG_HOME is used; anything else gives
  // HOME plus "/.config/orvant-wizard".
  const Case cases[] = {
      {"/cfg", "/cfg/orvant-wizard"},
      {"/cfg/", "/cfg/orvant-wizard"},
      // Unset, empty or relative: the default under the home folder.
      {std::nullopt, "/home/ann/.config/orvant-wizard"},
      {"", "/home/ann/.config/orvant-wizard"},
      {"relative/cfg", "/home/ann/.config/orvant-wizard"},
  };
  ScopedEnv home("HOME", "/home/ann");
  for (const Case& c : cases) {
    // A nullopt here leaves the variable unset for this case, as the "(unset)" trace label shows.
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    EXPECT_EQ(ConfigDirectory(), c.expected) << c.xdg_config_home.value_or("(unset)");
    EXPECT_EQ(ConfigFilePath("ports.ini"), c.expected + "/ports.ini");
  }
}

TEST(AppPathsTest, HomeFallsBackToPasswordDatabase) {
  // With HOME unset, HomeDirectory must still give a non-empty folder.
  ScopedEnv home("HOME", std::nullopt);
  const std::string found = HomeDirectory();
  EXPECT_FALSE(found.empty());
  EXPECT_EQ(DefaultInstallationDirectory(), found + "/VELNOR Tools");
}

TEST(AppPathsTest, MakeConfigDirectoryCreatesMissingFoldersPrivately) {
  TempDir temp;
  ScopedEnv xdg("XDG_CONFIG_HOME", temp / "a/b");
  ASSERT_TRUE(MakeConfigDirectory());
  struct stat info {};
  ASSERT_EQ(stat(ConfigDirectory().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the permission bits are compared: the folder must be readable, writable and searchable by
  // its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second call on a folder that already exists must still report success.
  EXPECT_TRUE(MakeConfigDirectory()) << "an existing folder is fine";
}

TEST(AppPathsTest, InstallationDirectoryComesFromQuillonIni) {
  struct Case {
    const char* name;
    std::optional<std::string> ini;  // nullopt: no file
    std::string expected;            // "" means the default
  };
  // Only Path32 inside [Installation Directory] is used, and CRLF line ends are accepted. The
  // explicit length of 6 keeps the leading NUL byte in the "broken bytes" content.
  const Case cases[] = {
      {"no file", std::nullopt, ""},
      {"key set", "[Installation Directory]\r\nPath32=/opt/VELNOR Tools\r\n", "/opt/VELNOR Tools"},
      {"other section", "[Other]\nPath32=/x\n", ""},
      {"key missing", "[Installation Directory]\nPath16=/x\n", ""},
      {"broken bytes", std::string("\x00\xff[[=\n", 6), ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so a quillon.ini from an earlier case cannot leak into the
    // next.
    TempDir temp;
    ScopedEnv xdg("XDG_CONFIG_HOME", temp.path());
    ScopedEnv home("HOME", temp / "home");
    ASSERT_TRUE(MakeConfigDirectory());
    if (c.ini) {
      WriteFile(ConfigFilePath("quillon.ini"), *c.ini);
    }
    // The default installation folder is the home folder plus "/VELNOR Tools".
    const std::string expected = c.expected.empty() ? temp / "home/VELNOR Tools" : c.expected;
    EXPECT_EQ(ReadInstallationDirectory(), expected) << c.name;
  }
}

TEST(AppPathsTest, UnreadableQuillonIniGivesDefault) {
  TempDir temp;
  ScopedEnv xdg("XDG_CONFIG_HOME", temp.path());
  ScopedEnv home("HOME", "/home/ann");
  ASSERT_TRUE(MakeConfigDirectory());
  // A folder where the file should be cannot be read as a file.
  ASSERT_EQ(mkdir(ConfigFilePath("quillon.ini").c_str(), 0700), 0);
  EXPECT_EQ(ReadInstallationDirectory(), "/home/ann/VELNOR Tools");
}

TEST(AppPathsTest, HelpFileLiesBesideTheProgram) {
  struct Case {
    std::string executable;
    std::string expected;
  };
  // The help file goes in the executable's folder. A path with no slash, or an empty one, falls
  // back to the current folder, "./".
  const Case cases[] = {
      {"/usr/bin/orvant-wizard", "/usr/bin/orvant.chm"},
      {"/opt/VELNOR Tools/bin/orvant-wizard", "/opt/VELNOR Tools/bin/orvant.chm"},
      {"/orvant-wizard", "/orvant.chm"},
      {"orvant-wizard", "./orvant.chm"},
      {"", "./orvant.chm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpFilePath(c.executable), c.expected) << c.executable;
  }
}

TEST(AppPathsTest, ExecutablePathIsThisProgram) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  // The path must name this test binary, so it is this process's own executable and not a value
  // taken from the environment.
  EXPECT_NE(path.find("orvant_unit_tests"), std::string::npos) << path;
}

}  // namespace
}  // namespace orvant
