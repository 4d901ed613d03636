/*
 * Finds which other processes have a serial device open by walking the process table. For each
 * numeric process folder except this process, every descriptor link under fd is resolved and
 * compared with the device's canonical path. For a pseudo-terminal slave, a process that also
 * holds a ptmx descriptor whose fdinfo tty-index names the same slave is the line's far end and is
 * dropped. HoldersList and InUseText then turn the found holders into text.
 */
#include "link/port_holders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "link/device_paths.h"
#include "link/uucp_lock.h"

namespace orvant {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPtyFolder = "/dev/pts/";
constexpr const char* kTtyIndexField = "tty-index:";

bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string LinkTarget(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::read_symlink(path, error);
  // An unreadable link, such as one of a process that ended or one this user may not inspect,
  // gives "", which matches no device.
  return error ? std::string() : target.string();
}

// The number of a pseudo-terminal's slave ("/dev/pts/3" gives "3"), "" for other devices.
std::string PtyIndex(const std::string& canonical) {
  const std::string folder(kPtyFolder);
  if (canonical.compare(0, folder.size(), folder) != 0) {
    return {};
  }
  const std::string index = canonical.substr(folder.size());
  // Only a purely numeric rest counts, so "/dev/pts/ptmx" gives "" and is never treated as a
  // slave.
  return IsNumber(index) ? index : std::string();
}

// The pseudo-terminal a master descriptor belongs to, from its "tty-index:" line.
std::string MasterIndex(const std::string& fdinfo) {
  std::ifstream file(fdinfo);
  std::string line;
  while (std::getline(file, line)) {
    if (line.compare(0, std::string(kTtyIndexField).size(), kTtyIndexField) == 0) {
      // Skips the blanks after the field name: "tty-index:\t3" gives "3", and a line with nothing
      // after the field gives "".
      const std::size_t at = line.find_first_not_of(" \t", std::string(kTtyIndexField).size());
      return at == std::string::npos ? std::string() : line.substr(at);
    }
  }
  return {};
}

bool IsMasterDevice(const std::string& target) {
  return target == "/dev/ptmx" || target == "/dev/pts/ptmx";
}

// Whether the process holds the device, and whether it holds the master of the same
// pseudo-terminal.
struct Descriptors {
  bool device = false;
  bool master = false;
};

Descriptors LookAtDescriptors(const std::string& process, const std::string& canonical,
                              const std::string& pty_index) {
  Descriptors found;
  const std::string fd_folder = process + "/fd";
  for (const std::string& fd : FolderNames(fd_folder)) {
    const std::string target = LinkTarget(fd_folder + "/" + fd);
    // A descriptor either is the device or may be a matching master; with no pty index the master
    // check is never made, so for a plain device only the device flag can be set.
    if (target == canonical) {
      found.device = true;
    } else if (!pty_index.empty() && IsMasterDevice(target) &&
               MasterIndex(process + "/fdinfo/" + fd) == pty_index) {
      found.master = true;
    }
  }
  return found;
}

}  // namespace

std::vector<PortHolder> ProgramsHoldingDevice(const std::string& canonical,
                                              const std::string& proc) {
  const std::string own_pid = std::to_string(getpid());
  const std::string pty_index = PtyIndex(canonical);
  std::vector<PortHolder> holders;
  for (const std::string& pid : FolderNames(proc)) {
    if (!IsNumber(pid) || pid == own_pid) {
      continue;
    }
    const Descriptors found = LookAtDescriptors(proc + "/" + pid, canonical, pty_index);
    // A process holding both ends is left out, and one holding only the master does not hold the
    // device at all.
    if (found.device && !found.master) {
      const pid_t number = static_cast<pid_t>(std::stol(pid));
      holders.push_back({number, ProcessName(number, proc)});
    }
  }
  return holders;
}

std::string HoldersList(const std::vector<PortHolder>& holders) {
  std::string list;
  for (const PortHolder& holder : holders) {
    // Entries are joined with "; ", with none before the first; an empty list gives "".
    list += (list.empty() ? "" : "; ") + holder.program + ", pid " + std::to_string(holder.pid);
  }
  return list;
}

std::string InUseText(const std::string& device, const std::vector<PortHolder>& holders) {
  std::string text = device + " is in use by ";
  for (std::size_t n = 0; n < holders.size(); ++n) {
    // A holder whose name could not be read appears as "a program".
    const std::string program = holders[n].program.empty() ? "a program" : holders[n].program;
    text += (n == 0 ? "" : " and ") + program + " (pid " + std::to_string(holders[n].pid) + ")";
  }
  return text;
}

}  // namespace orvant
