/*
 * Decides which serial device stands behind each of COM1 ... COM9, shows that in the Ports dialog
 * and opens it. FindSerialDevices lists the machine's devices once each, by canonical path.
 * AssignPorts gives each index the device of its environment variable, else its saved ports.ini
 * entry, else the next listed device that no index names already. PortRows turns those assignments
 * into dialog rows. DeviceLines::Assignment reads the environment and the file again on each call,
 * so OpenLine and DeviceName act on the current state.
 */
#include "link/device_lines.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <utility>

#include "app/paths.h"
#include "link/device_paths.h"
#include "link/termios_line.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {
namespace {

constexpr const char* kPortsFileName = "ports.ini";
constexpr const char* kPortsSection = "Ports";
constexpr const char* kEnvironmentPrefix = "ORVANT_COM";

std::string PortName(int index) {
  // Indices count from 0 and names from 1, so index 2 is formatted with the number 3.
  return FormatText(msg::kComPortNameFormat, index + 1);
}

// The number after prefix in names such as "ttyUSB12"; nothing when the rest is not a number.
std::optional<long> DeviceNumber(const std::string& name, const std::string& prefix) {
  // The part after the prefix must be one to six characters, which keeps the number well inside a
  // long. "ttyUSB" alone and names of another family give nothing.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.size() - prefix.size() > 6) {
    return std::nullopt;
  }
  long number = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') {
      return std::nullopt;
    }
    // Digits build up left to right: "ttyUSB12" gives 1, then 12. Leading zeros are accepted, so
    // "ttyUSB01" gives 1.
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// The devices of one family ("ttyUSB") in dev, by number: ttyUSB2 before ttyUSB10.
std::vector<std::string> NumberedDevices(const DeviceRoots& roots, const std::string& prefix) {
  std::vector<std::pair<long, std::string>> numbered;
  for (const std::string& name : FolderNames(roots.dev)) {
    if (const std::optional<long> number = DeviceNumber(name, prefix)) {
      numbered.emplace_back(*number, name);
    }
  }
  // Pairs sort by number first, so ttyUSB2 (2) comes before ttyUSB10 (10) although plain string
  // order would reverse them. A tie such as ttyUSB1 and ttyUSB01 is broken by name.
  std::sort(numbered.begin(), numbered.end());
  std::vector<std::string> names;
  for (const auto& [number, name] : numbered) {
    names.push_back(name);
  }
  return names;
}

// The same device under two names (a by-id link and its ttyUSB0) counts once.
std::string DeviceIdentity(const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  // A path that cannot be resolved, such as a named device that is not plugged in, keeps its own
  // text as its identity, so it can still be matched.
  return canonical.empty() ? path : canonical;
}

