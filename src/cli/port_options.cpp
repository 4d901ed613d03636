#include "cli/port_options.h"

#include <charconv>
#include <optional>

#include "link/device_lines.h"
#include "link/termios_line.h"

namespace orvant::cli {

namespace {

LineProvider* override_lines = nullptr;
Clock* override_clock = nullptr;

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

ParsedPortOptions ParsePortOptions(const std::vector<std::string>& args) {
  ParsedPortOptions parsed;
  bool com_given = false;
  bool port_given = false;
  for (std::size_t index = 0; index < args.size() && parsed.error.empty(); ++index) {
    if (const auto value = OptionValue(args, index, "--com")) {
      const auto com = ComIndex(*value);
      if (!com) {
        parsed.error =
            "--com takes a port number from 1 to 9 (COM1 ... COM9), not '" + *value + "'";
      }
      parsed.port.port_index = com.value_or(0);
      com_given = true;
    } else if (const auto device = OptionValue(args, index, "--port")) {
      if (device->empty()) {
        parsed.error = "--port takes a device path, such as /dev/ttyUSB0";
      }
      parsed.port.device = *device;
      port_given = true;
    } else {
      parsed.rest.push_back(args[index]);
    }
  }
  if (parsed.error.empty() && com_given && port_given) {
    parsed.error = "give either --com or --port, not both";
  }
  return parsed;
}

std::unique_ptr<SerialLine> SingleDeviceLines::OpenLine(uint8_t) {
  last_open_error_.clear();
  return TermiosLine::Open(device_, &last_open_error_);
}

VerbLink::VerbLink(const PortOptions& options) {
  if (options.device.empty()) {
    own_lines_ = std::make_unique<DeviceLines>();
  } else {
    own_lines_ = std::make_unique<SingleDeviceLines>(options.device);
  }
  lines_ = override_lines != nullptr ? override_lines : own_lines_.get();
  clock_ = override_clock != nullptr ? override_clock : &own_clock_;
}

ScopedLinkOverride::ScopedLinkOverride(LineProvider& lines, Clock& clock)
    : previous_lines_(override_lines), previous_clock_(override_clock) {
  override_lines = &lines;
  override_clock = &clock;
}

ScopedLinkOverride::~ScopedLinkOverride() {
  override_lines = previous_lines_;
  override_clock = previous_clock_;
}

}  // namespace orvant::cli
