#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvant {

// A program that has a serial device open.
struct PortHolder {
  pid_t pid = 0;
  std::string program;  // "minicom"
};

// The other processes that have the device (its canonical path, "/dev/ttyUSB0") open, found in
// the process table's descriptor lists. A process that also holds the master side of the same
// pseudo-terminal is the far end of the line (a simulated modem), not a program in the way, and
// is left out. Only the processes this user may look at are seen.
std::vector<PortHolder> ProgramsHoldingDevice(const std::string& canonical,
                                              const std::string& proc = "/proc");

// "minicom, pid 4242; screen, pid 77" for the Ports dialog and orvant-cli ports.
std::string HoldersList(const std::vector<PortHolder>& holders);

// "/dev/ttyUSB0 is in use by minicom (pid 4711)" (several holders joined with "and").
std::string InUseText(const std::string& device, const std::vector<PortHolder>& holders);

}  // namespace orvant
