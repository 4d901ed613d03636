#include "cli/file_argument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "model/modem_model.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant::cli {

std::optional<std::string> UnreadableReason(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return std::string(errno == ENOENT || errno == ENOTDIR ? "no such file" : "cannot be read");
  }
  if (S_ISDIR(info.st_mode)) {
    return std::string("is a folder, not a file");
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return std::string("cannot be read");
  }
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  if (!regular) {
    return std::string("not a regular file");
  }
  return std::nullopt;
}

bool CheckReadableFile(std::string_view verb, const std::string& path, std::ostream& err) {
  const std::optional<std::string> reason = UnreadableReason(path);
  if (reason) {
    err << "orvant-cli " << verb << ": '" << path << "': " << *reason << "\n";
  }
  return !reason;
}

std::string PortNameForMessages(int32_t device, const std::string& port_device) {
  if (!port_device.empty()) {
    return port_device;
  }
  return FormatText(msg::kComPortNameFormat, static_cast<int>(device) + 1);
}

std::string ModelNameForMessages(int32_t model) {
  const std::string name = ModelDisplayName(model);
  return name.empty() ? "no known model" : name;
}

}  // namespace orvant::cli
