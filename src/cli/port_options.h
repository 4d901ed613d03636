#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "link/line_log.h"
#include "link/serial_line.h"
#include "link/stop_request.h"
#include "link/termios_line.h"

namespace orvant::cli {

// The serial port a verb talks through: "--com N" (COM1 ... COM9, each standing for the device
// the wizard's port assignment gives it) or "--port DEVICE" (that device path, whatever the
// assignment says). Neither option means COM1.
struct PortOptions {
  uint8_t port_index = 0;  // 0 = COM1
  std::string device;      // set by --port
};

// The port as messages name it: "COM3" or the --port device.
std::string PortLabel(const PortOptions& port);

// The devices the ports stand for: the --port device, or the device a COM index is assigned
// (none for an index without one).
std::vector<std::string> PortDevices(const std::vector<PortOptions>& ports);

// What the port options of a command line came to.
struct ParsedPortOptions {
  PortOptions port;                // the first port given (COM1 when none)
  std::vector<PortOptions> ports;  // every port given, in order; empty when none
  std::string error;               // non-empty: the command line is wrong, this says why
};

// The ports of the values given with --com and --port. Either option may be given more than
// once (one modem job per port); a port given twice, or both options, is a mistake.
ParsedPortOptions PortsFromValues(const std::vector<std::string>& coms,
                                  const std::vector<std::string>& devices);

// The usage line of the port options, for the verbs' messages.
inline constexpr const char* kPortOptionsUsage = "[--com N | --port DEVICE]";

// Every COM index leads to one device path (the --port option).
class SingleDeviceLines : public LineProvider {
 public:
  explicit SingleDeviceLines(std::string device) : device_(std::move(device)) {}
  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override;
  std::string DeviceName(uint8_t) override { return device_; }
  std::string LastOpenError() override { return last_open_error_; }
  // Where the notes of an open go (a stale lock file removed), each once; nowhere when not set.
  void SetNoteSink(TermiosLine::NoteSink notes) { notes_ = SayEachNoteOnce(std::move(notes)); }
  // Control bytes of the name given are shown, not sent, wherever a message names it.
  std::string NameInMessages(uint8_t) override;

 private:
  std::string device_;
  std::string last_open_error_;
  TermiosLine::NoteSink notes_;
};

// The lines and the clock that stand in for one port while a ScopedLinkOverride lives.
struct LinkParts {
  LineProvider* lines = nullptr;
  Clock* clock = nullptr;
};
using LinkFactory = std::function<LinkParts(const PortOptions& port)>;

// The lines and the clock of one port's job: the machine's devices by COM index, or the --port
// device, and the system clock; with a log, every byte on the line goes into it. While a
// ScopedLinkOverride lives, every verb uses its lines and clock instead (simulated modems under
// virtual clocks in tests and demonstrations). Each port's job has its own VerbLink. What an
// open of a device did on the way (a stale lock file of an ended program removed) goes to notes.
class VerbLink {
 public:
  explicit VerbLink(const PortOptions& options, LineLog* log = nullptr,
                    const TermiosLine::NoteSink& notes = {});
  VerbLink(const VerbLink&) = delete;
  VerbLink& operator=(const VerbLink&) = delete;

  LineProvider& lines() { return *lines_; }
  Clock& clock() { return *clock_; }
  // The stop request the port's jobs look at (the program's, see ProgramStop).
  const StopRequest* stop() const;

 private:
  std::unique_ptr<LineProvider> own_lines_;
  std::unique_ptr<LineProvider> logged_lines_;
  SystemClock own_clock_;
  LineProvider* lines_ = nullptr;
  Clock* clock_ = nullptr;
};

class ScopedLinkOverride {
 public:
  // Every port leads to these lines and this clock.
  ScopedLinkOverride(LineProvider& lines, Clock& clock);
  // Each port gets what the factory answers for it (called on the port job's own thread).
  explicit ScopedLinkOverride(LinkFactory factory);
  ~ScopedLinkOverride();
  ScopedLinkOverride(const ScopedLinkOverride&) = delete;
  ScopedLinkOverride& operator=(const ScopedLinkOverride&) = delete;

 private:
  LinkFactory previous_;
};

}  // namespace orvant::cli
