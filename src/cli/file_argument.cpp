/*
 * Checks and wording for a verb's file and port arguments: whether a configuration file can be
 * read, whether a file's Device number names COM1 to COM9, and the port and model names used in
 * messages.
 */
#include "cli/file_argument.h"

#include <sys/stat.h>

#include <cerrno>
#include <ostream>

#include "file/profile_file.h"
#include "link/device_lines.h"
#include "model/modem_model.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant::cli {

std::optional<std::string> UnreadableReason(const std::string& path) {
  struct stat info {};
  // Only a missing path, or a non-folder inside the path, gives "no such file". After another stat
  // failure info stays zeroed, so the folder test fails and ReadabilityProblem gives the reason.
  if (stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    return std::string("no such file");
  }
  if (S_ISDIR(info.st_mode)) {
    return std::string("is a folder, not a file");
  }
  // The file's own reason: "Permission denied", a named pipe or a device, a file too large.
  return ReadabilityProblem(path);
}

bool CheckReadableFile(std::string_view verb, const std::string& path, std::ostream& err) {
  const std::optional<std::string> reason = UnreadableReason(path);
  if (reason) {
    err << "orvant-cli " << verb << ": '" << path << "': " << *reason << "\n";
  }
  return !reason;
}

std::optional<std::string> FilePortProblem(const std::string& file, int32_t device) {
  // Device numbers count from zero: 0 is COM1 and kComPortCount - 1 the last port accepted.
  if (device >= 0 && device < kComPortCount) {
    return std::nullopt;
  }
  return file + " names no COM port from COM1 to COM9 (Device=" + std::to_string(device) +
         "); give the port with --com or --port";
}

std::string PortNameForMessages(int32_t device, const std::string& port_device) {
  if (!port_device.empty()) {
    return port_device;
  }
  // Widened before adding one so that the largest int32_t cannot overflow; device 2 gives "COM3".
  return "COM" + std::to_string(static_cast<int64_t>(device) + 1);
}

std::string ModelNameForMessages(int32_t model) {
  const std::string name = ModelDisplayName(model);
  return name.empty() ? "no known model" : name;
}

}  // namespace orvant::cli
