#include "link/line_log.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "file/profile_file.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"

namespace orvant {

namespace {

std::tm LocalTime(int64_t epoch_ms) {
  const std::time_t seconds = static_cast<std::time_t>(epoch_ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string Header(int64_t epoch_ms) {
  const std::tm local = LocalTime(epoch_ms);
  return FormatText(
      "# orvant-cli line log, started %04d-%02d-%02d %02d:%02d:%02d; > sent to the modem, < "
      "received from it",
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
      local.tm_sec);
}

// Whether a symbolic link is one the kernel's protected-symlinks rule distrusts: it lies in a
// folder that everyone may write to and that keeps each user's files their own (/tmp), and it
// belongs neither to us nor to the folder's owner, so another user may have planted it there
// to lead our writes into a file of theirs choosing.
bool ForeignLinkInSharedFolder(const std::string& path, const struct stat& link) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  struct stat folder {};
  if (stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) {
    return true;
  }
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// The file systems whose "files" are the kernel's settings and controls (/proc, /sys ...): a
// write there changes the machine (/proc/sys/kernel/hostname renames it) instead of storing
// bytes.
bool OnKernelFileSystem(const struct statfs& info) {
  constexpr std::array<long, 8> kKernelFileSystems = {
      PROC_SUPER_MAGIC, SYSFS_MAGIC,   CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
      SECURITYFS_MAGIC, TRACEFS_MAGIC, EFIVARFS_MAGIC,      BPF_FS_MAGIC};
  return std::find(kKernelFileSystems.begin(), kKernelFileSystems.end(),
                   static_cast<long>(info.f_type)) != kKernelFileSystems.end();
}

constexpr const char* kKernelFileProblem =
    "It is a file of the running kernel (as in /proc or /sys), not a regular file; it was left "
    "as it is";

bool SameFile(const struct stat& a, const struct stat& b) {
  if (S_ISCHR(a.st_mode) || S_ISBLK(a.st_mode)) {
    return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_rdev == b.st_rdev;
  }
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The protected file that info is, "" when none.
std::string ProtectedRole(const struct stat& info,
                          const std::vector<LineLog::ProtectedFile>& protected_files) {
  for (const LineLog::ProtectedFile& file : protected_files) {
    struct stat other {};
    if (!file.path.empty() && stat(file.path.c_str(), &other) == 0 && SameFile(info, other)) {
      return file.role;
    }
  }
  return {};
}

std::string SystemReason(int error) {
  return std::system_category().message(error);
}

// What stands at the log's path now, before anything is opened: the reason a log may not go
// there, or "" when it may. *exists says whether a file is there (through a link).
std::string LogTargetProblem(const std::string& path,
                             const std::vector<LineLog::ProtectedFile>& protected_files,
                             bool* exists, bool* is_link) {
  struct stat link {};
  *exists = false;
  *is_link = false;
  if (lstat(path.c_str(), &link) != 0) {
    return errno == ENOENT ? std::string() : SystemReason(errno);
  }
  *is_link = S_ISLNK(link.st_mode);
  if (*is_link && ForeignLinkInSharedFolder(path, link)) {
    return "It is a symbolic link of another user in a folder that everyone may write to; it was "
           "left as it is";
  }
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) {
    return errno == ENOENT ? "It is a symbolic link to a missing file; the link was left as it is"
                           : SystemReason(errno);
  }
  *exists = true;
  if (const std::string role = ProtectedRole(target, protected_files); !role.empty()) {
    return "It is " + role + "; it was left as it is";
  }
  if (!S_ISREG(target.st_mode)) {
    return NotARegularFile(target.st_mode);
  }
  struct statfs file_system {};
  if (statfs(path.c_str(), &file_system) == 0 && OnKernelFileSystem(file_system)) {
    return kKernelFileProblem;
  }
  return {};
}

// Opens the log file for writing and empties it, after every check; -1 with the reason when it
// may not or cannot be written. Nothing is ever opened that is not a regular file, and a file
// this open created is removed again when it turns out to be a protected one (a save target
// that did not exist yet).
int OpenLogFile(const std::string& path, const std::vector<LineLog::ProtectedFile>& protected_files,
                std::string& problem) {
  bool exists = false;
  bool is_link = false;
  problem = LogTargetProblem(path, protected_files, &exists, &is_link);
  if (!problem.empty()) {
    return -1;
  }
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL) |
                    (is_link ? 0 : O_NOFOLLOW);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    problem = SystemReason(errno);
    return -1;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0) {
    problem = SystemReason(errno);
  } else if (!S_ISREG(opened.st_mode)) {
    problem = NotARegularFile(opened.st_mode);
  } else if (struct statfs file_system{};
             fstatfs(fd, &file_system) != 0 || OnKernelFileSystem(file_system)) {
    problem = kKernelFileProblem;
  } else if (const std::string role = ProtectedRole(opened, protected_files); !role.empty()) {
    problem = "It is " + role + "; it was left as it is";
  } else if (ftruncate(fd, 0) != 0) {
    problem = SystemReason(errno);
  }
  if (!problem.empty()) {
    close(fd);
    if (!exists) {
      unlink(path.c_str());
    }
    return -1;
  }
  return fd;
}

}  // namespace

LineLog::LineLog(std::ostream& out, WallClock wall_clock)
    : out_(&out), wall_clock_(std::move(wall_clock)) {
  WriteLine(Header(wall_clock_()));
}

LineLog::LineLog(int fd, WallClock wall_clock) : fd_(fd), wall_clock_(std::move(wall_clock)) {
  WriteLine(Header(wall_clock_()));
}

LineLog::~LineLog() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

std::unique_ptr<LineLog> LineLog::Create(const std::string& path,
                                         const std::vector<ProtectedFile>& protected_files,
                                         std::string* error) {
  std::string problem;
  const int fd = OpenLogFile(path, protected_files, problem);
  if (fd < 0) {
    if (error != nullptr) {
      *error = "cannot write the log " + path + ": " + problem;
    }
    return nullptr;
  }
  return std::unique_ptr<LineLog>(new LineLog(fd, SystemWallClock()));
}

LineLog::WallClock LineLog::SystemWallClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string LineLog::TimeOfDay() const {
  const int64_t now = wall_clock_();
  const std::tm local = LocalTime(now);
  return FormatText("%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                    static_cast<int>(now % 1000));
}

void LineLog::Record(std::string_view device, char direction, std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  std::string line = TimeOfDay();
  line += ' ';
  line += VisibleBytes(device, kLineLogForm);
  line += ' ';
  line += direction;
  line += ' ';
  line += VisibleBytes(bytes, kLineLogForm);
  WriteLine(line);
}

void LineLog::Note(std::string_view device, std::string_view text) {
  std::string line = TimeOfDay();
  line += ' ';
  line += VisibleBytes(device, kLineLogForm);
  line += " # ";
  line += VisibleBytes(text, kLineLogForm);
  WriteLine(line);
}

bool LineLog::Good() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_.empty();
}

std::string LineLog::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void LineLog::WriteLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!error_.empty()) {
    return;  // a log with a gap would mislead whoever reads it: it ends at the failure
  }
  if (fd_ >= 0) {
    WriteToFile(line + '\n');
  } else if (!(*out_ << line << '\n' << std::flush)) {
    error_ = "the output failed";
  }
}

