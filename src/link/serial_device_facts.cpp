#include "link/serial_device_facts.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "link/device_paths.h"

namespace orvant {

namespace {

namespace fs = std::filesystem;

std::string BaseName(const std::string& path) {
  return fs::path(path).filename().string();
}

// The first line of a small sysfs or proc file, without its line end; "" when unreadable.
std::string FirstLine(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  return line;
}

std::string SystemReason(int error) {
  return std::system_category().message(error);
}

std::string ByIdName(const std::string& canonical, const DeviceRoots& roots) {
  const std::string by_id = roots.dev + "/serial/by-id";
  for (const std::string& name : FolderNames(by_id)) {
    if (CanonicalPath(by_id + "/" + name) == canonical) {
      return by_id + "/" + name;
    }
  }
  return {};
}

// The driver and, for a USB adapter, the USB device's identity, from the tty class folder: the
// tty's "device" link leads to the port or interface (whose "driver" link names the driver);
// the USB device with idVendor is that folder or one above it.
void ReadSysfsFacts(const std::string& kernel_name, const DeviceRoots& roots,
                    SerialDeviceFacts& facts) {
  const std::string device_folder =
      CanonicalPath(roots.sys_class_tty + "/" + BaseName(kernel_name) + "/device");
  if (device_folder.empty()) {
    return;
  }
  facts.driver = BaseName(CanonicalPath(device_folder + "/driver"));
  // Up to the folder below the root: the root itself holds no device.
  for (fs::path folder = device_folder; folder.has_relative_path(); folder = folder.parent_path()) {
    const std::string vendor = FirstLine(folder / "idVendor");
    if (vendor.empty()) {
      continue;
    }
    facts.usb_vendor_id = vendor;
    facts.usb_product_id = FirstLine(folder / "idProduct");
    facts.usb_manufacturer = FirstLine(folder / "manufacturer");
    facts.usb_product = FirstLine(folder / "product");
    facts.usb_serial = FirstLine(folder / "serial");
    return;
  }
}

// The programs (other than this one) that have the device open: "minicom, pid 4242".
std::string Holders(const std::string& canonical, const DeviceFactRoots& roots) {
  const std::string own_pid = std::to_string(getpid());
  std::string holders;
  for (const std::string& pid : FolderNames(roots.proc)) {
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == own_pid) {
      continue;
    }
    const std::string fd_folder = roots.proc + "/" + pid + "/fd";
    for (const std::string& fd : FolderNames(fd_folder)) {
      std::error_code error;
      const fs::path target = fs::read_symlink(fd_folder + "/" + fd, error);
      if (!error && target.string() == canonical) {
        holders += (holders.empty() ? "" : "; ") + FirstLine(roots.proc + "/" + pid + "/comm") +
                   ", pid " + pid;
        break;
      }
    }
  }
  return holders;
}

// A UUCP lock file ("LCK..ttyUSB0" holding a process number) of a program that still runs.
std::string LockFileHolder(const std::string& canonical, const DeviceFactRoots& roots) {
  const std::string pid = FirstLine(roots.lock + "/LCK.." + BaseName(canonical));
  const std::size_t first = pid.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  const std::string number = pid.substr(first);
  struct stat info {};
  if (number.find_first_not_of("0123456789") != std::string::npos ||
      stat((roots.proc + "/" + number).c_str(), &info) != 0) {
    return {};  // a stale lock file of a program that ended
  }
  const std::string name = FirstLine(roots.proc + "/" + number + "/comm");
  return (name.empty() ? std::string("lock file") : name) + ", pid " + number;
}

// Opens the device as the wizard would (without waiting for carrier), tries the same lock the
// wizard takes, and lets go at once.
void ProbeUse(const std::string& canonical, const DeviceFactRoots& roots,
              SerialDeviceFacts& facts) {
  const int fd = open(canonical.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == EBUSY) {
      facts.use = DeviceUse::Held;
    } else if (error == EACCES || error == EPERM) {
      facts.use = DeviceUse::NoAccess;
    } else if (error == ENOENT || error == ENXIO || error == ENODEV) {
      facts.use = DeviceUse::Missing;
    }
    facts.use_detail = facts.use == DeviceUse::Held ? std::string() : SystemReason(error);
  } else {
    facts.use = flock(fd, LOCK_EX | LOCK_NB) == 0 ? DeviceUse::Free : DeviceUse::Held;
    close(fd);  // also lets go of the lock
  }
  if (facts.use == DeviceUse::Free) {
    if (std::string holder = LockFileHolder(canonical, roots); !holder.empty()) {
      facts.use = DeviceUse::Held;
      facts.use_detail = std::move(holder);
    }
  } else if (facts.use == DeviceUse::Held) {
    facts.use_detail = Holders(canonical, roots);
  }
}

}  // namespace

