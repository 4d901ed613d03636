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
#include <optional>
#include <set>
#include <system_error>

#include "link/device_paths.h"
#include "link/port_holders.h"
#include "link/uucp_lock.h"

namespace orvant {

namespace {

namespace fs = std::filesystem;

// The first line of a small sysfs or proc file, without its line end; "" when unreadable.
// The first line of a small file of the system (a sysfs attribute, a process name, a lock file),
// read no further than such a file can hold: a lock file of any size costs no more.
std::string FirstLine(const fs::path& path) {
  constexpr std::size_t kLongestFactFile = 4096;  // a sysfs attribute fills at most a page
  std::ifstream file(path, std::ios::binary);
  std::string line(kLongestFactFile, '\0');
  file.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(file.gcount()));
  line.resize(std::min(line.find('\n'), line.size()));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  return line;
}

std::string SystemReason(int error) {
  return std::system_category().message(error);
}

constexpr const char* kByIdFolder = "/dev/serial/by-id/";
// The serial core's own bus on newer kernels: a built-in port's tty hangs below a "port" and a
// "ctrl" device of it, and the driver of the port is the one above them.
constexpr const char* kSerialCoreBus = "serial-base";
constexpr const char* kModemManager = "ModemManager";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Property(const DeviceRecord& record, const std::string& name) {
  const auto found = record.properties.find(name);
  return found != record.properties.end() ? found->second : std::string();
}

std::string Attribute(const DeviceRecord& record, const std::string& name) {
  const auto found = record.attributes.find(name);
  return found != record.attributes.end() ? found->second : std::string();
}

// The value of a property on the first device of the chain that has it, "" when none does.
std::string ChainProperty(const DeviceChain& chain, const std::string& name) {
  for (const DeviceRecord& record : chain) {
    if (const auto found = record.properties.find(name); found != record.properties.end()) {
      return found->second;
    }
  }
  return {};
}

// The device's /dev/serial/by-id link among the links udev made for it (DEVLINKS).
std::string ByIdName(const DeviceChain& chain) {
  if (chain.empty()) {
    return {};
  }
  const std::string links = Property(chain.front(), "DEVLINKS");
  std::size_t start = 0;
  while (start < links.size()) {
    std::size_t end = links.find(' ', start);
    end = end == std::string::npos ? links.size() : end;
    const std::string link = links.substr(start, end - start);
    if (StartsWith(link, kByIdFolder)) {
      return link;
    }
    start = end + 1;
  }
  return {};
}

// The driver of the nearest device above the tty that has one, past the serial core's own
// devices: "ftdi_sio" for a USB adapter, "cdc_acm" for a USB modem, "serial8250" for a built-in
// port.
std::string DriverName(const DeviceChain& chain) {
  for (std::size_t index = 1; index < chain.size(); ++index) {
    const DeviceRecord& record = chain[index];
    if (!record.driver.empty() && record.subsystem != kSerialCoreBus) {
      return record.driver;
    }
  }
  return {};
}

// The USB device above the tty: its ids, its own strings, the hardware database's names where
// the strings are missing, and its serial number.
void ReadUsbFacts(const DeviceChain& chain, SerialDeviceFacts& facts) {
  for (const DeviceRecord& record : chain) {
    if (record.subsystem != "usb" || Attribute(record, "idVendor").empty()) {
      continue;
    }
    facts.usb_vendor_id = Attribute(record, "idVendor");
    facts.usb_product_id = Attribute(record, "idProduct");
    facts.usb_manufacturer = Attribute(record, "manufacturer");
    if (facts.usb_manufacturer.empty()) {
      facts.usb_manufacturer = ChainProperty(chain, "ID_VENDOR_FROM_DATABASE");
    }
    facts.usb_product = Attribute(record, "product");
    if (facts.usb_product.empty()) {
      facts.usb_product = ChainProperty(chain, "ID_MODEL_FROM_DATABASE");
    }
    facts.usb_serial = Attribute(record, "serial");
    return;
  }
}

// Whether ModemManager would open the device to look for a modem: udev's rules mark such a
// device ID_MM_CANDIDATE, and a rule of the administrator's ID_MM_DEVICE_IGNORE keeps it away.
bool ModemManagerCandidate(const DeviceChain& chain) {
  return !chain.empty() && Property(chain.front(), "ID_MM_CANDIDATE") == "1" &&
         ChainProperty(chain, "ID_MM_DEVICE_IGNORE") != "1";
}

// Whether a program of that name runs.
bool ProgramRuns(const std::string& name, const DeviceFactRoots& roots) {
  for (const std::string& pid : FolderNames(roots.proc)) {
    if (pid.find_first_not_of("0123456789") == std::string::npos &&
        FirstLine(roots.proc + "/" + pid + "/comm") == name) {
      return true;
    }
  }
  return false;
}

void ReadDatabaseFacts(const std::string& canonical, const DeviceDatabase& database,
                       SerialDeviceFacts& facts) {
  const DeviceChain chain = database.Chain(canonical);
  facts.by_id = ByIdName(chain);
  facts.driver = DriverName(chain);
  ReadUsbFacts(chain, facts);
  if (ModemManagerCandidate(chain)) {
    facts.modem_manager = ModemManagerUse::Probes;
  }
}

// A UUCP lock file ("LCK..ttyUSB0" holding a process number) of a program that still runs.
// Only looked at: a stale one is left for the next job on the port to remove.
std::string LockFileHolder(const std::string& canonical, const DeviceFactRoots& roots) {
  const std::optional<pid_t> pid = ReadLockFilePid(roots.lock + "/" + LockFileName(canonical));
  struct stat info {};
  if (!pid || stat((roots.proc + "/" + std::to_string(*pid)).c_str(), &info) != 0) {
    return {};  // no lock file, or a stale one of a program that ended
  }
  const std::string name = ProcessName(*pid, roots.proc);
  return (name.empty() ? std::string("lock file") : name) + ", pid " + std::to_string(*pid);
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
    // A lock file, or a program that opened the device without any lock, holds it as well.
    std::string holder = LockFileHolder(canonical, roots);
    if (holder.empty()) {
      holder = HoldersList(ProgramsHoldingDevice(canonical, roots.proc));
    }
    if (!holder.empty()) {
      facts.use = DeviceUse::Held;
      facts.use_detail = std::move(holder);
    }
  } else if (facts.use == DeviceUse::Held) {
    facts.use_detail = HoldersList(ProgramsHoldingDevice(canonical, roots.proc));
  }
}

