#pragma once

#include <string>
#include <vector>

#include "link/device_database.h"
#include "link/device_lines.h"

namespace orvant {

// Where the facts about serial devices are read besides the device database: the device and tty
// class folders (which devices there are), the process table (who holds a device) and the
// folder of UUCP lock files ("LCK..ttyUSB0").
struct DeviceFactRoots {
  DeviceRoots devices;
  std::string proc = "/proc";
  std::string lock = "/var/lock";
};

// Whether a port open by the wizard would get the device now.
enum class DeviceUse {
  Free,      // it can be opened and locked
  Held,      // another program holds it (exclusive mode, a lock, or a lock file)
  NoAccess,  // this user may not open it (not in the group "dialout" ...)
  Missing,   // there is no such device
  Unknown,   // it cannot be opened for another reason (see the detail)
};

// Whether ModemManager, which opens serial devices to look for modems, is in the way.
enum class ModemManagerUse {
  None,    // it does not run, or keeps away from the device (ID_MM_DEVICE_IGNORE)
  Probes,  // it runs and the device is one it opens to look for a modem
  Holds,   // it has the device open
};

// What the machine tells about one serial device.
struct SerialDeviceFacts {
  std::string device;          // as found or named ("/dev/serial/by-id/usb-FTDI_...", "/dev/pts/3")
  std::string kernel_name;     // the device the name leads to ("/dev/ttyUSB0")
  std::string by_id;           // its /dev/serial/by-id name, "" when it has none
  std::string driver;          // the kernel driver ("ftdi_sio", "cdc_acm", "serial8250"), or ""
  std::string usb_vendor_id;   // four hex digits ("0403"), "" when not a USB device
  std::string usb_product_id;  // four hex digits ("6001")
  // The device's own strings; where it has none, the hardware database's names for its ids.
  std::string usb_manufacturer;
  std::string usb_product;
  std::string usb_serial;
  DeviceUse use = DeviceUse::Unknown;
  std::string use_detail;  // who holds it ("minicom, pid 4242") or why it cannot be opened
  ModemManagerUse modem_manager = ModemManagerUse::None;
};

// The facts of one device: its names, driver and USB identity from the device database, and
// whether it can be had now. Opening it for the check does not keep it: the device is opened
// without waiting, tried for a lock, and closed at once.
SerialDeviceFacts DescribeSerialDevice(const std::string& device, const DeviceFactRoots& roots = {},
                                       const DeviceDatabase& database = SystemDeviceDatabase());

// The same without opening the device: what it is (kernel name, by-id name, driver, USB
// identity), with use left Unknown (Missing when there is no such device). For a job's record,
// where the device was just used and must not be opened again.
SerialDeviceFacts DescribeSerialDeviceIdentity(
    const std::string& device, const DeviceDatabase& database = SystemDeviceDatabase());

// The facts of the given devices and of every serial device found on the machine (in the order
// of FindSerialDevices), each device once.
std::vector<SerialDeviceFacts> DescribeSerialDevices(
    const std::vector<std::string>& named, const DeviceFactRoots& roots = {},
    const DeviceDatabase& database = SystemDeviceDatabase());

// "free", "held by another program (minicom, pid 4242)", "no access (Permission denied)",
// "missing", "cannot be opened (...)".
std::string DeviceUseText(const SerialDeviceFacts& facts);
// "free", "held", "no-access", "missing", "unknown": the words scripts see.
std::string DeviceUseWord(DeviceUse use);

// "ModemManager holds this port", "ModemManager may probe this port", or "".
std::string ModemManagerText(ModemManagerUse use);

// "0403:6001 FTDI FT232R USB UART, serial A1B2C3", or "" for a device that is not on USB.
std::string UsbDescription(const SerialDeviceFacts& facts);

// The facts of a device as lines of text, the same for the Ports dialog and orvant-cli ports:
// "device /dev/ttyUSB0", "by-id /dev/serial/by-id/...", "driver ftdi_sio", "usb 0403:6001 ...",
// "state free", "note ModemManager ..."; the lines the machine has nothing for are left out.
std::vector<std::string> DeviceFactLines(const SerialDeviceFacts& facts);

}  // namespace orvant
