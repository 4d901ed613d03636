#pragma once

#include <map>
#include <string>
#include <vector>

namespace orvant {

// What the system's device database records about one device: its subsystem ("tty",
// "usb-serial", "usb", "serial-base", "platform"), the driver bound to it ("" when none), its
// properties (ID_VENDOR_ID, DEVLINKS, ID_VENDOR_FROM_DATABASE ...) and the few attributes the
// facts need (idVendor, idProduct, manufacturer, product, serial), where the device has them.
struct DeviceRecord {
  std::string subsystem;
  std::string driver;
  std::map<std::string, std::string> properties;
  std::map<std::string, std::string> attributes;
};

// A serial device's record first, then those of the devices above it, up to the root.
using DeviceChain = std::vector<DeviceRecord>;

// Reads device records from the system's device database (udev), or from a fixture in tests.
class DeviceDatabase {
 public:
  virtual ~DeviceDatabase() = default;
  // The chain of the character device at device_path ("/dev/ttyUSB0"); empty when the database
  // knows no such device.
  virtual DeviceChain Chain(const std::string& device_path) const = 0;
};

// The machine's own device database, shared by every caller.
const DeviceDatabase& SystemDeviceDatabase();

}  // namespace orvant
