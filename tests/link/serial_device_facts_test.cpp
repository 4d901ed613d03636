#include "link/serial_device_facts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app_test_util.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;

// The device database of a machine, as udev would give it: one chain per device path.
class FakeDeviceDatabase : public DeviceDatabase {
 public:
  DeviceChain Chain(const std::string& device_path) const override {
    const auto found = chains.find(device_path);
    return found != chains.end() ? found->second : DeviceChain{};
  }
  std::map<std::string, DeviceChain> chains;
};

DeviceRecord Tty(std::map<std::string, std::string> properties = {}) {
  return {"tty", "", std::move(properties), {}};
}
DeviceRecord Bound(const std::string& subsystem, const std::string& driver,
                   std::map<std::string, std::string> properties = {}) {
  return {subsystem, driver, std::move(properties), {}};
}
DeviceRecord UsbDevice(std::map<std::string, std::string> attributes,
                       std::map<std::string, std::string> properties = {}) {
  return {"usb", "usb", std::move(properties), std::move(attributes)};
}

constexpr const char* kFtdiById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";

// A machine made of plain files: serial devices in dev/, a device database that knows some of
// them (an FTDI adapter on ttyUSB0, a CDC modem on ttyACM0), a process table and lock files.
class SerialDeviceFactsTest : public ::testing::Test {
 protected:
  SerialDeviceFactsTest() {
    for (const char* folder : {"dev", "sys", "sys/class", "sys/class/tty", "proc", "proc/4242",
                               "proc/4242/fd", "lock"}) {
      std::filesystem::create_directory(machine / folder);
    }
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyACM0"}) {
      WriteFile(machine / (std::string("dev/") + name), "");
    }
    database.chains[Device("ttyUSB0")] = {
        Tty({{"DEVLINKS",
              "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0 " + std::string(kFtdiById)},
             {"ID_VENDOR_FROM_DATABASE", "Future Technology Devices International, Ltd"}}),
        Bound("usb-serial", "ftdi_sio"), Bound("usb", "ftdi_sio"),
        UsbDevice({{"idVendor", "0403"},
                   {"idProduct", "6001"},
                   {"manufacturer", "FTDI"},
                   {"product", "FT232R USB UART"},
                   {"serial", "A1B2C3"}})};
    database.chains[Device("ttyACM0")] = {
        Tty(), Bound("usb", "cdc_acm"),
        UsbDevice({{"idVendor", "2341"}, {"idProduct", "0043"}, {"product", "Modem"}}),
        Bound("usb", "usb"), Bound("pci", "xhci_hcd")};
    WriteFile(machine / "proc/4242/comm", "minicom\n");
    roots.devices = {machine / "dev", machine / "sys/class/tty"};
    roots.proc = machine / "proc";
    roots.lock = machine / "lock";
  }

  void Link(const std::string& target, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), (machine / name).c_str()), 0) << name;
  }
  std::string Device(const std::string& name) {
    return std::filesystem::canonical(machine / ("dev/" + name)).string();
  }
  SerialDeviceFacts Describe(const std::string& name) {
    return DescribeSerialDevice(machine / ("dev/" + name), roots, database);
  }

  TempDir machine;
  DeviceFactRoots roots;
  FakeDeviceDatabase database;
};

TEST_F(SerialDeviceFactsTest, AUsbAdapterShowsItsByIdNameDriverAndUsbIdentity) {
  const SerialDeviceFacts facts = Describe("ttyUSB0");
  EXPECT_EQ(facts.kernel_name, Device("ttyUSB0"));
  EXPECT_EQ(facts.by_id, kFtdiById);
  EXPECT_EQ(facts.driver, "ftdi_sio");
  // The adapter's own strings win over the hardware database's names.
  EXPECT_EQ(UsbDescription(facts), "0403:6001 FTDI FT232R USB UART, serial A1B2C3");
  EXPECT_EQ(facts.use, DeviceUse::Free);
  EXPECT_EQ(DeviceUseText(facts), "free");
  EXPECT_EQ(facts.modem_manager, ModemManagerUse::None);
  EXPECT_THAT(
      DeviceFactLines(facts),
      ::testing::ElementsAre("by-id " + std::string(kFtdiById), "driver ftdi_sio",
                             "usb 0403:6001 FTDI FT232R USB UART, serial A1B2C3", "state free"));

  const SerialDeviceFacts modem = Describe("ttyACM0");
  EXPECT_EQ(modem.driver, "cdc_acm");
  EXPECT_EQ(modem.by_id, "");
  EXPECT_EQ(UsbDescription(modem), "2341:0043 Modem");
}

