#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "app_test_util.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;

bool WaitReadable(int fd, int timeout_ms) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, timeout_ms) == 1;
}

// The first copy serves one raise request while a later copy asks for it.
void ExpectRaiseGoesThrough(SingleInstance& primary, SingleInstance& secondary) {
  auto asked = std::async(std::launch::async, [&] { return secondary.RequestActivation(3000); });
  ASSERT_TRUE(WaitReadable(primary.ListenFd(), 3000));
  EXPECT_TRUE(primary.AcceptActivation());
  EXPECT_TRUE(asked.get());
}

TEST(SingleInstanceTest, SecondCopyRaisesTheFirst) {
  TempDir temp;
  auto first = SingleInstance::Acquire(temp.path());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsPrimary());
  EXPECT_GE(first->ListenFd(), 0);
  EXPECT_FALSE(first->AcceptActivation()) << "nobody asked yet, and it must not block";

  // A second open of the lock file conflicts even within one process.
  auto second = SingleInstance::Acquire(temp.path());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsPrimary());
  EXPECT_EQ(second->ListenFd(), -1);
  ExpectRaiseGoesThrough(*first, *second);
  // A third start while both still run is a later copy too.
  EXPECT_FALSE(SingleInstance::Acquire(temp.path())->IsPrimary());
}

TEST(SingleInstanceTest, ReleasedFirstCopyLetsTheNextOneBeFirst) {
  TempDir temp;
  auto first = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(first && first->IsPrimary());
  const std::string socket_path = first->SocketPath();
  first.reset();
  EXPECT_NE(access(socket_path.c_str(), F_OK), 0) << "a clean exit removes the socket";

  auto next = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(next && next->IsPrimary());
  auto later = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(later && !later->IsPrimary());
  ExpectRaiseGoesThrough(*next, *later);
}