void LineLog::WriteToFile(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = write(fd_, text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      error_ = put < 0 ? std::system_category().message(errno) : "nothing could be written";
      return;
    }
    written += static_cast<std::size_t>(put);
  }
}

LoggedLine::LoggedLine(std::unique_ptr<SerialLine> line, LineLog& log, std::string device)
    : line_(std::move(line)), log_(log), device_(std::move(device)) {
  log_.Note(device_, "opened");
}

LoggedLine::~LoggedLine() {
  line_.reset();
  log_.Note(device_, "closed");
}

LineIo LoggedLine::Read(char* buffer, std::size_t count) {
  const LineIo io = line_->Read(buffer, count);
  log_.Record(device_, '<', std::string_view(buffer, io.count));
  if (!io.ok) {
    log_.Note(device_, io.end_of_file ? "the line hung up" : "the read failed");
  }
  return io;
}

LineIo LoggedLine::Write(const char* data, std::size_t count) {
  const LineIo io = line_->Write(data, count);
  log_.Record(device_, '>', std::string_view(data, io.count));
  if (!io.ok || io.count < count) {
    log_.Note(device_, FormatText("%zu of %zu bytes were not sent", count - io.count, count));
  }
  return io;
}

void LoggedLine::Purge(uint32_t flags) {
  if ((flags & purge::kRxClear) != 0) {
    if (const std::size_t waiting = line_->BytesWaiting(); waiting > 0) {
      std::vector<char> unread(waiting);
      const LineIo io = line_->Read(unread.data(), unread.size());
      log_.Record(device_, '<', std::string_view(unread.data(), io.count));
      log_.Note(device_, FormatText("the %zu bytes above were dropped unread", io.count));
    }
  }
  line_->Purge(flags);
}

std::unique_ptr<SerialLine> LoggedLines::OpenLine(uint8_t port_index) {
  std::unique_ptr<SerialLine> line = lines_.OpenLine(port_index);
  const std::string why = line == nullptr ? lines_.LastOpenError() : std::string();
  const std::string device = lines_.DeviceName(port_index);
  if (line == nullptr) {
    log_.Note(device, why.empty() ? "cannot be opened" : "cannot be opened: " + why);
    return nullptr;
  }
  return std::make_unique<LoggedLine>(std::move(line), log_, device);
}

}  // namespace orvant
