/*
 * Finds the places the wizard uses on disk. These are the home folder (HOME, else the password
 * database, else "."), the XDG configuration and data folders below it, and the tools installation
 * folder read from quillon.ini. They also include the executable's own path and the help file
 * beside it. InitExecutablePath must run before ExecutablePath wherever /proc/self/exe cannot be
 * read; otherwise that fallback is empty. A mutex guards the recorded path between threads.
 */
#include "app/paths.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "file/profile_file.h"

namespace orvant {
namespace {

constexpr const char* kConfigFolderName = "orvant-wizard";
constexpr const char* kToolsIniName = "quillon.ini";
constexpr const char* kHelpFileName = "orvant.chm";

std::string EnvironmentValue(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFromPasswordDatabase() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // When sysconf gives no size, 16384 bytes are tried; each ERANGE multiplies the buffer by four,
  // for at most four attempts, after which "" is returned.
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

namespace {

// $name/orvant-wizard, or ~/fallback/orvant-wizard when $name is unset, empty or relative (a
// relative base is invalid: it would depend on the current folder).
std::string XdgFolder(const char* name, const char* fallback) {
  std::string base = EnvironmentValue(name);
  if (base.empty() || base.front() != '/') {
    base = HomeDirectory() + fallback;
  }
  // Trailing slashes are trimmed and a bare root becomes empty, so XDG_CONFIG_HOME="/cfg//" gives
  // /cfg/orvant-wizard and "/" gives /orvant-wizard rather than a doubled slash.
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  if (base == "/") {
    base.clear();
  }
  return base + "/" + kConfigFolderName;
}

}  // namespace

std::string ConfigDirectory() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string DataDirectory() {
  return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string ConfigFilePath(const std::string& name) {
  return ConfigDirectory() + "/" + name;
}

bool MakeConfigDirectory() {
  return MakePrivateFolder(ConfigDirectory());
}

bool MakePrivateFolder(const std::string& directory) {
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
  // EEXIST is accepted for every component, so this final stat is what confirms the target is a
  // folder and not a file of that name.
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
    std::error_code error;
    // canonical resolves a relative argv[0] against the current folder and follows links; when it
    // fails, the name is kept as given.
    const std::filesystem::path resolved = std::filesystem::canonical(argv0, error);
    if (!error) {
      path = resolved.string();
    }
  }
  std::lock_guard<std::mutex> lock(Argv0Mutex());
  Argv0Path() = path;
}

std::string ExecutablePath() {
  std::error_code error;
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !own.empty()) {
    return own.string();
  }
  std::lock_guard<std::mutex> lock(Argv0Mutex());
  return Argv0Path();
}

std::string HelpFilePath(const std::string& executable_path) {
  const std::filesystem::path folder = std::filesystem::path(executable_path).parent_path();
  return ((folder.empty() ? std::filesystem::path(".") : folder) / kHelpFileName).string();
}

}  // namespace orvant
