#include "link/udev_device_database.h"

#include <libudev.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>

namespace orvant {

namespace {

// The attributes the facts read; a USB device has them, the other devices of a chain do not.
constexpr std::array<const char*, 5> kAttributeNames = {"idVendor", "idProduct", "manufacturer",
                                                        "product", "serial"};

struct UdevUnref {
  void operator()(udev* context) const { udev_unref(context); }
  void operator()(udev_device* device) const { udev_device_unref(device); }
  void operator()(udev_hwdb* hwdb) const { udev_hwdb_unref(hwdb); }
};
template <typename T>
using UdevPointer = std::unique_ptr<T, UdevUnref>;

std::string TextOrEmpty(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

DeviceRecord RecordOf(udev_device* device) {
  DeviceRecord record;
  record.subsystem = TextOrEmpty(udev_device_get_subsystem(device));
  record.driver = TextOrEmpty(udev_device_get_driver(device));
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
    record.properties[udev_list_entry_get_name(entry)] =
        TextOrEmpty(udev_list_entry_get_value(entry));
  }
  for (const char* name : kAttributeNames) {
    if (const char* value = udev_device_get_sysattr_value(device, name)) {
      record.attributes[name] = value;
    }
  }
  return record;
}

// Where udev's rules did not attach the hardware database's names to a USB device (no udev
// daemon, or rules that leave them out), they are looked up in the database itself:
// "usb:v0403p6001" gives ID_VENDOR_FROM_DATABASE and ID_MODEL_FROM_DATABASE.
void AddHardwareNames(udev* context, DeviceRecord& record) {
  const auto vendor = record.attributes.find("idVendor");
  const auto product = record.attributes.find("idProduct");
  if (vendor == record.attributes.end() || product == record.attributes.end() ||
      record.properties.count("ID_VENDOR_FROM_DATABASE") != 0) {
    return;
  }
  const UdevPointer<udev_hwdb> hwdb(udev_hwdb_new(context));
  if (!hwdb) {
    return;
  }
  unsigned vendor_id = 0;
  unsigned product_id = 0;
  if (std::sscanf(vendor->second.c_str(), "%4x", &vendor_id) != 1 ||
      std::sscanf(product->second.c_str(), "%4x", &product_id) != 1) {
    return;
  }
  char modalias[32];
  std::snprintf(modalias, sizeof modalias, "usb:v%04Xp%04X", vendor_id, product_id);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_hwdb_get_properties_list_entry(hwdb.get(), modalias, 0)) {
    record.properties.emplace(udev_list_entry_get_name(entry),
                              TextOrEmpty(udev_list_entry_get_value(entry)));
  }
}

}  // namespace

DeviceChain UdevDeviceDatabase::Chain(const std::string& device_path) const {
  struct stat info {};
  if (stat(device_path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) {
    return {};
  }
  const UdevPointer<udev> context(udev_new());
  if (!context) {
    return {};
  }
  const UdevPointer<udev_device> device(
      udev_device_new_from_devnum(context.get(), 'c', info.st_rdev));
  DeviceChain chain;
  // The parents belong to the device and go with it.
  for (udev_device* link = device.get(); link != nullptr; link = udev_device_get_parent(link)) {
    chain.push_back(RecordOf(link));
    AddHardwareNames(context.get(), chain.back());
  }
  return chain;
}

const DeviceDatabase& SystemDeviceDatabase() {
  static const UdevDeviceDatabase database;
  return database;
}

}  // namespace orvant
