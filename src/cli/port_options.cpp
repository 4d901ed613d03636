/*
 * Turns the --com and --port values into PortOptions and builds the lines and clock for each
 * port's job. PortsFromValues checks each value, rejects mixing the two options and rejects any
 * port given twice, counting links to one device as twice. VerbLink picks, in order, the factory
 * in link_override, else the machine's lines by COM index, else a single device path. It then
 * wraps that choice in a logging layer when a log is given. ScopedLinkOverride swaps link_override
 * and restores the previous one on destruction, so overrides nest.
 */
#include "cli/port_options.h"

#include <sys/stat.h>

#include <charconv>
#include <optional>

#include "cli/file_argument.h"
#include "cli/interruption.h"
#include "link/device_lines.h"
#include "link/line_log.h"
#include "link/termios_line.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

// Set only while a test or demonstration holds a ScopedLinkOverride, before any job starts.
LinkFactory link_override;

// COM1 ... COM9 as the numbers 1 ... 9.
std::optional<uint8_t> ComIndex(const std::string& text) {
  // from_chars must use the whole text: "3" gives index 2, while "COM3", " 3" and "10" are
  // refused.
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || number < 1 || number > kComPortCount) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(number - 1);
}

// Whether two --port values open the same device: one path and another spelling of it (a
// relative path, a link such as a /dev/serial/by-id name and its target). Paths that do not
// lead to anything are told apart by their spelling alone.
bool SameDevice(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  // stat follows links, so a by-id link and its target compare equal; when either path cannot be
  // stat'ed they count as different.
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) {
    return false;
  }
  // Two character device nodes are the same device when their device numbers match, even under
  // different inodes.
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) {
    return a.st_rdev == b.st_rdev;
  }
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string PortLabel(const PortOptions& port) {
  return PortNameForMessages(port.port_index, port.device);
}

std::vector<std::string> PortDevices(const std::vector<PortOptions>& ports) {
  std::vector<std::string> devices;
  for (const PortOptions& port : ports) {
    // An unassigned COM index yields an empty name and is skipped, so the result can be shorter
    // than ports.
    std::string device =
        port.device.empty() ? DeviceLines().DeviceName(port.port_index) : port.device;
    if (!device.empty()) {
      devices.push_back(std::move(device));
    }
  }
  return devices;
}

ParsedPortOptions PortsFromValues(const std::vector<std::string>& coms,
                                  const std::vector<std::string>& devices) {
  ParsedPortOptions parsed;
  // The --com values are checked before the --port values and before the mix check, so "--com 0
  // --port x" reports the bad number.
  for (const std::string& value : coms) {
    const auto com = ComIndex(value);
    if (!com) {
      parsed.error = "--com takes a port number from 1 to 9 (COM1 ... COM9), not '" + value + "'";
      return parsed;
    }
    parsed.ports.push_back({*com, ""});
  }
  for (const std::string& device : devices) {
    if (device.empty()) {
      parsed.error = "--port takes a device path, such as /dev/ttyUSB0";
      return parsed;
    }
    parsed.ports.push_back({0, device});
  }
  if (!coms.empty() && !devices.empty()) {
    parsed.error = "give either --com or --port, not both";
    return parsed;
  }
  for (std::size_t n = 0; n < parsed.ports.size(); ++n) {
    for (std::size_t earlier = 0; earlier < n; ++earlier) {
      // COM entries all have an empty device and --port entries all have index 0, so this catches
      // "--com 2 --com 2" ("COM2 is given more than once") and an identical path given twice.
      if (parsed.ports[earlier].device == parsed.ports[n].device &&
          parsed.ports[earlier].port_index == parsed.ports[n].port_index) {
        parsed.error = PortLabel(parsed.ports[n]) + " is given more than once";
        return parsed;
      }
      // Only --port entries are compared by stat, catching different spellings of one device.
      if (!parsed.ports[n].device.empty() &&
          SameDevice(parsed.ports[earlier].device, parsed.ports[n].device)) {
        parsed.error = "'" + parsed.ports[earlier].device + "' and '" + parsed.ports[n].device +
                       "' are the same device; give each modem's port once";
        return parsed;
      }
    }
  }
  // With no port given, port keeps its default, COM1.
  if (!parsed.ports.empty()) {
    parsed.port = parsed.ports.front();
  }
  return parsed;
}

std::unique_ptr<SerialLine> SingleDeviceLines::OpenLine(uint8_t) {
  // Cleared before each open so LastOpenError describes this open alone.
  last_open_error_.clear();
  return TermiosLine::Open(device_, &last_open_error_, notes_);
}

std::string SingleDeviceLines::NameInMessages(uint8_t) {
  return VisibleText(device_, TextKind::Name);
}

VerbLink::VerbLink(const PortOptions& options, LineLog* log, const TermiosLine::NoteSink& notes) {
  // An override wins over the device options; lines_ and clock_ then point at objects the
  // factory's owner keeps alive.
  if (link_override) {
    const LinkParts parts = link_override(options);
    lines_ = parts.lines;
    clock_ = parts.clock;
  } else {
    if (options.device.empty()) {
      auto device_lines = std::make_unique<DeviceLines>();
      device_lines->SetNoteSink(notes);
      own_lines_ = std::move(device_lines);
    } else {
      auto single_lines = std::make_unique<SingleDeviceLines>(options.device);
      single_lines->SetNoteSink(notes);
      own_lines_ = std::move(single_lines);
    }
    lines_ = own_lines_.get();
    clock_ = &own_clock_;
  }
  // The logging layer wraps whichever provider was chosen, the override's too, so every byte of
  // the job passes through it.
  if (log != nullptr) {
    logged_lines_ = std::make_unique<LoggedLines>(*lines_, *log);
    lines_ = logged_lines_.get();
  }
}

const StopRequest* VerbLink::stop() const {
  return &ProgramStop();
}

ScopedLinkOverride::ScopedLinkOverride(LineProvider& lines, Clock& clock)
    : ScopedLinkOverride([&lines, &clock](const PortOptions&) {
        return LinkParts{&lines, &clock};
      }) {}

// The factory in place is saved before being replaced, so the destructor can put it back and an
// inner override does not undo an outer one.
ScopedLinkOverride::ScopedLinkOverride(LinkFactory factory) : previous_(std::move(link_override)) {
  link_override = std::move(factory);
}

ScopedLinkOverride::~ScopedLinkOverride() {
  link_override = std::move(previous_);
}

}  // namespace orvant::cli
