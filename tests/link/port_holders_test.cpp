#include "link/port_holders.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_test_util.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;

// A process table of its own: each process with its name and the devices its descriptors lead
// to.
class FakeProcessTable {
 public:
  void Add(int pid, const std::string& name, const std::vector<std::string>& devices,
           const std::string& master_index = "") {
    const std::string process = proc_ / std::to_string(pid);
    std::filesystem::create_directories(process + "/fd");
    std::filesystem::create_directories(process + "/fdinfo");
    WriteFile(process + "/comm", name + "\n");
    int fd = 3;
    for (const std::string& device : devices) {
      std::filesystem::create_symlink(device, process + "/fd/" + std::to_string(fd));
      if (device == "/dev/ptmx") {
        WriteFile(process + "/fdinfo/" + std::to_string(fd),
                  "pos:\t0\nflags:\t02\ntty-index:\t" + master_index + "\n");
      }
      ++fd;
    }
  }
  std::string path() const { return proc_.path(); }

 private:
  TempDir proc_;
};

TEST(PortHolders, EveryOtherProgramWithTheDeviceOpenIsNamed) {
  FakeProcessTable table;
  table.Add(4711, "minicom", {"/dev/null", "/dev/ttyUSB0"});
  table.Add(77, "python3", {"/dev/ttyUSB0"});
  table.Add(78, "bash", {"/dev/ttyUSB1"});
  table.Add(static_cast<int>(getpid()), "orvant-cli", {"/dev/ttyUSB0"});  // ourselves
  const std::vector<PortHolder> holders = ProgramsHoldingDevice("/dev/ttyUSB0", table.path());
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(HoldersList(holders), "minicom, pid 4711; python3, pid 77");
  EXPECT_EQ(InUseText("/dev/ttyUSB0", holders),
            "/dev/ttyUSB0 is in use by minicom (pid 4711) and python3 (pid 77)");
  EXPECT_TRUE(ProgramsHoldingDevice("/dev/ttyUSB2", table.path()).empty());
}

// A simulated modem keeps its pseudo-terminal's slave open beside the master it serves: it is
// the far end of the line. The master of another pseudo-terminal does not make it one.
TEST(PortHolders, TheFarEndOfAPseudoTerminalIsNoProgramInTheWay) {
  FakeProcessTable table;
  table.Add(500, "orvant-modem-si", {"/dev/ptmx", "/dev/pts/3"}, "3");
  table.Add(501, "screen", {"/dev/ptmx", "/dev/pts/3"}, "4");
  const std::vector<PortHolder> holders = ProgramsHoldingDevice("/dev/pts/3", table.path());
  EXPECT_EQ(HoldersList(holders), "screen, pid 501");
}

}  // namespace
}  // namespace orvant
