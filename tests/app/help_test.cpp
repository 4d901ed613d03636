#include "app/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app_test_util.h"

namespace orvant {
namespace {

using app_test::ReadFile;
using app_test::ScopedEnv;
using app_test::TempDir;
using app_test::WaitForFile;
using app_test::WriteFile;

TEST(HelpRouterTest, RequestsMapToViewerCalls) {
  struct Case {
    unsigned command;
    unsigned data;
    HtmlHelpCall expected;
  };
  const Case cases[] = {
      // The index shows the default topic; its data is not passed on.
      {kHelpCommandIndex, 0, {kHtmlHelpDisplayTopic, 0}},
      {kHelpCommandIndex, 77, {kHtmlHelpDisplayTopic, 0}},
      {kHelpCommandContext, kSoftwareLicenceHelpContext, {kHtmlHelpContext, 131500}},
      {kHelpCommandContext, 0x20064, {kHtmlHelpContext, 0x20064}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlHelpCallFor(c.command, c.data), c.expected) << c.command << "/" << c.data;
  }
}

// Records what the router hands to the viewer.
struct ViewerLog {
  std::vector<std::string> paths;
  std::vector<HtmlHelpCall> calls;
  bool result = true;
  HelpRouter::Launcher Launcher() {
    return [this](const std::string& path, const HtmlHelpCall& call) {
      paths.push_back(path);
      calls.push_back(call);
      return result;
    };
  }
};

TEST(HelpRouterTest, UsesTheSameFileBesideTheProgramForEveryRequest) {
  TempDir temp;
  WriteFile(temp / "orvant.chm", "help");
  int asked = 0;
  // The program's path is asked for once; later answers must not move the help file.
  auto executable = [&]() {
    ++asked;
    return asked == 1 ? temp / "orvant-wizard" : std::string("/elsewhere/orvant-wizard");
  };
  ViewerLog viewer;
  HelpRouter router(executable, viewer.Launcher());
  EXPECT_TRUE(router.HelpPath().empty());

  EXPECT_TRUE(router.ShowHelpContext(kSoftwareLicenceHelpContext));
  EXPECT_TRUE(router.ShowHelpIndex());
  EXPECT_TRUE(router.ShowHelpContext(0x20064));

  EXPECT_EQ(asked, 1);
  EXPECT_EQ(router.HelpPath(), temp / "orvant.chm");
  EXPECT_EQ(viewer.paths, std::vector<std::string>(3, temp / "orvant.chm"));
  const std::vector<HtmlHelpCall> expected = {
      {kHtmlHelpContext, 131500}, {kHtmlHelpDisplayTopic, 0}, {kHtmlHelpContext, 0x20064}};
  EXPECT_EQ(viewer.calls, expected);
}

TEST(HelpRouterTest, MissingHelpFileDoesNothing) {
  TempDir temp;
  ViewerLog viewer;
  HelpRouter router([&] { return temp / "orvant-wizard"; }, viewer.Launcher());
  EXPECT_FALSE(router.ShowHelpIndex());
  EXPECT_FALSE(router.ShowHelpContext(kSoftwareLicenceHelpContext));
  EXPECT_TRUE(viewer.paths.empty());

  // A help file installed while the program runs is found at the same place.
  WriteFile(temp / "orvant.chm", "help");
  EXPECT_TRUE(router.ShowHelpIndex());
  ASSERT_EQ(viewer.paths.size(), 1u);
}

TEST(HelpRouterTest, ViewerFailureIsReported) {
  TempDir temp;
  WriteFile(temp / "orvant.chm", "help");
  ViewerLog viewer;
  viewer.result = false;
  HelpRouter router([&] { return temp / "orvant-wizard"; }, viewer.Launcher());
  EXPECT_FALSE(router.ShowHelpIndex());
  EXPECT_EQ(viewer.paths.size(), 1u);
}

// Records what the router hands to the wizard's own help window.
struct GuideLog {
  std::vector<HelpPage> pages;
  HelpRouter::GuideViewer Viewer() {
    return [this](const HelpPage& page) {
      pages.push_back(page);
      return true;
    };
  }
};

TEST(HelpRouterTest, WithoutAHelpFileTheHelpWindowShowsTheRequestsSection) {
  TempDir temp;
  const std::string docs = temp / "share/orvant-wizard";
  std::filesystem::create_directories(docs);
  std::filesystem::create_directories(temp / "bin");
  WriteFile(docs + "/user-guide.md", "# Guide\n## The terminal\n");
  WriteFile(docs + "/LICENSE", "Apache License\n");
  ViewerLog viewer;
  GuideLog guide;
  HelpRouter router([&] { return temp / "bin/orvant-wizard"; }, viewer.Launcher());
  router.SetGuideViewer(guide.Viewer());

  EXPECT_TRUE(router.ShowHelpIndex());
  EXPECT_TRUE(router.ShowHelpContext(kSoftwareLicenceHelpContext));
  EXPECT_TRUE(router.ShowHelpContext(kTerminalHelpContext));

  EXPECT_TRUE(viewer.paths.empty());
  ASSERT_EQ(guide.pages.size(), 3u);
  EXPECT_EQ(guide.pages[0].path, docs + "/user-guide.md");
  EXPECT_EQ(guide.pages[0].anchor, "");
  EXPECT_EQ(guide.pages[1].path, docs + "/LICENSE");
  EXPECT_FALSE(guide.pages[1].markdown);
  EXPECT_EQ(guide.pages[2].path, docs + "/user-guide.md");
  EXPECT_EQ(guide.pages[2].anchor, "the-terminal");
  const std::vector<std::string> folders = {docs, temp / "bin"};
  EXPECT_EQ(router.DocumentationSearchFolders(), folders);
}

TEST(HelpRouterTest, TheHelpFileBesideTheProgramGoesFirst) {
  TempDir temp;
  WriteFile(temp / "orvant.chm", "help");
  ViewerLog viewer;
  GuideLog guide;
  HelpRouter router([&] { return temp / "orvant-wizard"; }, viewer.Launcher());
  router.SetGuideViewer(guide.Viewer());
  EXPECT_TRUE(router.ShowHelpContext(kTerminalHelpContext));
  EXPECT_EQ(viewer.paths.size(), 1u);
  EXPECT_TRUE(guide.pages.empty());

  // A desktop without a handler for the help file: the help window takes the request.
  viewer.result = false;
  EXPECT_TRUE(router.ShowHelpContext(kTerminalHelpContext));
  EXPECT_EQ(viewer.paths.size(), 2u);
  ASSERT_EQ(guide.pages.size(), 1u);
  EXPECT_EQ(guide.pages[0].anchor, "the-terminal");
}

// Children of this process that ended and were never reaped.
int ZombieChildren() {
  int zombies = 0;
  const std::string parent = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const std::string stat = ReadFile(entry.path().string() + "/stat");
    // "pid (name) state ppid ...": the name may hold blanks, so read after the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string state, ppid;
    fields >> state >> ppid;
    if (state == "Z" && ppid == parent) {
      ++zombies;
    }
  }
  return zombies;
}

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ASSERT_EQ(chmod(path.c_str(), 0700), 0);
}

