#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "link/serial_line.h"

namespace orvant::cli {

// The serial port a verb talks through: "--com N" (COM1 ... COM9, each standing for the device
// the wizard's port assignment gives it) or "--port DEVICE" (that device path, whatever the
// assignment says). Neither option means COM1.
struct PortOptions {
  uint8_t port_index = 0;  // 0 = COM1
  std::string device;      // set by --port
};

// What the port options of a command line came to.
struct ParsedPortOptions {
  PortOptions port;
  std::vector<std::string> rest;  // the arguments that are not port options, in order
  std::string error;              // non-empty: the command line is wrong, this says why
};

// Takes "--com N", "--com=N", "--port DEVICE" and "--port=DEVICE" out of the arguments.
ParsedPortOptions ParsePortOptions(const std::vector<std::string>& args);

// The usage line of the port options, for the verbs' messages.
inline constexpr const char* kPortOptionsUsage = "[--com N | --port DEVICE]";

// Every COM index leads to one device path (the --port option).
class SingleDeviceLines : public LineProvider {
 public:
  explicit SingleDeviceLines(std::string device) : device_(std::move(device)) {}
  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override;
  std::string DeviceName(uint8_t) override { return device_; }
  std::string LastOpenError() override { return last_open_error_; }
  std::string NameInMessages(uint8_t) override { return device_; }

 private:
  std::string device_;
  std::string last_open_error_;
};

// The lines and the clock of one verb run: the machine's devices by COM index, or the --port
// device, and the system clock. While a ScopedLinkOverride lives, every verb uses its lines and
// clock instead (a simulated modem under a virtual clock in tests and demonstrations).
class VerbLink {
 public:
  explicit VerbLink(const PortOptions& options);
  VerbLink(const VerbLink&) = delete;
  VerbLink& operator=(const VerbLink&) = delete;

  LineProvider& lines() { return *lines_; }
  Clock& clock() { return *clock_; }

 private:
  std::unique_ptr<LineProvider> own_lines_;
  SystemClock own_clock_;
  LineProvider* lines_ = nullptr;
  Clock* clock_ = nullptr;
};

class ScopedLinkOverride {
 public:
  ScopedLinkOverride(LineProvider& lines, Clock& clock);
  ~ScopedLinkOverride();
  ScopedLinkOverride(const ScopedLinkOverride&) = delete;
  ScopedLinkOverride& operator=(const ScopedLinkOverride&) = delete;

 private:
  LineProvider* previous_lines_;
  Clock* previous_clock_;
};

}  // namespace orvant::cli
