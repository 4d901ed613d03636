#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace orvant {

// "One copy per user": the first copy of the wizard holds an exclusive lock on a file in the
// user's runtime folder and listens on a local socket beside it; a later copy finds the lock
// taken, asks the first copy over the socket to raise and restore its window (handing it the
// configuration file it was started with, if any), and exits.
//
// The lock decides who is first, so a copy that crashed (and left its socket file behind)
// never blocks the next start: the kernel drops the lock with the process, and the new first
// copy replaces the stale socket file.
class SingleInstance {
 public:
  // Names the lock and the socket of running copies.
  static constexpr const char* kInstanceName = "ORVANT Wizard";
  // What a later copy sends, and what the first copy answers once it has the request. A
  // request that hands over a file is kOpenRequest, the length of the path in decimal, "\n",
  // then the path's bytes: a path may hold any byte but NUL, a line end included.
  static constexpr const char* kRaiseRequest = "raise\n";
  static constexpr const char* kOpenRequest = "open ";
  static constexpr const char* kRaiseAnswer = "ok\n";
  // The longest path handed over (the system's own limit for a path).
  static constexpr std::size_t kMaxHandedOverPath = 4096;

  // What a first copy was asked: raise its window, and open file when it is not empty (an
  // absolute path).
  struct Activation {
    std::string file;
    bool operator==(const Activation&) const = default;
  };

  // The bytes a later copy sends for file ("" asks for the raise alone).
  static std::string ActivationRequest(const std::string& file);

  // $XDG_RUNTIME_DIR when it is set and absolute, else FallbackRuntimeDirectory().
  static std::string DefaultRuntimeDirectory();
  // The user's own private folder, $TMPDIR/orvant-wizard-<uid> (/tmp when TMPDIR is not set),
  // used when the runtime folder is missing or unsafe; created with mode 0700 and checked.
  static std::string FallbackRuntimeDirectory();

  // Takes part in the single-copy arrangement in runtime_dir. A missing runtime_dir is created
  // with mode 0700 (its parent must exist). Returns nullptr when the folder cannot be used
  // safely (not a real folder but a symbolic link, say; not owned by this user; writable by
  // group or others) or the lock cannot be had for another reason than a running copy. A
  // nullptr means no guard: the caller runs as a lone copy.
  static std::unique_ptr<SingleInstance> Acquire(const std::string& runtime_dir);
  // Acquire(DefaultRuntimeDirectory()), else Acquire(FallbackRuntimeDirectory()), so that an
  // unsafe or missing runtime folder does not turn the guard off. When neither can be used,
  // answers nullptr and says why in `problem`.
  static std::unique_ptr<SingleInstance> Acquire(std::string& problem);

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True for the first copy (it holds the lock), false for a later one.
  bool IsPrimary() const { return primary_; }

  // First copy: the listening socket to watch for readability (non-blocking, close-on-exec);
  // -1 for a later copy, or when the socket could not be set up, e.g. because the folder's
  // path is too long for a local socket (the copy still holds the lock and simply cannot be
  // raised by others).
  int ListenFd() const { return listen_fd_; }
  // First copy: takes one waiting connection, reads its request and answers it. Returns the
  // request when it was a well-formed one from this user: a bare raise, or a raise with an
  // absolute path of at most kMaxHandedOverPath bytes without NUL. Never blocks for long:
  // nothing at once when nobody is waiting, and a peer that sends nothing (or too little) is
  // given up on after a short wait.
  std::optional<Activation> AcceptActivation();

  // Later copy: asks the first copy to raise its window and, when file is not empty, to open
  // it (file must be absolute: the first copy runs in another folder). Returns whether the
  // first copy confirmed the request within timeout_ms (a stuck or vanished first copy gives
  // false, never a hang; so does a file that is not absolute or too long).
  bool RequestActivation(const std::string& file, int timeout_ms = 1000);
  bool RequestActivation(int timeout_ms = 1000) { return RequestActivation("", timeout_ms); }

  // The files used, for diagnostics and tests.
  const std::string& LockPath() const { return lock_path_; }
  const std::string& SocketPath() const { return socket_path_; }

 private:
  SingleInstance(bool primary, int lock_fd, std::string lock_path, std::string socket_path);
  void Listen();

  bool primary_ = false;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::string lock_path_;
  std::string socket_path_;
};

}  // namespace orvant
