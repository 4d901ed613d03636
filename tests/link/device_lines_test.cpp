/*
 * Exercises the serial-port layer: finding devices under a device folder and a tty class folder,
 * assigning them to the COM ports, saving the chosen mapping, and building the dialog rows. The
 * fixture unsets every ORVANT_COM variable and points XDG_CONFIG_HOME at a temporary folder, so
 * the environment overrides and the saved ports.ini in each test are only the ones it sets up.
 * FindSerialDevices scans the fake machine that MakeMachine builds. AssignPorts ranks the
 * environment above the saved mapping and the saved mapping above found devices. DeviceLines and
 * PortRows build on that same order.
 */
#include "link/device_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/paths.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;
using app_test::WriteFile;

// No ORVANT_COM<n> from the developer's shell, and the settings folder in a temporary place.
class DeviceLinesTest : public ::testing::Test {
 protected:
  // config is declared before config_home_, so it is built first and its path exists when
  // XDG_CONFIG_HOME is pointed at it; reordering the fields would hand ScopedEnv an unbuilt
  // TempDir.
  DeviceLinesTest() : config_home_("XDG_CONFIG_HOME", config.path()) {
    // The bound is inclusive, so the names run from ORVANT_COM1 to ORVANT_COM9 when kComPortCount
    // is 9, as the nine-entry array below requires.
    for (int n = 1; n <= kComPortCount; ++n) {
      clean_env_.push_back(
          std::make_unique<ScopedEnv>(("ORVANT_COM" + std::to_string(n)).c_str(), std::nullopt));
    }
  }

