#include "link/serial_device_facts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_test_util.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;

// A machine made of plain files and links: an FTDI adapter (ttyUSB0, with a by-id name), a
// CDC modem (ttyACM0), two more adapters without sysfs facts, a process table and lock files.
class SerialDeviceFactsTest : public ::testing::Test {
 protected:
  SerialDeviceFactsTest() {
    for (const char* folder : {"dev",
                               "dev/serial",
                               "dev/serial/by-id",
                               "sys",
                               "sys/class",
                               "sys/class/tty",
                               "sys/class/tty/ttyUSB0",
                               "sys/class/tty/ttyACM0",
                               "sys/bus",
                               "sys/drivers",
                               "sys/drivers/ftdi_sio",
                               "sys/drivers/cdc_acm",
                               "sys/devices",
                               "sys/devices/usb1",
                               "sys/devices/usb1/1-1",
                               "sys/devices/usb1/1-1/1-1:1.0",
                               "sys/devices/usb1/1-1/1-1:1.0/ttyUSB0",
                               "sys/devices/usb1/1-2",
                               "sys/devices/usb1/1-2/1-2:1.0",
                               "proc",
                               "proc/4242",
                               "proc/4242/fd",
                               "lock"}) {
      std::filesystem::create_directory(machine / folder);
    }
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyACM0"}) {
      WriteFile(machine / (std::string("dev/") + name), "");
    }
    Link("../../ttyUSB0", "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    const std::string ftdi = "sys/devices/usb1/1-1";
    Facts(ftdi, {{"idVendor", "0403"},
                 {"idProduct", "6001"},
                 {"manufacturer", "FTDI"},
                 {"product", "FT232R USB UART"},
                 {"serial", "A1B2C3"}});
    Link("../../../../../drivers/ftdi_sio", ftdi + "/1-1:1.0/ttyUSB0/driver");
    Link("../../../devices/usb1/1-1/1-1:1.0/ttyUSB0", "sys/class/tty/ttyUSB0/device");
    const std::string acm = "sys/devices/usb1/1-2";
    Facts(acm, {{"idVendor", "2341"}, {"idProduct", "0043"}, {"product", "Modem"}});
    Link("../../../../drivers/cdc_acm", acm + "/1-2:1.0/driver");
    Link("../../../devices/usb1/1-2/1-2:1.0", "sys/class/tty/ttyACM0/device");
    WriteFile(machine / "proc/4242/comm", "minicom\n");
    roots.devices = {machine / "dev", machine / "sys/class/tty"};
    roots.proc = machine / "proc";
    roots.lock = machine / "lock";
  }

  void Link(const std::string& target, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), (machine / name).c_str()), 0) << name;
  }
  void Facts(const std::string& folder,
             const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, value] : files) {
      WriteFile(machine / (folder + "/" + name), value + "\n");
    }
  }
  std::string Device(const std::string& name) {
    return std::filesystem::canonical(machine / ("dev/" + name)).string();
  }

  TempDir machine;
  DeviceFactRoots roots;
};

