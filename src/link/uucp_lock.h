#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace orvant {

// The folders where programs that share serial ports (minicom, picocom, tio, the UUCP tools)
// leave a lock file for each port they use. /var/lock is mostly a link to /run/lock; a folder
// reached twice counts once.
std::vector<std::string> DefaultLockFolders();

// The name of a device's lock file: "LCK.." and the device's name below /dev with every "/"
// as "_" ("LCK..ttyUSB0", "LCK..pts_3"); outside /dev its last name.
std::string LockFileName(const std::string& device);

// The process number in a lock file: ten characters of ASCII digits and a line end (the common
// form), or the four bytes of a binary number (the old form). Nothing when the file cannot be
// read or names no process.
std::optional<pid_t> ReadLockFilePid(const std::string& path);

// Whether a process still runs (one of another user counts as running).
bool ProcessRuns(pid_t pid);

// The name of a process as the system keeps it ("minicom"), "" when it is gone.
std::string ProcessName(pid_t pid, const std::string& proc = "/proc");

// What the lock files of a device say.
struct LockFileCheck {
  // A running process holds the port: its lock file, pid and program name.
  bool held = false;
  std::string path;
  pid_t pid = 0;
  std::string program;
  // Why the port counts as held when the lock file names no process.
  std::string unreadable;
  // What was done on the way, for the person: lock files of ended programs removed.
  std::vector<std::string> notes;
};

// Looks at the lock files of the device in the folders; removes those of programs that no
// longer run (and notes it) and reports the first that a running program holds.
LockFileCheck CheckLockFiles(const std::string& device, const std::vector<std::string>& folders);

// The lock files this program holds for one port while a job uses it, so that minicom,
// picocom and tio see the port taken. They are created with our process number and removed
// when the lock goes. Where a folder cannot be written (a user outside the groups that may),
// the job goes on without a lock file there.
class UucpLock {
 public:
  UucpLock() = default;
  ~UucpLock();
  UucpLock(UucpLock&& other) noexcept;
  UucpLock& operator=(UucpLock&& other) noexcept;
  UucpLock(const UucpLock&) = delete;
  UucpLock& operator=(const UucpLock&) = delete;

  // Takes the port's lock files. Answers false, holding nothing, when another running program
  // holds the port: *check then says who. Lock files of ended programs are removed first.
  bool Take(const std::string& device, const std::vector<std::string>& folders,
            LockFileCheck* check);
  // Removes the lock files taken. Safe to call twice.
  void Release();

  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

// Removes every lock file this program holds at this moment, for a program that ends at once
// (a second Ctrl-C) without closing its ports: minicom and the next job then find the ports
// free instead of a stale lock file. Takes a lock of its own: not for a signal handler.
void RemoveHeldLockFiles();

// "/dev/ttyUSB0 is in use by minicom (pid 4711)" followed by how we know (its lock file).
std::string LockHeldText(const std::string& device, const LockFileCheck& check);

}  // namespace orvant