// The driver is the one of the nearest device above the tty that has one; on kernels from 6.5
// on a built-in port's tty hangs below the serial core's "port" and "ctrl" devices, which are
// not its driver.
TEST_F(SerialDeviceFactsTest, TheDriverIsTheRealOneAboveTheTty) {
  const struct {
    const char* name;
    DeviceChain chain;
    const char* driver;
  } cases[] = {
      {"built-in port, kernel 6.5 on",
       {Tty(), Bound("serial-base", "port"), Bound("serial-base", "ctrl"),
        Bound("platform", "serial8250")},
       "serial8250"},
      {"built-in port, older kernel", {Tty(), Bound("pnp", "serial")}, "serial"},
      {"PCI card on kernel 6.5 on",
       {Tty(), Bound("serial-base", "port"), Bound("serial-base", "ctrl"),
        Bound("pci", "exar_serial")},
       "exar_serial"},
      {"USB adapter", {Tty(), Bound("usb-serial", "pl2303"), Bound("usb", "pl2303")}, "pl2303"},
      {"no driver bound", {Tty(), Bound("serial-base", "port"), Bound("platform", "")}, ""},
      {"unknown to the database", {}, ""},
  };
  for (const auto& c : cases) {
    database.chains[Device("ttyUSB1")] = c.chain;
    EXPECT_EQ(Describe("ttyUSB1").driver, c.driver) << c.name;
  }
}

// A device without its own strings is named from the hardware database; one the database does
// not know keeps its ids alone.
TEST_F(SerialDeviceFactsTest, AUsbDeviceWithoutItsOwnStringsTakesTheHardwareDatabaseNames) {
  database.chains[Device("ttyUSB1")] = {
      Tty(), Bound("usb-serial", "ch341-uart"), Bound("usb", "ch341"),
      UsbDevice({{"idVendor", "1a86"}, {"idProduct", "7523"}},
                {{"ID_VENDOR_FROM_DATABASE", "QinHeng Electronics"},
                 {"ID_MODEL_FROM_DATABASE", "CH340 serial converter"}})};
  const SerialDeviceFacts named = Describe("ttyUSB1");
  EXPECT_EQ(UsbDescription(named), "1a86:7523 QinHeng Electronics CH340 serial converter");
  EXPECT_EQ(named.usb_serial, "");

  database.chains[Device("ttyUSB2")] = {
      Tty(), Bound("usb-serial", "cp210x"),
      UsbDevice({{"idVendor", "10c4"}, {"idProduct", "ea60"}, {"serial", "0001"}})};
  EXPECT_EQ(UsbDescription(Describe("ttyUSB2")), "10c4:ea60, serial 0001");
}

