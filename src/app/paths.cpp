#include "app/paths.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "file/profile_file.h"

namespace orvant {
namespace {

constexpr const char* kConfigFolderName = "orvant-wizard";
constexpr const char* kToolsIniName = "quillon.ini";
constexpr const char* kHelpFileName = "orvant.chm";
// Big enough for any path the kernel hands out.
constexpr std::size_t kPathBufferSize = PATH_MAX + 1;

std::string EnvironmentValue(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFromPasswordDatabase() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  for (int attempt = 0; attempt < 4; ++attempt) {
    passwd entry{};
    passwd* found = nullptr;
    int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE) {
      buffer.resize(buffer.size() * 4);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) {
      return std::string();
    }
    return std::string(found->pw_dir);
  }
  return std::string();
}

// The executable path recorded from argv[0], for systems without /proc.
std::mutex& Argv0Mutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& Argv0Path() {
  static std::string path;
  return path;
}

}  // namespace

std::string HomeDirectory() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) {
    return home;
  }
  home = HomeFromPasswordDatabase();
  return home.empty() ? std::string(".") : home;
}

std::string ConfigDirectory() {
  std::string base = EnvironmentValue("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and must be ignored: it would depend on the
  // current folder.
  if (base.empty() || base.front() != '/') {
    base = HomeDirectory() + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  if (base == "/") {
    base.clear();
  }
  return base + "/" + kConfigFolderName;
}

std::string ConfigFilePath(const std::string& name) {
  return ConfigDirectory() + "/" + name;
}

bool MakeConfigDirectory() {
  const std::string directory = ConfigDirectory();
  // Create every missing component from the top down.
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  struct stat info {};
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DefaultInstallationDirectory() {
  return HomeDirectory() + "/VELNOR Tools";
}

std::string ReadInstallationDirectory() {
  return ReadProfileString(ConfigFilePath(kToolsIniName), "Installation Directory", "Path32",
                           DefaultInstallationDirectory(), 1024);
}

void InitExecutablePath(const std::string& argv0) {
  std::string path = argv0;
  if (!argv0.empty()) {
    std::vector<char> resolved(kPathBufferSize);
    if (realpath(argv0.c_str(), resolved.data()) != nullptr) {
      path = resolved.data();
    }
  }
  std::lock_guard<std::mutex> lock(Argv0Mutex());
  Argv0Path() = path;
}

std::string ExecutablePath() {
  std::vector<char> buffer(kPathBufferSize);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length > 0) {
    return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  std::lock_guard<std::mutex> lock(Argv0Mutex());
  return Argv0Path();
}

std::string HelpFilePath(const std::string& executable_path) {
  const std::size_t slash = executable_path.rfind('/');
  if (slash == std::string::npos) {
    return std::string("./") + kHelpFileName;
  }
  return executable_path.substr(0, slash) + "/" + kHelpFileName;
}

}  // namespace orvant
