#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file/profile_file.h"
#include "link/serial_line.h"
#include "link/termios_line.h"

namespace orvant {

// COM1 ... COM9.
inline constexpr int kComPortCount = 9;

// The choice in the Ports dialog that leaves a COM index without a device of its own.
inline constexpr const char* kNoDeviceText = "(none)";

// Where the device of a COM index comes from, strongest first.
enum class PortSource { None, Environment, Saved, Found };

// The devices the person saved for COM1 ... COM9 ("ports.ini"); empty means none saved.
using PortMapping = std::array<std::string, kComPortCount>;

// The device that one COM index stands for, and where that came from.
struct PortAssignment {
  std::string device;
  PortSource source = PortSource::None;
  bool operator==(const PortAssignment&) const = default;
};

// Where serial devices are looked for: the device folder and the kernel's tty class folder.
struct DeviceRoots {
  std::string dev = "/dev";
  std::string sys_class_tty = "/sys/class/tty";
};

// The serial devices of the machine in a stable order: /dev/serial/by-id/* by name, then
// ttyACM* and ttyUSB* by number, then the ttyS* ports that have a UART behind them. A device
// reached through a by-id link is listed once, under its by-id name.
std::vector<std::string> FindSerialDevices(const DeviceRoots& roots = {});

// The device named by ORVANT_COM<index + 1>, or "" when that is unset or empty.
std::string EnvironmentDevice(int index);

// The saved mapping (section "Ports", keys "COM1" ... "COM9" of "ports.ini" in the settings
// folder). A missing file gives an empty mapping.
PortMapping LoadPortMapping();
// Saves the mapping, keeping whatever else the file holds; an empty entry removes its key.
SaveResult SavePortMapping(const PortMapping& mapping);

// The device of every COM index: the environment first, then the saved mapping; the indices
// left over take the found devices that neither of those names already, in order.
std::array<PortAssignment, kComPortCount> AssignPorts(const PortMapping& saved,
                                                      const std::vector<std::string>& found);

// One line of the Ports dialog.
struct PortRow {
  std::string port_name;  // "COM1"
  std::string saved;      // the saved device, "" when none
  PortAssignment in_use;  // what the wizard will open
  std::string source_text;
  bool editable = true;  // false while the environment decides for this index
  // What the row's device box shows: the environment's device on a row it decides, else the
  // saved device, else "(none)".
  std::string device_text;
  // "no such device" when the device named for the row (by the environment or the person) is
  // not there; empty otherwise.
  std::string warning;
};
std::vector<PortRow> PortRows(const PortMapping& saved, const std::vector<std::string>& found);
// The rows for a mapping the person has chosen in the dialog but that is not on disk yet (or
// whose save failed): a row whose choice differs from what is saved reads "chosen, not saved".
std::vector<PortRow> PortRows(const PortMapping& chosen, const PortMapping& on_disk,
                              const std::vector<std::string>& found);

// "environment (ORVANT_COM3)", "saved", "found" or "not assigned".
std::string PortSourceText(PortSource source, int index);

// A device as typed in the Ports dialog: blanks dropped, "(none)" and nothing give "", a bare
// name ("ttyUSB0") is taken from /dev.
std::string NormalizeDevicePath(const std::string& text);

// The machine's serial devices behind COM1 ... COM9.
class DeviceLines : public LineProvider {
 public:
  DeviceLines() = default;
  explicit DeviceLines(DeviceRoots roots) : roots_(std::move(roots)) {}

  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override;
  std::string DeviceName(uint8_t port_index) override;
  std::string LastOpenError() override { return last_open_error_; }
  // Where the notes of an open go (a stale lock file removed), each once; nowhere when not set.
  void SetNoteSink(TermiosLine::NoteSink notes) { notes_ = SayEachNoteOnce(std::move(notes)); }

  // Looked up afresh on every call, so a plugged-in adapter or a saved change counts at once.
  PortAssignment Assignment(uint8_t port_index) const;

 private:
  DeviceRoots roots_;
  std::string last_open_error_;
  TermiosLine::NoteSink notes_;
};

}  // namespace orvant
