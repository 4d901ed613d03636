#include "link/uucp_lock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "model/text_format.h"

namespace orvant {
namespace {

using app_test::ReadFile;
using app_test::TempDir;
using app_test::WriteFile;

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  return child;
}

std::string BinaryPid(int32_t pid) {
  return std::string(reinterpret_cast<const char*>(&pid), sizeof pid);
}

TEST(UucpLock, TheLockFileNameFollowsTheDevice) {
  EXPECT_EQ(LockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
  EXPECT_EQ(LockFileName("/dev/pts/3"), "LCK..pts_3");
  EXPECT_EQ(LockFileName("/tmp/machine/dev/ttyS1"), "LCK..ttyS1");
}

TEST(UucpLock, TheProcessNumberIsReadInTheTextAndTheBinaryForm) {
  TempDir folder;
  struct Case {
    std::string bytes;
    std::optional<pid_t> pid;
  };
  const std::vector<Case> cases = {
      {"      4711\n", 4711},  // the common form: ten characters and a line end
      {"4711\n", 4711},        // a program that does not pad
      {"471\n", 471},          // four bytes that are text, not a binary number
      {BinaryPid(4711), 4711},
      {"", std::nullopt},
      {"minicom\n", std::nullopt},
      {"  4711 junk\n", std::nullopt},
      {"0\n", std::nullopt},
      {BinaryPid(-5), std::nullopt},
  };
  for (const Case& c : cases) {
    WriteFile(folder / "LCK..ttyUSB0", c.bytes);
    EXPECT_EQ(ReadLockFilePid(folder / "LCK..ttyUSB0"), c.pid) << c.bytes;
  }
  EXPECT_EQ(ReadLockFilePid(folder / "LCK..ttyUSB9"), std::nullopt);
}

// Our lock file holds our process number in the common form while the lock lives, and goes
// with it; a second job of this program on the same port finds the port taken.
TEST(UucpLock, OurLockFileLivesAsLongAsTheLock) {
  TempDir folder;
  const std::string file = folder / "LCK..ttyUSB0";
  {
    UucpLock lock;
    LockFileCheck check;
    ASSERT_TRUE(lock.Take("/dev/ttyUSB0", {folder.path()}, &check));
    EXPECT_EQ(lock.files(), std::vector<std::string>{file});
    EXPECT_EQ(ReadFile(file), FormatText("%10d\n", static_cast<int>(getpid())));

    UucpLock second;
    LockFileCheck taken;
    EXPECT_FALSE(second.Take("/dev/ttyUSB0", {folder.path()}, &taken));
    EXPECT_EQ(taken.pid, getpid());
    EXPECT_TRUE(second.files().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A program that ends at once removes the lock files its ports hold then, and only those: a
// lock file released earlier and since taken by another program stays.
TEST(UucpLock, EndingAtOnceRemovesOnlyTheLockFilesHeldThen) {
  TempDir folder;
  const std::string released = folder / "LCK..ttyUSB0";
  const std::string held = folder / "LCK..ttyUSB1";
  {
    UucpLock earlier;
    LockFileCheck check;
    ASSERT_TRUE(earlier.Take("/dev/ttyUSB0", {folder.path()}, &check));
  }
  const std::string others = FormatText("%10d\n", static_cast<int>(getppid()));
  WriteFile(released, others);
  UucpLock lock;
  LockFileCheck check;
  ASSERT_TRUE(lock.Take("/dev/ttyUSB1", {folder.path()}, &check));
  ASSERT_TRUE(std::filesystem::exists(held));

  RemoveHeldLockFiles();
  EXPECT_FALSE(std::filesystem::exists(held));
  EXPECT_EQ(ReadFile(released), others);
  lock.Release();  // the port's own close afterwards finds nothing left to do
  EXPECT_EQ(ReadFile(released), others);
}

// A running program's lock file (in either form) keeps us away and names the program; the lock
// file of a program that ended is removed, and that is said. A lock file naming no process is
// left alone, and so is the port.
TEST(UucpLock, AnotherProgramsLockFileIsHonouredAndAStaleOneRemoved) {
  TempDir folder;
  const std::string file = folder / "LCK..ttyUSB0";
  for (const std::string& bytes : {FormatText("%10d\n", static_cast<int>(getppid())),
                                   BinaryPid(static_cast<int32_t>(getppid()))}) {
    WriteFile(file, bytes);
    UucpLock lock;
    LockFileCheck check;
    EXPECT_FALSE(lock.Take("/dev/ttyUSB0", {folder.path()}, &check));
    EXPECT_EQ(check.pid, getppid());
    EXPECT_EQ(
        LockHeldText("/dev/ttyUSB0", check),
        FormatText("/dev/ttyUSB0 is in use by %s (pid %d): its lock file is %s.",
                   ProcessName(getppid()).c_str(), static_cast<int>(getppid()), file.c_str()));
    EXPECT_EQ(ReadFile(file), bytes);
  }

  const pid_t ended = EndedProcess();
  WriteFile(file, FormatText("%10d\n", static_cast<int>(ended)));
  UucpLock lock;
  LockFileCheck check;
  ASSERT_TRUE(lock.Take("/dev/ttyUSB0", {folder.path()}, &check));
  EXPECT_EQ(check.notes, std::vector<std::string>{
                             FormatText("removed the stale lock file %s of pid %d, which has ended",
                                        file.c_str(), static_cast<int>(ended))});
  EXPECT_EQ(ReadFile(file), FormatText("%10d\n", static_cast<int>(getpid())));
  lock.Release();

  WriteFile(file, "garbage\n");
  EXPECT_FALSE(lock.Take("/dev/ttyUSB0", {folder.path()}, &check));
  EXPECT_EQ(LockHeldText("/dev/ttyUSB0", check),
            "/dev/ttyUSB0 is locked by another program: its lock file " + file +
                " names no process (remove it if no program uses the port).");
  EXPECT_EQ(ReadFile(file), "garbage\n");
}

// Where no lock file can be made (a folder that is missing, or that this user may not write
// into), the port is used all the same; a folder reached through a link counts once.
TEST(UucpLock, AFolderWithoutRoomForOurLockFileDoesNotStopTheJob) {
  TempDir folder;
  ASSERT_EQ(symlink(folder.path().c_str(), (folder / "also").c_str()), 0);
  UucpLock lock;
  LockFileCheck check;
  ASSERT_TRUE(
      lock.Take("/dev/ttyUSB0", {folder / "missing", folder.path(), folder / "also"}, &check));
  EXPECT_EQ(lock.files(), std::vector<std::string>{folder / "LCK..ttyUSB0"});
}

}  // namespace
}  // namespace orvant
