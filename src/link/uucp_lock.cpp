/*
 * Manages UUCP-style lock files for serial ports. It reads any existing lock file in each distinct
 * lock folder. A file naming a running process, or naming none, holds the port; a file of an ended
 * process is removed and noted. Otherwise it creates its own file holding our pid. UucpLock::Take
 * checks first, then creates each file exclusively, and looks again when a file appears in
 * between. Every file taken is also recorded in a mutex-guarded multiset shared by all UucpLock
 * objects, so RemoveHeldLockFiles can unlink them without the objects.
 */
#include "link/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>

#include "link/device_paths.h"
#include "model/text_format.h"

namespace orvant {

namespace {

constexpr const char* kDevFolder = "/dev/";
// A lock file holds a dozen bytes; anything read beyond this is not a lock file's content.
constexpr std::size_t kLongestLockFile = 64;
// A file of exactly four bytes that are not all digits and whitespace is read as a raw int32 pid
// in host byte order.
constexpr std::size_t kBinaryPidSize = 4;

// The folders once each, a link and the folder it leads to counted as one.
std::vector<std::string> DistinctFolders(const std::vector<std::string>& folders) {
  std::vector<std::string> distinct;
  std::set<std::string> seen;
  for (const std::string& folder : folders) {
    // Folders are compared by canonical path but kept as given, so with /var/lock linking to
    // /run/lock only /var/lock stays; an empty canonical path drops the folder.
    const std::string canonical = CanonicalPath(folder);
    if (!canonical.empty() && seen.insert(canonical).second) {
      distinct.push_back(folder);
    }
  }
  return distinct;
}

std::string ReadSmallFile(const std::string& path) {
  // O_NOFOLLOW refuses a symlink and O_NONBLOCK keeps a FIFO from blocking the open; fstat then
  // admits only regular files, and every failure yields an empty string that PidFromText rejects.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  struct stat info {};
  std::string bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    std::array<char, kLongestLockFile> buffer{};
    // One read of at most 64 bytes; anything after that is never seen.
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      bytes.assign(buffer.data(), static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return bytes;
}

bool LooksLikeText(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '\n' || c == '\r' || c == '\t';
  });
}

std::optional<pid_t> PidFromText(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  int64_t pid = 0;
  std::size_t digits = 0;
  // At most ten digits are taken, so the int64 cannot overflow; for "      4711\n" the spaces are
  // skipped, 4711 is read and the trailing newline is allowed, while an eleventh digit is left
  // over and fails the check below.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10; ++at, ++digits) {
    pid = pid * 10 + (text[at] - '0');
  }
  // Rejects 0 and values like 9999999999 that do not fit a pid.
  if (digits == 0 || text.find_first_not_of(" \t\r\n", at) != std::string::npos || pid <= 0 ||
      pid > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

// What one lock file says: held by a running program, removed as stale, or nothing there.
void CheckLockFile(const std::string& path, LockFileCheck& check) {
  struct stat info {};
  // A missing file leaves check untouched; a symlink passes lstat, but the O_NOFOLLOW read finds
  // no pid, so it counts as held.
  if (lstat(path.c_str(), &info) != 0) {
    return;
  }
  const std::optional<pid_t> pid = ReadLockFilePid(path);
  if (!pid) {
    // A lock file being written this moment, or one of a program whose form we do not know:
    // leave the port alone.
    check.held = true;
    check.path = path;
    check.unreadable = "its lock file " + path + " names no process";
    return;
  }
  if (ProcessRuns(*pid)) {
    check.held = true;
    check.path = path;
    check.pid = *pid;
    check.program = ProcessName(*pid);
    return;
  }
  // Either way check stays not held, so the caller goes on to the next folder.
  if (unlink(path.c_str()) == 0) {
    check.notes.push_back(FormatText("removed the stale lock file %s of pid %d, which has ended",
                                     path.c_str(), static_cast<int>(*pid)));
  } else {
    check.notes.push_back(FormatText("the stale lock file %s of pid %d could not be removed: %s",
                                     path.c_str(), static_cast<int>(*pid), std::strerror(errno)));
  }
}

// Creates our lock file; false when the folder does not let us (the job goes on without it).
bool CreateLockFile(const std::string& path) {
  // O_EXCL makes the open fail with EEXIST when any file, ours or another's, already has this
  // name.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  // The pid right-aligned in ten characters plus a newline, e.g. "      4711\n", the form
  // PidFromText reads back.
  const std::string text = FormatText("%10d\n", static_cast<int>(getpid()));
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  // A short write leaves no partial lock file behind.
  if (!written) {
    unlink(path.c_str());
  }
  return written;
}

}  // namespace

std::vector<std::string> DefaultLockFolders() {
  return {"/var/lock", "/run/lock"};
}

std::string LockFileName(const std::string& device) {
  const std::string dev(kDevFolder);
  std::string name;
  // "/dev/pts/3" becomes "pts_3"; outside /dev, "/tmp/ttyV0" gives "ttyV0", and a path without "/"
  // is kept whole since npos + 1 wraps to 0.
  if (device.compare(0, dev.size(), dev) == 0) {
    name = device.substr(dev.size());
    std::replace(name.begin(), name.end(), '/', '_');
  } else {
    name = device.substr(device.find_last_of('/') + 1);
  }
  return "LCK.." + name;
}

std::optional<pid_t> ReadLockFilePid(const std::string& path) {
  const std::string bytes = ReadSmallFile(path);
  if (bytes.size() == kBinaryPidSize && !LooksLikeText(bytes)) {
    int32_t pid = 0;
    std::memcpy(&pid, bytes.data(), sizeof pid);
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
  }
  return PidFromText(bytes);
}

bool ProcessRuns(pid_t pid) {
  // Signal 0 only probes; any error but ESRCH, such as EPERM for another user's process, counts as
  // running.
  return kill(pid, 0) == 0 || errno != ESRCH;
}

std::string ProcessName(pid_t pid, const std::string& proc) {
  // A gone process leaves the stream failed and the name empty.
  std::ifstream file(proc + "/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(file, name);
  return name;
}

LockFileCheck CheckLockFiles(const std::string& device, const std::vector<std::string>& folders) {
  LockFileCheck check;
  for (const std::string& folder : DistinctFolders(folders)) {
    CheckLockFile(folder + "/" + LockFileName(device), check);
    // Stops at the first holder; stale files in the folders before it are already removed.
    if (check.held) {
      break;
    }
  }
  return check;
}

namespace {

// Every lock file the program's ports hold now, whichever thread's job took it.
std::mutex held_files_mutex;
// A multiset, so NoteReleased erases just one entry of a path.
std::multiset<std::string> held_files;

void NoteHeld(const std::string& path) {
  const std::lock_guard<std::mutex> guard(held_files_mutex);
  held_files.insert(path);
}

void NoteReleased(const std::string& path) {
  const std::lock_guard<std::mutex> guard(held_files_mutex);
  if (const auto found = held_files.find(path); found != held_files.end()) {
    held_files.erase(found);
  }
}

}  // namespace

void RemoveHeldLockFiles() {
  const std::lock_guard<std::mutex> guard(held_files_mutex);
  for (const std::string& path : held_files) {
    unlink(path.c_str());
  }
  held_files.clear();
}

UucpLock::~UucpLock() {
  Release();
}

// The moved-from lock is emptied so its destructor unlinks nothing.
UucpLock::UucpLock(UucpLock&& other) noexcept : files_(std::move(other.files_)) {
  other.files_.clear();
}

UucpLock& UucpLock::operator=(UucpLock&& other) noexcept {
  if (this != &other) {
    Release();
    files_ = std::move(other.files_);
    other.files_.clear();
  }
  return *this;
}

bool UucpLock::Take(const std::string& device, const std::vector<std::string>& folders,
                    LockFileCheck* check) {
  // Drops whatever this object held before, so a second Take starts clean.
  Release();
  *check = CheckLockFiles(device, folders);
  if (check->held) {
    return false;
  }
  for (const std::string& folder : DistinctFolders(folders)) {
    const std::string path = folder + "/" + LockFileName(device);
    if (CreateLockFile(path)) {
      files_.push_back(path);
      NoteHeld(path);
      continue;
    }
    // Only EEXIST means a file appeared since the check; other failures skip the folder.
    if (errno != EEXIST) {
      continue;  // a folder we may not write into: no lock file there
    }
    // Another program took the port between our look and our lock (a stale file we could not
    // remove has been said already).
    LockFileCheck again;
    CheckLockFile(path, again);
    if (again.held) {
      // Keeps the notes of the first check when the report is replaced.
      again.notes = std::move(check->notes);
      *check = std::move(again);
      // Also unlinks the files already created in earlier folders, so a false answer holds
      // nothing.
      Release();
      return false;
    }
  }
  return true;
}

void UucpLock::Release() {
  for (const std::string& path : files_) {
    unlink(path.c_str());
    NoteReleased(path);
  }
  files_.clear();
}

std::string LockHeldText(const std::string& device, const LockFileCheck& check) {
  // A lock file naming no process gives the removal hint instead of a pid.
  if (!check.unreadable.empty()) {
    return device + " is locked by another program: " + check.unreadable +
           " (remove it if no program uses the port).";
  }
  const std::string program =
      check.program.empty() ? std::string("another program") : check.program;
  return FormatText("%s is in use by %s (pid %d): its lock file is %s.", device.c_str(),
                    program.c_str(), static_cast<int>(check.pid), check.path.c_str());
}

}  // namespace orvant
