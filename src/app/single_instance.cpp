#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace orvant {
namespace {

using Clock = std::chrono::steady_clock;

// How long the first copy waits for the request of a peer that has connected.
constexpr int kRequestWaitMs = 250;
// Pause between attempts to reach a first copy that is still setting up its socket.
constexpr int kConnectRetryMs = 20;
// Longer request lines or answers are not ours.
constexpr std::size_t kMaxMessage = 64;

// "ORVANT Wizard" -> "orvant-wizard": the file name stem of the lock and the socket.
std::string FileStem() {
  std::string stem;
  for (const char* p = SingleInstance::kInstanceName; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    stem += std::isalnum(c) != 0 ? static_cast<char>(std::tolower(c)) : '-';
  }
  return stem;
}

// Closes fd on scope exit unless released.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int rc = poll(&entry, 1, MillisecondsLeft(deadline));
    if (rc > 0) {
      return true;
    }
    if (rc == 0 || errno != EINTR) {
      return false;
    }
  }
}

// Sends all of text on a non-blocking socket before the deadline.
bool SendAll(int fd, const std::string& text, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline)) {
      continue;
    }
    return false;
  }
  return true;
}

// Reads one line (up to and including "\n") from a non-blocking socket before the deadline.
// Gives what arrived so far when the peer closes, the deadline passes or the line grows too
// long.
std::string ReadLine(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.size() < kMaxMessage && (line.empty() || line.back() != '\n')) {
    char c = 0;
    const ssize_t n = recv(fd, &c, 1, 0);
    if (n == 1) {
      line += c;
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline)) {
      continue;
    }
    break;
  }
  return line;
}

// Reads exactly count bytes from a non-blocking socket before the deadline; fewer when the
// peer closes or the deadline passes.
std::string ReadBytes(int fd, std::size_t count, Clock::time_point deadline) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = recv(fd, bytes.data() + got, count - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline)) {
      continue;
    }
    break;
  }
  bytes.resize(got);
  return bytes;
}

// The path length of an open request line ("open 17\n"): plain decimal digits, 1 to the
// longest path handed over; nothing for anything else.
std::optional<std::size_t> OpenRequestLength(const std::string& line) {
  const std::string prefix = SingleInstance::kOpenRequest;
  if (line.size() <= prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 ||
      line.back() != '\n') {
    return std::nullopt;
  }
  const std::string digits = line.substr(prefix.size(), line.size() - prefix.size() - 1);
  if (digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::size_t length = std::stoul(digits);
  if (length == 0 || length > SingleInstance::kMaxHandedOverPath) {
    return std::nullopt;
  }
  return length;
}

bool IsHandOverPath(const std::string& path) {
  return !path.empty() && path.size() <= SingleInstance::kMaxHandedOverPath &&
         path.front() == '/' && path.find('\0') == std::string::npos;
}

bool FillSocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The runtime folder must be a real folder of ours that nobody else can write into, or
// another user could plant or replace the lock and the socket.
bool IsSafeFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  const bool ok = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
                  (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::string SingleInstance::DefaultRuntimeDirectory() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return runtime;
  }
  return FallbackRuntimeDirectory();
}

