#include "cli/port_options.h"

#include <charconv>
#include <optional>

#include "cli/file_argument.h"
#include "link/device_lines.h"
#include "link/line_log.h"
#include "link/termios_line.h"

namespace orvant::cli {

namespace {

// Set only while a test or demonstration holds a ScopedLinkOverride, before any job starts.
LinkFactory link_override;

// "--com 3" or "--com=3": the value of option `name` at args[index], moving index past it.
// Nothing when args[index] is another argument; an empty value when the value is missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& index,
                                       const std::string& name) {
  const std::string& arg = args[index];
  if (arg == name) {
    if (index + 1 >= args.size()) {
      return std::string();
    }
    return args[++index];
  }
  if (arg.starts_with(name + "=")) {
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

// COM1 ... COM9 as the numbers 1 ... 9.
std::optional<uint8_t> ComIndex(const std::string& text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || number < 1 || number > kComPortCount) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(number - 1);
}

}  // namespace

std::string PortLabel(const PortOptions& port) {
  return PortNameForMessages(port.port_index, port.device);
}

ParsedPortOptions ParsePortOptions(const std::vector<std::string>& args) {
  ParsedPortOptions parsed;
  bool com_given = false;
  bool port_given = false;
  for (std::size_t index = 0; index < args.size() && parsed.error.empty(); ++index) {
    PortOptions port;
    if (const auto value = OptionValue(args, index, "--com")) {
      const auto com = ComIndex(*value);
      if (!com) {
        parsed.error =
            "--com takes a port number from 1 to 9 (COM1 ... COM9), not '" + *value + "'";
      }
      port.port_index = com.value_or(0);
      com_given = true;
    } else if (const auto device = OptionValue(args, index, "--port")) {
      if (device->empty()) {
        parsed.error = "--port takes a device path, such as /dev/ttyUSB0";
      }
      port.device = *device;
      port_given = true;
    } else {
      parsed.rest.push_back(args[index]);
      continue;
    }
    for (const PortOptions& earlier : parsed.ports) {
      if (parsed.error.empty() && earlier.device == port.device &&
          earlier.port_index == port.port_index) {
        parsed.error = PortLabel(port) + " is given more than once";
      }
    }
    parsed.ports.push_back(port);
  }
  if (parsed.error.empty() && com_given && port_given) {
    parsed.error = "give either --com or --port, not both";
  }
  if (!parsed.ports.empty()) {
    parsed.port = parsed.ports.front();
  }
  return parsed;
}

std::unique_ptr<SerialLine> SingleDeviceLines::OpenLine(uint8_t) {
  last_open_error_.clear();
  return TermiosLine::Open(device_, &last_open_error_);
}

VerbLink::VerbLink(const PortOptions& options, LineLog* log) {
  if (link_override) {
    const LinkParts parts = link_override(options);
    lines_ = parts.lines;
    clock_ = parts.clock;
  } else {
    if (options.device.empty()) {
      own_lines_ = std::make_unique<DeviceLines>();
    } else {
      own_lines_ = std::make_unique<SingleDeviceLines>(options.device);
    }
    lines_ = own_lines_.get();
    clock_ = &own_clock_;
  }
  if (log != nullptr) {
    logged_lines_ = std::make_unique<LoggedLines>(*lines_, *log);
    lines_ = logged_lines_.get();
  }
}

ScopedLinkOverride::ScopedLinkOverride(LineProvider& lines, Clock& clock)
    : ScopedLinkOverride([&lines, &clock](const PortOptions&) {
        return LinkParts{&lines, &clock};
      }) {}

ScopedLinkOverride::ScopedLinkOverride(LinkFactory factory) : previous_(std::move(link_override)) {
  link_override = std::move(factory);
}

ScopedLinkOverride::~ScopedLinkOverride() {
  link_override = std::move(previous_);
}

}  // namespace orvant::cli