SerialDeviceFacts DescribeSerialDeviceIdentity(const std::string& device,
                                               const DeviceFactRoots& roots) {
  SerialDeviceFacts facts;
  facts.device = device;
  const std::string canonical = CanonicalPath(device);
  if (canonical.empty()) {
    facts.use = DeviceUse::Missing;
    facts.use_detail = SystemReason(errno);
    return facts;
  }
  facts.kernel_name = canonical;
  facts.by_id = ByIdName(canonical, roots.devices);
  ReadSysfsFacts(canonical, roots.devices, facts);
  return facts;
}

SerialDeviceFacts DescribeSerialDevice(const std::string& device, const DeviceFactRoots& roots) {
  SerialDeviceFacts facts = DescribeSerialDeviceIdentity(device, roots);
  if (facts.use != DeviceUse::Missing) {
    ProbeUse(facts.kernel_name, roots, facts);
  }
  return facts;
}

std::vector<SerialDeviceFacts> DescribeSerialDevices(const std::vector<std::string>& named,
                                                     const DeviceFactRoots& roots) {
  std::vector<std::string> devices = named;
  const std::vector<std::string> found = FindSerialDevices(roots.devices);
  devices.insert(devices.end(), found.begin(), found.end());
  std::vector<SerialDeviceFacts> described;
  std::set<std::string> seen;
  for (const std::string& device : devices) {
    if (device.empty()) {
      continue;
    }
    const std::string canonical = CanonicalPath(device);
    if (seen.insert(canonical.empty() ? device : canonical).second) {
      described.push_back(DescribeSerialDevice(device, roots));
    }
  }
  return described;
}

std::string DeviceUseWord(DeviceUse use) {
  switch (use) {
    case DeviceUse::Free:
      return "free";
    case DeviceUse::Held:
      return "held";
    case DeviceUse::NoAccess:
      return "no-access";
    case DeviceUse::Missing:
      return "missing";
    case DeviceUse::Unknown:
      break;
  }
  return "unknown";
}

std::string DeviceUseText(const SerialDeviceFacts& facts) {
  const std::string detail = facts.use_detail.empty() ? "" : " (" + facts.use_detail + ")";
  switch (facts.use) {
    case DeviceUse::Free:
      return "free";
    case DeviceUse::Held:
      return "held by another program" + detail;
    case DeviceUse::NoAccess:
      return "no access" + detail;
    case DeviceUse::Missing:
      return "missing";
    case DeviceUse::Unknown:
      break;
  }
  return "cannot be opened" + detail;
}

std::string UsbDescription(const SerialDeviceFacts& facts) {
  if (facts.usb_vendor_id.empty()) {
    return {};
  }
  std::string text = facts.usb_vendor_id + ":" + facts.usb_product_id;
  for (const std::string* part : {&facts.usb_manufacturer, &facts.usb_product}) {
    if (!part->empty()) {
      text += " " + *part;
    }
  }
  if (!facts.usb_serial.empty()) {
    text += ", serial " + facts.usb_serial;
  }
  return text;
}

std::vector<std::string> DeviceFactLines(const SerialDeviceFacts& facts) {
  std::vector<std::string> lines;
  if (!facts.kernel_name.empty() && facts.kernel_name != facts.device) {
    lines.push_back("device " + facts.kernel_name);
  }
  if (!facts.by_id.empty() && facts.by_id != facts.device) {
    lines.push_back("by-id " + facts.by_id);
  }
  if (!facts.driver.empty()) {
    lines.push_back("driver " + facts.driver);
  }
  if (const std::string usb = UsbDescription(facts); !usb.empty()) {
    lines.push_back("usb " + usb);
  }
  lines.push_back("state " + DeviceUseText(facts));
  return lines;
}

}  // namespace orvant