TEST_F(SerialDeviceFactsTest, AUsbAdapterShowsItsByIdNameDriverAndUsbIdentity) {
  const SerialDeviceFacts facts = DescribeSerialDevice(machine / "dev/ttyUSB0", roots);
  EXPECT_EQ(facts.kernel_name, Device("ttyUSB0"));
  EXPECT_EQ(facts.by_id,
            roots.devices.dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
  EXPECT_EQ(facts.driver, "ftdi_sio");
  EXPECT_EQ(UsbDescription(facts), "0403:6001 FTDI FT232R USB UART, serial A1B2C3");
  EXPECT_EQ(facts.use, DeviceUse::Free);
  EXPECT_EQ(DeviceUseText(facts), "free");
  // Listed under its by-id name, the lines name the device it leads to instead.
  EXPECT_THAT(
      DeviceFactLines(DescribeSerialDevice(facts.by_id, roots)),
      ::testing::ElementsAre("device " + Device("ttyUSB0"), "driver ftdi_sio",
                             "usb 0403:6001 FTDI FT232R USB UART, serial A1B2C3", "state free"));

  const SerialDeviceFacts modem = DescribeSerialDevice(machine / "dev/ttyACM0", roots);
  EXPECT_EQ(modem.driver, "cdc_acm");
  EXPECT_EQ(modem.by_id, "");
  EXPECT_EQ(UsbDescription(modem), "2341:0043 Modem");
}

TEST_F(SerialDeviceFactsTest, TheIdentityAloneLeavesTheDeviceUnopened) {
  // Held by another program: the identity is read all the same, and its use is not probed.
  const int held = open(Device("ttyUSB0").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const SerialDeviceFacts facts = DescribeSerialDeviceIdentity(machine / "dev/ttyUSB0", roots);
  EXPECT_EQ(facts.by_id,
            roots.devices.dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
  EXPECT_EQ(facts.usb_serial, "A1B2C3");
  EXPECT_EQ(facts.use, DeviceUse::Unknown);
  EXPECT_EQ(DescribeSerialDevice(machine / "dev/ttyUSB0", roots).use, DeviceUse::Held);
  close(held);
  EXPECT_EQ(DescribeSerialDeviceIdentity(machine / "dev/ttyUSB9", roots).use, DeviceUse::Missing);
}

TEST_F(SerialDeviceFactsTest, ADeviceWithoutSysfsFactsOrThatIsGoneSaysSo) {
  const SerialDeviceFacts plain = DescribeSerialDevice(machine / "dev/ttyUSB1", roots);
  EXPECT_EQ(plain.driver, "");
  EXPECT_EQ(UsbDescription(plain), "");
  EXPECT_EQ(plain.use, DeviceUse::Free);

  const SerialDeviceFacts gone = DescribeSerialDevice(machine / "dev/ttyUSB9", roots);
  EXPECT_EQ(gone.use, DeviceUse::Missing);
  EXPECT_EQ(DeviceUseText(gone), "missing");
  EXPECT_EQ(DeviceUseWord(gone.use), "missing");
}

// Another program's lock on the device, and a UUCP lock file of a running program, both mean
// the wizard cannot have the port; a lock file of a program that ended does not.
TEST_F(SerialDeviceFactsTest, APortHeldByAnotherProgramNamesItWhereItCan) {
  const int holder = open(Device("ttyUSB1").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  Link(Device("ttyUSB1"), "proc/4242/fd/5");
  const SerialDeviceFacts locked = DescribeSerialDevice(machine / "dev/ttyUSB1", roots);
  EXPECT_EQ(locked.use, DeviceUse::Held);
  EXPECT_EQ(DeviceUseText(locked), "held by another program (minicom, pid 4242)");
  close(holder);
  EXPECT_EQ(DescribeSerialDevice(machine / "dev/ttyUSB1", roots).use, DeviceUse::Free);

  WriteFile(machine / "lock/LCK..ttyUSB2", "      4242\n");
  const SerialDeviceFacts lock_file = DescribeSerialDevice(machine / "dev/ttyUSB2", roots);
  EXPECT_EQ(lock_file.use, DeviceUse::Held);
  EXPECT_EQ(lock_file.use_detail, "minicom, pid 4242");

  WriteFile(machine / "lock/LCK..ttyUSB3", "      9999999\n");
  EXPECT_EQ(DescribeSerialDevice(machine / "dev/ttyUSB3", roots).use, DeviceUse::Free);
}

TEST_F(SerialDeviceFactsTest, TheListHoldsTheNamedDevicesThenTheFoundOnesEachOnce) {
  const std::vector<SerialDeviceFacts> all =
      DescribeSerialDevices({machine / "dev/ttyUSB2", machine / "dev/ttyUSB0", ""}, roots);
  std::vector<std::string> devices;
  for (const SerialDeviceFacts& facts : all) {
    devices.push_back(facts.device);
  }
  // ttyUSB0 is found again under its by-id name, and not listed twice.
  EXPECT_THAT(devices,
              ::testing::ElementsAre(machine / "dev/ttyUSB2", machine / "dev/ttyUSB0",
                                     roots.devices.dev + "/ttyACM0", roots.devices.dev + "/ttyUSB1",
                                     roots.devices.dev + "/ttyUSB3"));
}

}  // namespace
}  // namespace orvant