// A job's record names the device it used without opening it again: the identity is read even
// while another program holds the device, and its use is left unprobed.
TEST_F(SerialDeviceFactsTest, TheIdentityAloneLeavesTheDeviceUnopened) {
  const int held = open(Device("ttyUSB0").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const SerialDeviceFacts facts = DescribeSerialDeviceIdentity(machine / "dev/ttyUSB0", database);
  EXPECT_EQ(facts.by_id, kFtdiById);
  EXPECT_EQ(facts.usb_serial, "A1B2C3");
  EXPECT_EQ(facts.use, DeviceUse::Unknown);
  EXPECT_EQ(Describe("ttyUSB0").use, DeviceUse::Held);
  close(held);
  EXPECT_EQ(DescribeSerialDeviceIdentity(machine / "dev/ttyUSB9", database).use,
            DeviceUse::Missing);
}

TEST_F(SerialDeviceFactsTest, ADeviceUnknownToTheDatabaseOrThatIsGoneSaysSo) {
  const SerialDeviceFacts plain = Describe("ttyUSB1");
  EXPECT_EQ(plain.driver, "");
  EXPECT_EQ(plain.by_id, "");
  EXPECT_EQ(UsbDescription(plain), "");
  EXPECT_EQ(plain.use, DeviceUse::Free);

  const SerialDeviceFacts gone = Describe("ttyUSB9");
  EXPECT_EQ(gone.use, DeviceUse::Missing);
  EXPECT_EQ(DeviceUseText(gone), "missing");
  EXPECT_EQ(DeviceUseWord(gone.use), "missing");
}

// ModemManager opens the devices udev marks as candidates while it runs, unless a rule keeps it
// away; when it has the port open, that is said beside the port.
TEST_F(SerialDeviceFactsTest, ModemManagerBesideAPortIsNamed) {
  std::filesystem::create_directories(machine / "proc/812/fd");
  WriteFile(machine / "proc/812/comm", "ModemManager\n");
  const DeviceRecord candidate = Tty({{"ID_MM_CANDIDATE", "1"}});
  database.chains[Device("ttyACM0")] = {candidate, Bound("usb", "cdc_acm")};
  database.chains[Device("ttyUSB1")] = {
      candidate, Bound("usb-serial", "ftdi_sio"),
      UsbDevice({{"idVendor", "0403"}, {"idProduct", "6001"}}, {{"ID_MM_DEVICE_IGNORE", "1"}})};
  database.chains[Device("ttyUSB2")] = {candidate};

  const SerialDeviceFacts probed = Describe("ttyACM0");
  EXPECT_EQ(probed.modem_manager, ModemManagerUse::Probes);
  EXPECT_EQ(DeviceFactLines(probed).back(),
            "note ModemManager may probe this port (a udev rule keeps it away: see the guide)");
  EXPECT_EQ(Describe("ttyUSB1").modem_manager, ModemManagerUse::None);

  const int holder = open(Device("ttyUSB2").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  Link(Device("ttyUSB2"), "proc/812/fd/7");
  const SerialDeviceFacts held = Describe("ttyUSB2");
  close(holder);
  EXPECT_EQ(held.modem_manager, ModemManagerUse::Holds);
  EXPECT_EQ(DeviceUseText(held), "held by another program (ModemManager, pid 812)");
  EXPECT_EQ(DeviceFactLines(held).back(),
            "note ModemManager holds this port (a udev rule keeps it away: see the guide)");

  std::filesystem::remove_all(machine / "proc/812");
  EXPECT_EQ(Describe("ttyACM0").modem_manager, ModemManagerUse::None);
}

// Another program's lock on the device, a program that merely has it open, and a UUCP lock
// file of a running program (in the common text form or the old binary one) all mean the wizard
// cannot have the port; a lock file of a program that ended does not.
TEST_F(SerialDeviceFactsTest, APortHeldByAnotherProgramNamesItWhereItCan) {
  const int holder = open(Device("ttyUSB1").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  Link(Device("ttyUSB1"), "proc/4242/fd/5");
  const SerialDeviceFacts locked = Describe("ttyUSB1");
  EXPECT_EQ(locked.use, DeviceUse::Held);
  EXPECT_EQ(DeviceUseText(locked), "held by another program (minicom, pid 4242)");
  close(holder);
  const SerialDeviceFacts open_without_lock = Describe("ttyUSB1");
  EXPECT_EQ(open_without_lock.use, DeviceUse::Held);
  EXPECT_EQ(open_without_lock.use_detail, "minicom, pid 4242");
  std::filesystem::remove(machine / "proc/4242/fd/5");
  EXPECT_EQ(Describe("ttyUSB1").use, DeviceUse::Free);

  WriteFile(machine / "lock/LCK..ttyUSB2", "      4242\n");
  const SerialDeviceFacts lock_file = Describe("ttyUSB2");
  EXPECT_EQ(lock_file.use, DeviceUse::Held);
  EXPECT_EQ(lock_file.use_detail, "minicom, pid 4242");

  const int32_t binary_pid = 4242;
  WriteFile(machine / "lock/LCK..ttyACM0",
            std::string(reinterpret_cast<const char*>(&binary_pid), sizeof binary_pid));
  EXPECT_EQ(Describe("ttyACM0").use_detail, "minicom, pid 4242");

  WriteFile(machine / "lock/LCK..ttyUSB3", "      9999999\n");
  EXPECT_EQ(Describe("ttyUSB3").use, DeviceUse::Free);
}

// A lock file is read only as far as one can hold: one of 100 MB (sparse, so that the test
// costs no disk) takes no memory to speak of, and says nothing about a holder.
TEST_F(SerialDeviceFactsTest, AHugeLockFileIsNotReadWhole) {
  const std::filesystem::path lock = machine / "lock/LCK..ttyUSB2";
  WriteFile(lock, "      4242");
  std::filesystem::resize_file(lock, 100 * 1024 * 1024);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const SerialDeviceFacts facts = DescribeSerialDevice(machine / "dev/ttyUSB2", roots);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(facts.use, DeviceUse::Free);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 10 * 1024) << "kB more at the peak";
}

TEST_F(SerialDeviceFactsTest, TheListHoldsTheNamedDevicesThenTheFoundOnesEachOnce) {
  const std::vector<SerialDeviceFacts> all = DescribeSerialDevices(
      {machine / "dev/ttyUSB2", machine / "dev/ttyUSB0", ""}, roots, database);
  std::vector<std::string> devices;
  for (const SerialDeviceFacts& facts : all) {
    devices.push_back(facts.device);
  }
  // ttyUSB0 and ttyUSB2 are found again, and not listed twice.
  EXPECT_THAT(devices,
              ::testing::ElementsAre(machine / "dev/ttyUSB2", machine / "dev/ttyUSB0",
                                     roots.devices.dev + "/ttyACM0", roots.devices.dev + "/ttyUSB1",
                                     roots.devices.dev + "/ttyUSB3"));
}

}  // namespace
}  // namespace orvant