std::string SingleInstance::FallbackRuntimeDirectory() {
  const char* temp = getenv("TMPDIR");
  const std::string folder = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
  return folder + "/orvant-wizard-" + std::to_string(geteuid());
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(std::string& problem) {
  problem.clear();
  const std::string runtime = DefaultRuntimeDirectory();
  if (auto instance = Acquire(runtime)) {
    return instance;
  }
  const std::string fallback = FallbackRuntimeDirectory();
  if (fallback != runtime) {
    if (auto instance = Acquire(fallback)) {
      return instance;
    }
  }
  problem = "neither " + runtime + (fallback != runtime ? " nor " + fallback : std::string()) +
            " is a folder of this user's that only this user can write into";
  return nullptr;
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(const std::string& runtime_dir) {
  std::string folder = runtime_dir;
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  if (folder.empty() || folder.front() != '/') {
    return nullptr;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return nullptr;
  }
  if (!IsSafeFolder(folder)) {
    return nullptr;
  }
  const std::string base = (folder == "/" ? std::string() : folder) + "/" + FileStem();
  std::string lock_path = base + ".lock";
  std::string socket_path = base + ".socket";

  FdGuard lock_fd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock_fd.get() < 0) {
    return nullptr;
  }
  int rc;
  do {
    rc = flock(lock_fd.get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 && errno != EWOULDBLOCK) {
    return nullptr;
  }
  const bool primary = rc == 0;
  std::unique_ptr<SingleInstance> instance(new SingleInstance(
      primary, primary ? lock_fd.release() : -1, std::move(lock_path), std::move(socket_path)));
  if (primary) {
    instance->Listen();
  }
  return instance;
}

SingleInstance::SingleInstance(bool primary, int lock_fd, std::string lock_path,
                               std::string socket_path)
    : primary_(primary),
      lock_fd_(lock_fd),
      lock_path_(std::move(lock_path)),
      socket_path_(std::move(socket_path)) {}

SingleInstance::~SingleInstance() {
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    // Still under the lock, so the socket file is ours to remove.
    unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) {
    close(lock_fd_);
  }
}

void SingleInstance::Listen() {
  sockaddr_un address{};
  if (!FillSocketAddress(socket_path_, address)) {
    return;
  }
  // A socket file left by a copy that crashed; we hold the lock, so no live copy uses it.
  unlink(socket_path_.c_str());
  FdGuard fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) {
    return;
  }
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd.get(), 8) != 0) {
    return;
  }
  listen_fd_ = fd.release();
}

std::string SingleInstance::ActivationRequest(const std::string& file) {
  if (file.empty()) {
    return kRaiseRequest;
  }
  return kOpenRequest + std::to_string(file.size()) + "\n" + file;
}

std::optional<SingleInstance::Activation> SingleInstance::AcceptActivation() {
  if (!primary_ || listen_fd_ < 0) {
    return std::nullopt;
  }
  int peer;
  do {
    peer = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (peer < 0 && errno == EINTR);
  if (peer < 0) {
    return std::nullopt;
  }
  FdGuard connection(peer);
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      credentials.uid != geteuid()) {
    return std::nullopt;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(kRequestWaitMs);
  const std::string line = ReadLine(peer, deadline);
  Activation activation;
  if (line != kRaiseRequest) {
    const std::optional<std::size_t> path_length = OpenRequestLength(line);
    if (!path_length) {
      return std::nullopt;
    }
    activation.file = ReadBytes(peer, *path_length, deadline);
    if (activation.file.size() != *path_length || !IsHandOverPath(activation.file)) {
      return std::nullopt;
    }
  }
  // The answer only tells the later copy that we got it; it may be gone already.
  send(peer, kRaiseAnswer, std::strlen(kRaiseAnswer), MSG_NOSIGNAL | MSG_DONTWAIT);
  return activation;
}

bool SingleInstance::RequestActivation(const std::string& file, int timeout_ms) {
  if (primary_ || (!file.empty() && !IsHandOverPath(file))) {
    return false;
  }
  sockaddr_un address{};
  if (!FillSocketAddress(socket_path_, address)) {
    return false;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0);
  for (;;) {
    FdGuard fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
      return false;
    }
    int rc;
    do {
      rc = connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
      return SendAll(fd.get(), ActivationRequest(file), deadline) &&
             ReadLine(fd.get(), deadline) == kRaiseAnswer;
    }
    // No socket yet (the first copy is still starting), nobody listening, or its queue is
    // full: try again until the time is up.
    const bool worth_retrying = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
    if (!worth_retrying || MillisecondsLeft(deadline) <= 0) {
      return false;
    }
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::min(kConnectRetryMs, MillisecondsLeft(deadline))));
  }
}

}  // namespace orvant