TEST(SingleInstanceTest, StaleSocketFileIsReplaced) {
  TempDir temp;
  const std::string socket_path = temp / "orvant-wizard.socket";
  {
    // A socket file whose owner is gone: bound, then closed without removing the file.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  auto first = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(first && first->IsPrimary());
  EXPECT_EQ(first->SocketPath(), socket_path);
  ASSERT_GE(first->ListenFd(), 0);
  auto second = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(second && !second->IsPrimary());
  ExpectRaiseGoesThrough(*first, *second);
}

TEST(SingleInstanceTest, CrashedFirstCopyInAnotherProcessIsRecovered) {
  TempDir temp;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child runs until killed; make sure it is, whatever happens below.
  struct KillOnExit {
    pid_t pid;
    ~KillOnExit() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{child};
  if (child == 0) {
    close(ready[0]);
    auto first = SingleInstance::Acquire(temp.path());
    const char state = first && first->IsPrimary() ? 'P' : 'x';
    (void)!write(ready[1], &state, 1);
    // Serve raise requests until killed.
    for (;;) {
      if (first && WaitReadable(first->ListenFd(), 1000)) {
        first->AcceptActivation();
      }
    }
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  ASSERT_EQ(state, 'P');

  auto second = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(second && !second->IsPrimary());
  EXPECT_TRUE(second->RequestActivation(3000));

  // The first copy dies without cleaning up: its lock goes, its socket file stays.
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  reaper.pid = -1;
  EXPECT_EQ(access((temp / "orvant-wizard.socket").c_str(), F_OK), 0);
  EXPECT_FALSE(second->RequestActivation(200)) << "nobody answers any more";

  auto next = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(next && next->IsPrimary());
  auto later = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(later && !later->IsPrimary());
  ExpectRaiseGoesThrough(*next, *later);
}

TEST(SingleInstanceTest, StuckFirstCopyDoesNotHangTheSecond) {
  TempDir temp;
  auto first = SingleInstance::Acquire(temp.path());  // never accepts
  auto second = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(first && second && !second->IsPrimary());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second->RequestActivation(200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Sends raw bytes to the first copy's socket, as a later copy (or anything else of this user's)
// might, and answers what the first copy made of them.
std::optional<SingleInstance::Activation> Deliver(SingleInstance& first, const std::string& sent) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, first.SocketPath().c_str());
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  if (!sent.empty()) {
    EXPECT_EQ(write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  }
  // A peer that sends nothing complete is given up on after a short wait.
  const auto start = std::chrono::steady_clock::now();
  auto activation = first.AcceptActivation();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  close(fd);
  return activation;
}

TEST(SingleInstanceTest, OnlyAWellFormedRequestCounts) {
  TempDir temp;
  auto first = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(first && first->IsPrimary());
  using Activation = SingleInstance::Activation;
  using namespace std::string_literals;
  const std::string longest(SingleInstance::kMaxHandedOverPath, '/');
  struct Case {
    std::string sent;
    std::optional<Activation> expected;
  };
  const Case cases[] = {
      {"raise\n", Activation{""}},
      {"hello\n", std::nullopt},
      {"raise", std::nullopt},
      {"", std::nullopt},
      {"raised\n", std::nullopt},
      // A path may hold blanks, line ends and any other byte but NUL.
      {"open 11\n/a b\nc\xff.qmx", Activation{"/a b\nc\xff.qmx"}},
      {"open 4096\n" + longest, Activation{longest}},
      {"open 4097\n" + longest + "/", std::nullopt},  // longer than any path
      {"open 8\nplant.qm", std::nullopt},             // not absolute
      {"open 6\n/a\0b.q"s, std::nullopt},             // a NUL inside
      {"open 20\n/short.qmx", std::nullopt},          // fewer bytes than announced
      {"open 0\n", std::nullopt},
      {"open -3\n/ab", std::nullopt},
      {"open 99999999999999999999\n/", std::nullopt},
      {"open\n/a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent.substr(0, 40));
    EXPECT_EQ(Deliver(*first, c.sent), c.expected);
  }
}

// A later copy's file goes over whole, line ends and all; a relative path is refused before
// anything is sent, since the first copy works in another folder.
TEST(SingleInstanceTest, LaterCopyHandsOverItsFile) {
  TempDir temp;
  auto first = SingleInstance::Acquire(temp.path());
  auto second = SingleInstance::Acquire(temp.path());
  ASSERT_TRUE(first && second && !second->IsPrimary());
  const std::string file = "/data/My Plant\n2.qmx";
  auto asked =
      std::async(std::launch::async, [&] { return second->RequestActivation(file, 3000); });
  ASSERT_TRUE(WaitReadable(first->ListenFd(), 3000));
  EXPECT_EQ(first->AcceptActivation(), SingleInstance::Activation{file});
  EXPECT_TRUE(asked.get());

  EXPECT_FALSE(second->RequestActivation("plant.qmx", 200));
  EXPECT_FALSE(WaitReadable(first->ListenFd(), 100)) << "nothing was sent";
}

TEST(SingleInstanceTest, UnsafeRuntimeFolderIsRefused) {
  TempDir temp;
  // Created when missing, private to the user.
  auto made = SingleInstance::Acquire(temp / "new");
  ASSERT_NE(made, nullptr);
  struct stat info {};
  ASSERT_EQ(stat((temp / "new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ASSERT_EQ(mkdir((temp / "open").c_str(), 0700), 0);
  ASSERT_EQ(chmod((temp / "open").c_str(), 0777), 0);
  EXPECT_EQ(SingleInstance::Acquire(temp / "open"), nullptr) << "writable by others";
  ASSERT_EQ(chmod((temp / "open").c_str(), 0720), 0);
  EXPECT_EQ(SingleInstance::Acquire(temp / "open"), nullptr) << "writable by the group";

  ASSERT_EQ(symlink((temp / "new").c_str(), (temp / "link").c_str()), 0);
  EXPECT_EQ(SingleInstance::Acquire(temp / "link"), nullptr) << "a symbolic link";

  EXPECT_EQ(SingleInstance::Acquire(temp / "missing/deeper"), nullptr);
  EXPECT_EQ(SingleInstance::Acquire("relative"), nullptr);
}

TEST(SingleInstanceTest, OverlongFolderStillGuardsTheSingleCopy) {
  TempDir temp;
  const std::string deep = temp / std::string(120, 'd');
  auto first = SingleInstance::Acquire(deep);
  ASSERT_TRUE(first && first->IsPrimary());
  EXPECT_EQ(first->ListenFd(), -1);
  auto second = SingleInstance::Acquire(deep);
  ASSERT_TRUE(second && !second->IsPrimary());
  EXPECT_FALSE(second->RequestActivation(100));
}

TEST(SingleInstanceTest, DefaultRuntimeFolder) {
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(SingleInstance::DefaultRuntimeDirectory(), "/run/user/1000");
  }
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv temp("TMPDIR", std::nullopt);
  EXPECT_EQ(SingleInstance::DefaultRuntimeDirectory(),
            "/tmp/orvant-wizard-" + std::to_string(geteuid()));
}

// A runtime folder that cannot be used safely does not turn the guard off: the copies meet in
// the user's own private folder instead, and only when that cannot be used either is the person
// told why.
TEST(SingleInstanceTest, UnsafeRuntimeFolderFallsBackToAPrivateFolder) {
  TempDir temp;
  const std::string world_writable = temp / "shared";
  ASSERT_EQ(mkdir(world_writable.c_str(), 0777), 0);
  ASSERT_EQ(chmod(world_writable.c_str(), 0777), 0);
  const std::string a_file = temp / "file";
  std::ofstream(a_file) << "not a folder";
  ScopedEnv tmpdir("TMPDIR", temp.path());
  const std::string fallback = temp / ("orvant-wizard-" + std::to_string(geteuid()));
  ASSERT_EQ(SingleInstance::FallbackRuntimeDirectory(), fallback);

  for (const std::string& runtime : {world_writable, a_file, temp / "missing/folder"}) {
    SCOPED_TRACE(runtime);
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime);
    std::string problem;
    auto first = SingleInstance::Acquire(problem);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(first->IsPrimary());
    EXPECT_EQ(first->LockPath(), fallback + "/orvant-wizard.lock");
    struct stat info {};
    ASSERT_EQ(stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::string later_problem;
    auto later = SingleInstance::Acquire(later_problem);
    ASSERT_TRUE(later && !later->IsPrimary());
  }

  // The private folder taken by something else (here a world-writable folder).
  std::filesystem::remove_all(fallback);
  ASSERT_EQ(mkdir(fallback.c_str(), 0777), 0);
  ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
  ScopedEnv xdg("XDG_RUNTIME_DIR", world_writable);
  std::string problem;
  EXPECT_EQ(SingleInstance::Acquire(problem), nullptr);
  EXPECT_EQ(problem, "neither " + world_writable + " nor " + fallback +
                         " is a folder of this user's that only this user can write into");
}

}  // namespace
}  // namespace orvant
