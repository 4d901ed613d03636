#pragma once

#include "link/device_database.h"

namespace orvant {

// The device database of udev, through libudev: the properties its rules and its hardware
// database attach to a device, the drivers and the attributes of the devices above it. Each
// lookup opens its own udev context, so lookups from several threads do not share one.
class UdevDeviceDatabase : public DeviceDatabase {
 public:
  DeviceChain Chain(const std::string& device_path) const override;
};

}  // namespace orvant