  // A machine's device folder and tty class folder, made of plain files and links.
  DeviceRoots MakeMachine() {
    const std::string dev = machine / "dev";
    const std::string sys = machine / "sys";
    // mkdir makes no parents, so "/dev/serial" must come before "/dev/serial/by-id" in this list.
    for (const char* folder : {"/dev", "/dev/serial", "/dev/serial/by-id", "/sys"}) {
      mkdir((machine.path() + folder).c_str(), 0700);
    }
    // Each name tests one rule. ttyUSB10 must sort after ttyUSB2 by number, and ttyUSBx and tty0
    // must be skipped. ttyUSB1 and ttyACM0 may only appear through their by-id links.
    for (const char* name : {"ttyACM0", "ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB10", "ttyUSBx",
                             "tty0", "ttyS0", "ttyS1", "ttyS2", "ttyS10"}) {
      app_test::WriteFile(dev + "/" + name, "");
    }
    // The relative target resolves from dev/serial/by-id up two levels to dev/ttyUSB1.
    symlink("../../ttyUSB1", (dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0").c_str());
    symlink("../../ttyACM0", (dev + "/serial/by-id/usb-Acme_Modem_B2-if00").c_str());
    // There is no ttyUSB7 file, so this link dangles and must not be found.
    symlink("../../ttyUSB7", (dev + "/serial/by-id/usb-Unplugged-if00").c_str());
    // ttyS0 and ttyS10 have a UART; ttyS1 reports none; ttyS2 is not in the class folder.
    for (const auto& [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS10", "4"}}) {
      mkdir((sys + "/" + name).c_str(), 0700);
      // The type file holds the number and a line end, as the kernel's class files do.
      app_test::WriteFile(sys + "/" + name + "/type", std::string(type) + "\n");
    }
    return {dev, sys};
  }

  TempDir config;
  TempDir machine;

 private:
  ScopedEnv config_home_;
  std::vector<std::unique_ptr<ScopedEnv>> clean_env_;
};

// By-id links come first, sorted by name, so Acme precedes FTDI. Kernel names follow with their
// numbers in numeric order. The ttyS entries appear only with a nonzero type.
TEST_F(DeviceLinesTest, FindsSerialDevicesInAStableOrderEachOnce) {
  const DeviceRoots roots = MakeMachine();
  const std::vector<std::string> expected = {
      roots.dev + "/serial/by-id/usb-Acme_Modem_B2-if00",
      roots.dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0",
      roots.dev + "/ttyUSB0",
      roots.dev + "/ttyUSB2",
      roots.dev + "/ttyUSB10",
      roots.dev + "/ttyS0",
      roots.dev + "/ttyS10",
  };
  EXPECT_EQ(FindSerialDevices(roots), expected);
}

TEST_F(DeviceLinesTest, AMachineWithoutSerialDevicesFindsNone) {
  // Folders that do not exist give an empty list, not an error.
  EXPECT_TRUE(FindSerialDevices({machine / "no-dev", machine / "no-sys"}).empty());
}

// COM1 and COM2 take the environment, COM3's empty value counts as unset, and COM4 takes its saved
// device. The found devices A and C then fill COM3 and COM5 in order, and COM6 to COM9 stay empty.
TEST_F(DeviceLinesTest, EnvironmentBeatsSavedBeatsFound) {
  ScopedEnv com1("ORVANT_COM1", "/dev/ttyEnv1");
  ScopedEnv com2("ORVANT_COM2", "/dev/ttyB");
  ScopedEnv com3("ORVANT_COM3", "");  // set but empty: as if unset
  PortMapping saved;
  saved[0] = "/dev/ttySaved1";  // the environment wins for COM1
  saved[3] = "/dev/ttyD";
  const std::vector<std::string> found = {"/dev/ttyA", "/dev/ttyB", "/dev/ttyC", "/dev/ttyD"};

  const auto ports = AssignPorts(saved, found);
  const std::array<PortAssignment, kComPortCount> expected = {{
      {"/dev/ttyEnv1", PortSource::Environment},
      {"/dev/ttyB", PortSource::Environment},
      {"/dev/ttyA", PortSource::Found},
      {"/dev/ttyD", PortSource::Saved},
      {"/dev/ttyC", PortSource::Found},  // B and D are named already
      {},
      {},
      {},
      {},
  }};
  EXPECT_EQ(ports, expected);
}

// The FTDI link resolves to ttyUSB1, which COM1 already names, so it is dropped. The first
// remaining found device goes to COM2.
TEST_F(DeviceLinesTest, ADeviceNamedThroughALinkIsNotFoundAgain) {
  const DeviceRoots roots = MakeMachine();
  PortMapping saved;
  saved[0] = roots.dev + "/ttyUSB1";  // the FTDI adapter, under its kernel name
  const auto ports = AssignPorts(saved, FindSerialDevices(roots));
  EXPECT_EQ(ports[1].device, roots.dev + "/serial/by-id/usb-Acme_Modem_B2-if00");
  EXPECT_EQ(ports[2].device, roots.dev + "/ttyUSB0");
}

TEST_F(DeviceLinesTest, SavedMappingRoundTripsAndKeepsTheRestOfTheFile) {
  // The settings folder must exist before the file can be written into it.
  ASSERT_TRUE(MakeConfigDirectory());
  const std::string path = ConfigFilePath("ports.ini");
  app_test::WriteFile(path,
                      "; chosen on the bench\r\n[Ports]\r\nCOM2=/dev/old\r\n[Other]\r\nx=1\r\n");

  PortMapping mapping;
  mapping[0] = "/dev/ttyUSB1";
  mapping[2] = "/dev/serial/by-id/usb-Acme_Modem_B2-if00";
  const SaveResult result = SavePortMapping(mapping);
  ASSERT_TRUE(result.ok) << result.error;

  EXPECT_EQ(LoadPortMapping(), mapping);
  const std::string text = app_test::ReadFile(path);
  EXPECT_NE(text.find("; chosen on the bench"), std::string::npos);
  EXPECT_NE(text.find("[Other]\r\nx=1"), std::string::npos);
  // mapping[1] is empty, so the old COM2 line goes, while the comment and the other section stay.
  EXPECT_EQ(text.find("/dev/old"), std::string::npos) << "an emptied entry is removed";
}

TEST_F(DeviceLinesTest, AFailedSaveIsReported) {
  // A regular file stands where the settings folder must be created, so the save cannot succeed.
  // The nested ScopedEnv overrides the fixture's value.
  app_test::WriteFile(config / "blocker", "a file where the settings folder should go");
  ScopedEnv config_home("XDG_CONFIG_HOME", config / "blocker");
  PortMapping mapping;
  mapping[0] = "/dev/ttyUSB0";
  const SaveResult result = SavePortMapping(mapping);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

// COM2 saves ttyUSB2, so the six other found devices fill COM3 to COM8, starting with the Acme
// link. COM9 (index 8) is left empty, and index 9 lies past the last port.
TEST_F(DeviceLinesTest, DeviceNameFollowsEnvironmentSavedFileAndMachine) {
  const DeviceRoots roots = MakeMachine();
  PortMapping mapping;
  mapping[0] = "/dev/ttySaved1";
  mapping[1] = roots.dev + "/ttyUSB2";
  ASSERT_TRUE(SavePortMapping(mapping).ok);
  ScopedEnv com1("ORVANT_COM1", "/dev/ttyEnv1");
  DeviceLines lines(roots);

  EXPECT_EQ(lines.Assignment(0), (PortAssignment{"/dev/ttyEnv1", PortSource::Environment}));
  EXPECT_EQ(lines.Assignment(1), (PortAssignment{roots.dev + "/ttyUSB2", PortSource::Saved}));
  EXPECT_EQ(lines.DeviceName(2), roots.dev + "/serial/by-id/usb-Acme_Modem_B2-if00");
  EXPECT_EQ(lines.DeviceName(8), "");
  EXPECT_EQ(lines.DeviceName(9), "");
}

// The mapping is saved after lines is built, yet case 1 names the saved path, so the saved file is
// read when a line is opened. Index 9 is past the last port and is reported as COM10.
TEST_F(DeviceLinesTest, OpenLineSaysWhyThereIsNoLine) {
  DeviceLines lines({machine / "no-dev", machine / "no-sys"});
  struct Case {
    uint8_t index;
    std::vector<std::string> words;
  };
  PortMapping mapping;
  mapping[1] = machine / "ttyUSB5";
  ASSERT_TRUE(SavePortMapping(mapping).ok);
  const Case cases[] = {
      {4, {"COM5", "Ports", "ORVANT_COM5"}},
      {1, {machine / "ttyUSB5", "does not exist"}},
      {9, {"COM10"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines.OpenLine(c.index), nullptr);
    for (const std::string& word : c.words) {
      EXPECT_NE(lines.LastOpenError().find(word), std::string::npos) << lines.LastOpenError();
    }
  }
}

TEST_F(DeviceLinesTest, PortRowsShowWhereEachDeviceComesFrom) {
  ScopedEnv com1("ORVANT_COM1", "/dev/ttyEnv1");
  PortMapping saved;
  saved[0] = "/dev/ttySaved1";
  saved[1] = "/dev/ttySaved2";
  // COM1 is decided by the environment, COM2 by its saved device, and COM3 by the only found
  // device. COM4 to COM9 have nothing.
  const std::vector<PortRow> rows = PortRows(saved, {"/dev/ttyA"});
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kComPortCount));

  EXPECT_EQ(rows[0].port_name, "COM1");
  EXPECT_EQ(rows[0].saved, "/dev/ttySaved1") << "the saved choice stays while overridden";
  EXPECT_EQ(rows[0].in_use.device, "/dev/ttyEnv1");
  EXPECT_EQ(rows[0].source_text, "environment (ORVANT_COM1)");
  EXPECT_FALSE(rows[0].editable);

  EXPECT_EQ(rows[1].source_text, "saved");
  EXPECT_TRUE(rows[1].editable);
  EXPECT_EQ(rows[2].in_use.device, "/dev/ttyA");
  EXPECT_EQ(rows[2].source_text, "found");
  EXPECT_EQ(rows[8].port_name, "COM9");
  EXPECT_EQ(rows[8].in_use.device, "");
  EXPECT_EQ(rows[8].source_text, "not assigned");
}

// A row the environment decides shows that device in its box, not the saved one or "(none)";
// a device named by the environment or the person that is not there is warned about.
TEST_F(DeviceLinesTest, PortRowsShowTheEnvironmentsDeviceAndWarnOfMissingDevices) {
  TempDir dev;
  WriteFile(dev / "ttyThere", "");
  ScopedEnv com1("ORVANT_COM1", dev / "ttyThere");
  ScopedEnv com2("ORVANT_COM2", dev / "ttyGone");
  PortMapping saved;
  saved[1] = dev / "ttyThere";  // overridden by the environment
  saved[2] = dev / "ttyTypo";
  // A path below a regular file cannot exist, so it is warned about like a missing name.
  saved[3] = dev / "ttyThere/0";  // below a file
  saved[4] = dev / "ttyThere";
  const std::vector<PortRow> rows = PortRows(saved, {dev / "ttyFoundGone"});
  struct Expected {
    std::string device_text, warning;
  };
  const Expected expected[] = {
      {dev / "ttyThere", ""},
      {dev / "ttyGone", "no such device"},
      {dev / "ttyTypo", "no such device"},
      {dev / "ttyThere/0", "no such device"},
      {dev / "ttyThere", ""},
      {"(none)", ""},  // a found device is looked for afresh when opened
      {"(none)", ""},
  };
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    EXPECT_EQ(rows[index].device_text, expected[index].device_text) << rows[index].port_name;
    EXPECT_EQ(rows[index].warning, expected[index].warning) << rows[index].port_name;
  }
}

// The dialog shows what the person chose before it is saved; as long as it is not on disk (a
// save that failed, say) it must not read "saved".
TEST_F(DeviceLinesTest, ChosenButUnsavedDeviceDoesNotReadSaved) {
  PortMapping on_disk;
  on_disk[0] = "/dev/ttySaved1";
  PortMapping chosen = on_disk;
  chosen[1] = "/dev/ttyNew2";
  // This form takes the chosen mapping and the one on disk separately. A device that differs from
  // the one on disk reads "chosen, not saved".
  const std::vector<PortRow> rows = PortRows(chosen, on_disk, {});
  EXPECT_EQ(rows[0].source_text, "saved");
  EXPECT_EQ(rows[1].in_use.device, "/dev/ttyNew2");
  EXPECT_EQ(rows[1].source_text, "chosen, not saved");
}

TEST(NormalizeDevicePath, TypedDevicesBecomePaths) {
  // Blanks are trimmed, "(none)" becomes empty, and a bare name gets the /dev/ prefix. A full path
  // is kept as typed.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"   ", ""},
      {"(none)", ""},
      {" ttyUSB0 ", "/dev/ttyUSB0"},
      {"/dev/serial/by-id/usb-Acme", "/dev/serial/by-id/usb-Acme"},
  };
  for (const auto& [typed, path] : cases) {
    EXPECT_EQ(NormalizeDevicePath(typed), path) << "'" << typed << "'";
  }
}

}  // namespace
}  // namespace orvant