// Most machines have ttyS0 ... ttyS31 whether or not a UART sits behind them; the kernel
// reports the UART type of each (0 for none). Where the tty class folder cannot tell, the
// device itself is asked.
bool HasUart(const DeviceRoots& roots, const std::string& name) {
  // The sysfs "type" file is read first. Only when it is missing or unreadable is the device
  // opened below.
  std::ifstream type_file(roots.sys_class_tty + "/" + name + "/type");
  long type = 0;
  if (type_file >> type) {
    return type != PORT_UNKNOWN;
  }
  // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY keeps the port from
  // becoming the controlling terminal. A device that cannot be opened counts as having no UART.
  const int fd = open((roots.dev + "/" + name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  serial_struct info{};
  // A failed TIOCGSERIAL counts the same as an unknown UART type.
  const bool real = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  close(fd);
  return real;
}

// Keeps the first path added for each canonical identity, in the order added. A path that does not
// resolve is dropped.
class DeviceList {
 public:
  void Add(const std::string& path) {
    const std::string identity = CanonicalPath(path);
    if (!identity.empty() && seen_.insert(identity).second) {
      paths_.push_back(path);
    }
  }
  // Moves the collected paths out, so it is meant to be called once.
  std::vector<std::string> Take() { return std::move(paths_); }

 private:
  std::set<std::string> seen_;
  std::vector<std::string> paths_;
};

}  // namespace

std::vector<std::string> FindSerialDevices(const DeviceRoots& roots) {
  DeviceList devices;
  const std::string by_id = roots.dev + "/serial/by-id";
  // The by-id links go in first, so a device reached through one keeps its by-id name and its
  // ttyUSB or ttyACM name is then skipped as a duplicate.
  for (const std::string& link : FolderNames(by_id)) {
    devices.Add(by_id + "/" + link);
  }
  for (const char* family : {"ttyACM", "ttyUSB"}) {
    for (const std::string& name : NumberedDevices(roots, family)) {
      devices.Add(roots.dev + "/" + name);
    }
  }
  // The ttyS ports come last and are kept only when a UART sits behind them.
  for (const std::string& name : NumberedDevices(roots, "ttyS")) {
    if (HasUart(roots, name)) {
      devices.Add(roots.dev + "/" + name);
    }
  }
  return devices.Take();
}

std::string EnvironmentDevice(int index) {
  const std::string name = kEnvironmentPrefix + std::to_string(index + 1);
  const char* value = std::getenv(name.c_str());
  // An unset variable and one set to the empty string both give "".
  return value != nullptr ? std::string(value) : std::string();
}

PortMapping LoadPortMapping() {
  const ProfileFile file = ProfileFile::Load(ConfigFilePath(kPortsFileName));
  PortMapping mapping;
  for (int index = 0; index < kComPortCount; ++index) {
    // A key that is missing, or a file that is missing, leaves that index empty.
    mapping[static_cast<std::size_t>(index)] =
        file.GetString(kPortsSection, PortName(index), "", PATH_MAX);
  }
  return mapping;
}

SaveResult SavePortMapping(const PortMapping& mapping) {
  // The folder is made before anything is written. If that fails, the folder is named and nothing
  // is saved.
  if (!MakeConfigDirectory()) {
    return {false, "cannot create the folder " + ConfigDirectory()};
  }
  const std::string path = ConfigFilePath(kPortsFileName);
  // The existing file is loaded first, so its other sections and keys survive the save.
  ProfileFile file = ProfileFile::Load(path);
  for (int index = 0; index < kComPortCount; ++index) {
    const std::string& device = mapping[static_cast<std::size_t>(index)];
    if (device.empty()) {
      file.DeleteKey(kPortsSection, PortName(index));
    } else {
      file.WriteString(kPortsSection, PortName(index), device);
    }
  }
  return file.Save(path);
}

// Works in two passes. The first fills the indices named by the environment or the saved mapping
// and collects their identities. The second hands out the found devices in order to the indices
// still empty, skipping any device already named. Example: saved COM2 = /dev/ttyUSB0 and found =
// [a by-id link to ttyUSB0, /dev/ttyUSB1]. COM1 skips the link and gets ttyUSB1, and COM3 ... COM9
// stay unassigned.
std::array<PortAssignment, kComPortCount> AssignPorts(const PortMapping& saved,
                                                      const std::vector<std::string>& found) {
  std::array<PortAssignment, kComPortCount> ports;
  std::set<std::string> named;
  for (int index = 0; index < kComPortCount; ++index) {
    PortAssignment& port = ports[static_cast<std::size_t>(index)];
    const std::string from_environment = EnvironmentDevice(index);
    if (!from_environment.empty()) {
      port = {from_environment, PortSource::Environment};
    } else if (!saved[static_cast<std::size_t>(index)].empty()) {
      port = {saved[static_cast<std::size_t>(index)], PortSource::Saved};
    } else {
      // An index with neither source keeps source None for the second pass.
      continue;
    }
    named.insert(DeviceIdentity(port.device));
  }
  // The iterator is shared across all indices, so each found device goes to at most one index.
  auto next_found = found.begin();
  for (PortAssignment& port : ports) {
    if (port.source != PortSource::None) {
      continue;
    }
    while (next_found != found.end() && named.count(DeviceIdentity(*next_found)) != 0) {
      ++next_found;
    }
    if (next_found == found.end()) {
      // Once the found devices run out, every remaining index stays unassigned.
      break;
    }
    port = {*next_found++, PortSource::Found};
  }
  return ports;
}

namespace {

// A device named outright that is not there (a typing mistake, an adapter not plugged in, a
// by-id link whose device is gone). A device that cannot be looked at for another reason is
// left to the open to report.
bool DeviceMissing(const std::string& device) {
  struct stat info {};
  // Only "no such file" and "not a folder" count as missing. An error such as a denied permission
  // is left to the open.
  return stat(device.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

std::vector<PortRow> PortRows(const PortMapping& saved, const std::vector<std::string>& found) {
  const auto ports = AssignPorts(saved, found);
  std::vector<PortRow> rows;
  for (int index = 0; index < kComPortCount; ++index) {
    PortRow row;
    row.port_name = PortName(index);
    row.saved = saved[static_cast<std::size_t>(index)];
    row.in_use = ports[static_cast<std::size_t>(index)];
    row.source_text = PortSourceText(row.in_use.source, index);
    // Only the environment locks a row; saved and found rows can be edited.
    row.editable = row.in_use.source != PortSource::Environment;
    if (!row.editable) {
      row.device_text = row.in_use.device;
    } else {
      // An editable row shows the saved device or "(none)", even when a found device is in use for
      // it.
      row.device_text = row.saved.empty() ? kNoDeviceText : row.saved;
    }
    // Found devices came from listing the machine, so only named devices are checked for being
    // there.
    const bool named =
        row.in_use.source == PortSource::Environment || row.in_use.source == PortSource::Saved;
    if (named && DeviceMissing(row.in_use.device)) {
      row.warning = "no such device";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<PortRow> PortRows(const PortMapping& chosen, const PortMapping& on_disk,
                              const std::vector<std::string>& found) {
  std::vector<PortRow> rows = PortRows(chosen, found);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Source Saved arises only when the chosen entry is non-empty and the environment is unset.
    // Example: on disk COM1 = "" and chosen COM1 = "/dev/ttyUSB0" gives "chosen, not saved". A
    // choice cleared to "" falls through to Found or None and gets no such text.
    if (rows[index].in_use.source == PortSource::Saved && chosen[index] != on_disk[index]) {
      rows[index].source_text = "chosen, not saved";
    }
  }
  return rows;
}

// The index is used only to build the one-based variable name for the environment case.
std::string PortSourceText(PortSource source, int index) {
  switch (source) {
    case PortSource::Environment:
      return "environment (" + std::string(kEnvironmentPrefix) + std::to_string(index + 1) + ")";
    case PortSource::Saved:
      return "saved";
    case PortSource::Found:
      return "found";
    case PortSource::None:
      break;
  }
  return "not assigned";
}

std::string NormalizeDevicePath(const std::string& text) {
  // Only spaces and tabs are trimmed, at both ends. Example: "  ttyUSB0\t" gives "/dev/ttyUSB0".
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  // Since a non-blank character exists, find_last_not_of cannot return npos here.
  const std::string device = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (device == kNoDeviceText) {
    return {};
  }
  // Any text containing a slash is kept as typed, including a relative path.
  return device.find('/') == std::string::npos ? "/dev/" + device : device;
}

std::unique_ptr<SerialLine> DeviceLines::OpenLine(uint8_t port_index) {
  // The error is cleared first, so LastOpenError only ever describes the latest open.
  last_open_error_.clear();
  const PortAssignment port = Assignment(port_index);
  if (port.device.empty()) {
    // Indices past COM9 get their own message, because Assignment gives them an empty device and
    // neither the dialog nor the environment can set one.
    last_open_error_ =
        port_index < kComPortCount
            ? FormatText(
                  "No serial device is assigned to %s: choose one in the Ports dialog "
                  "or set %s%d.",
                  PortName(port_index).c_str(), kEnvironmentPrefix, port_index + 1)
            : FormatText("There is no %s.", PortName(port_index).c_str());
    return nullptr;
  }
  // TermiosLine::Open writes its reason for a failure into last_open_error_ and passes its notes
  // to notes_.
  return TermiosLine::Open(port.device, &last_open_error_, notes_);
}

std::string DeviceLines::DeviceName(uint8_t port_index) {
  return Assignment(port_index).device;
}

PortAssignment DeviceLines::Assignment(uint8_t port_index) const {
  // An index past COM9 gets an empty assignment with source None.
  if (port_index >= kComPortCount) {
    return {};
  }
  const PortMapping saved = LoadPortMapping();
  const std::string from_environment = EnvironmentDevice(port_index);
  // A port named outright needs no search of the machine's devices.
  if (!from_environment.empty()) {
    return {from_environment, PortSource::Environment};
  }
  if (!saved[port_index].empty()) {
    return {saved[port_index], PortSource::Saved};
  }
  // The full assignment is needed here because the found device this index gets depends on which
  // devices the other indices name.
  return AssignPorts(saved, FindSerialDevices(roots_))[port_index];
}

}  // namespace orvant