TEST(HelpLaunchTest, DesktopHandlerGetsTheFileAndLeavesNoChild) {
  TempDir temp;
  // A stand-in for xdg-open that records its arguments.
  WriteScript(temp / "xdg-open", "printf '%s|' \"$@\" > '" + (temp / "args.tmp") + "'\nmv '" +
                                     (temp / "args.tmp") + "' '" + (temp / "args") + "'\n");
  ScopedEnv path("PATH", temp.path() + ":/usr/bin:/bin");

  ASSERT_TRUE(OpenWithDesktopHandler("/opt/help dir/orvant.chm", {kHtmlHelpContext, 131500}));
  ASSERT_TRUE(WaitForFile(temp / "args"));
  EXPECT_EQ(ReadFile(temp / "args"), "/opt/help dir/orvant.chm|");

  // The viewer runs on its own: nothing is left for us to reap.
  EXPECT_EQ(ZombieChildren(), 0);
}

TEST(HelpLaunchTest, MissingOrBrokenViewerGivesFalse) {
  TempDir temp;
  {
    ScopedEnv path("PATH", temp.path());
    EXPECT_EQ(FindInPath("xdg-open"), "");
    EXPECT_FALSE(OpenWithDesktopHandler("/x/orvant.chm", {}));
  }
  // Present but not startable: a file that is not executable is skipped, and one whose
  // interpreter is missing fails to start.
  WriteFile(temp / "not-executable", "#!/bin/sh\n");
  EXPECT_EQ(FindInPath(temp / "not-executable"), "");
  WriteFile(temp / "bad-interpreter", "#!/nonexistent/shell\n");
  ASSERT_EQ(chmod((temp / "bad-interpreter").c_str(), 0700), 0);
  EXPECT_FALSE(LaunchDetached(temp / "bad-interpreter", {"bad-interpreter"}));
  EXPECT_FALSE(LaunchDetached(temp / "missing", {"missing"}));
  EXPECT_EQ(ZombieChildren(), 0);
}

}  // namespace
}  // namespace orvant