// ModemManager holds the device when it is among the programs that have it open; it may probe
// a device it is not kept away from while it runs.
void CheckModemManager(const DeviceFactRoots& roots, SerialDeviceFacts& facts) {
  const std::string holder = std::string(kModemManager) + ", pid ";
  if (facts.use == DeviceUse::Held && (StartsWith(facts.use_detail, holder) ||
                                       facts.use_detail.find("; " + holder) != std::string::npos)) {
    facts.modem_manager = ModemManagerUse::Holds;
  } else if (facts.modem_manager == ModemManagerUse::Probes && !ProgramRuns(kModemManager, roots)) {
    facts.modem_manager = ModemManagerUse::None;
  }
}

}  // namespace

SerialDeviceFacts DescribeSerialDeviceIdentity(const std::string& device,
                                               const DeviceDatabase& database) {
  SerialDeviceFacts facts;
  facts.device = device;
  const std::string canonical = CanonicalPath(device);
  if (canonical.empty()) {
    facts.use = DeviceUse::Missing;
    facts.use_detail = SystemReason(errno);
    return facts;
  }
  facts.kernel_name = canonical;
  ReadDatabaseFacts(canonical, database, facts);
  return facts;
}

SerialDeviceFacts DescribeSerialDevice(const std::string& device, const DeviceFactRoots& roots,
                                       const DeviceDatabase& database) {
  SerialDeviceFacts facts = DescribeSerialDeviceIdentity(device, database);
  if (facts.use != DeviceUse::Missing) {
    ProbeUse(facts.kernel_name, roots, facts);
    CheckModemManager(roots, facts);
  }
  return facts;
}

std::vector<SerialDeviceFacts> DescribeSerialDevices(const std::vector<std::string>& named,
                                                     const DeviceFactRoots& roots,
                                                     const DeviceDatabase& database) {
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
      described.push_back(DescribeSerialDevice(device, roots, database));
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

std::string ModemManagerText(ModemManagerUse use) {
  switch (use) {
    case ModemManagerUse::Holds:
      return "ModemManager holds this port";
    case ModemManagerUse::Probes:
      return "ModemManager may probe this port";
    case ModemManagerUse::None:
      break;
  }
  return {};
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
  if (facts.modem_manager != ModemManagerUse::None) {
    lines.push_back("note " + ModemManagerText(facts.modem_manager) +
                    " (a udev rule keeps it away: see the guide)");
  }
  return lines;
}

}  // namespace orvant
