#include "link/termios_line.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "link/device_paths.h"
#include "link/port_holders.h"
#include "link/termios2_speed.h"
#include "link/uucp_lock.h"
#include "model/text_format.h"

namespace orvant {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// A zero total time-out means "no limit" to a port; here it still ends after a minute, so
// that a silent or stopped line can never freeze the wizard.
constexpr uint64_t kLongestWaitMs = 60'000;
// How long a close waits for bytes still leaving before it drops them.
constexpr uint64_t kLongestDrainMs = 2'000;
constexpr int kDrainStepMs = 10;
// While a write waits for its bytes to leave it looks at the driver's queue again after the
// time the queued bytes need on the line (about ten bits each), within these bounds.
constexpr int64_t kShortestSendLookMs = 1;
constexpr int64_t kLongestSendLookMs = 20;
constexpr int64_t kBitsPerByte = 10;
// /dev/tty: the device number that stands for a process's own terminal.
constexpr unsigned kTtyMajor = 5;
constexpr unsigned kOwnTtyMinor = 0;

struct SpeedEntry {
  uint32_t baud_rate;
  speed_t speed;
};
constexpr std::array<SpeedEntry, 14> kStandardSpeeds = {{
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {921600, B921600},
}};

uint32_t BaudRateOfSpeed(speed_t speed) {
  for (const SpeedEntry& entry : kStandardSpeeds) {
    if (entry.speed == speed) {
      return entry.baud_rate;
    }
  }
  return 0;
}

tcflag_t ByteSizeFlag(uint8_t byte_size) {
  switch (byte_size) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

uint8_t ByteSizeOfFlags(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

// Parity codes 0 none, 1 odd, 2 even, 3 mark, 4 space as control flags. Mark and space are a
// fixed parity bit (CMSPAR): set for mark (with PARODD), clear for space.
tcflag_t ParityFlags(uint8_t parity) {
  switch (parity) {
    case 1:
      return PARENB | PARODD;
    case 2:
      return PARENB;
    case 3:
      return PARENB | CMSPAR | PARODD;
    case 4:
      return PARENB | CMSPAR;
    default:
      return 0;
  }
}

uint8_t ParityOfFlags(tcflag_t cflag) {
  if ((cflag & PARENB) == 0) {
    return 0;
  }
  const bool odd = (cflag & PARODD) != 0;
  if ((cflag & CMSPAR) != 0) {
    return odd ? 3 : 4;
  }
  return odd ? 1 : 2;
}

uint64_t TotalTimeoutMs(uint32_t multiplier, uint32_t constant, std::size_t count) {
  const uint64_t total = uint64_t{multiplier} * count + constant;
  return total == 0 ? kLongestWaitMs : total;
}

// Milliseconds until deadline for poll: rounded up so a wait never ends early, at most INT_MAX.
int PollTimeout(SteadyClock::time_point deadline) {
  const auto left = deadline - SteadyClock::now();
  if (left <= SteadyClock::duration::zero()) {
    return 0;
  }
  const auto ms = std::chrono::ceil<Milliseconds>(left).count();
  return static_cast<int>(std::min<int64_t>(ms, INT_MAX));
}

// What poll saw on the line: ready, nothing before the deadline, or the line is gone.
enum class Wait { Ready, TimedOut, HungUp };

Wait WaitFor(int fd, short events, SteadyClock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int result = poll(&entry, 1, PollTimeout(deadline));
    if (result < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Wait::HungUp;
    }
    if (result == 0) {
      return Wait::TimedOut;
    }
    if ((entry.revents & events) != 0) {
      return Wait::Ready;
    }
    return Wait::HungUp;  // POLLHUP, POLLERR or POLLNVAL without data to take
  }
}

std::string GroupOfFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return {};
  }
  long suggested = sysconf(_SC_GETGR_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->gr_name == nullptr || info.st_gid == 0) {
    return {};
  }
  return found->gr_name;
}

// Why a device could not be opened, in words a technician can act on.
std::string OpenFailureText(const std::string& path, int error) {
  switch (error) {
    case EACCES:
    case EPERM: {
      std::string group = GroupOfFile(path);
      if (group.empty()) {
        group = "dialout";
      }
      return FormatText(
          "Permission denied on %s: the user must be a member of the group \"%s\" "
          "(for example: sudo usermod -aG %s $USER, then log in again).",
          path.c_str(), group.c_str(), group.c_str());
    }
    case ENODEV:
    case ENXIO:
      // A device node that is there but has nothing behind it (a removed adapter's node, or
      // /dev/tty without a controlling terminal) does exist: say what the system said.
      if (struct stat info{}; stat(path.c_str(), &info) == 0) {
        return FormatText("%s: %s. It is not a serial port that can be opened here.", path.c_str(),
                          std::strerror(error));
      }
      [[fallthrough]];
    case ENOENT:
      return FormatText("%s does not exist. Is the serial adapter plugged in?", path.c_str());
    case EBUSY:
      return FormatText("%s is in use by another program.", path.c_str());
    default:
      // The system's wording, without strerror's shared buffer: several ports open at once.
      return FormatText("%s: %s.", path.c_str(), std::system_category().message(error).c_str());
  }
}

// The device a path leads to, or the path itself when it leads nowhere.
std::string CanonicalOrPath(const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  return canonical.empty() ? path : canonical;
}

// The controlling terminal's device number from the process's status line (its seventh field),
// 0 when there is none.
dev_t ControllingTerminal() {
  std::ifstream file("/proc/self/stat");
  std::string status;
  std::getline(file, status);
  // The program's name, in parentheses, may hold blanks: the fields are counted after it.
  std::istringstream fields(status.substr(std::min(status.rfind(')') + 1, status.size())));
  std::string state;
  long parent = 0;
  long group = 0;
  long session = 0;
  unsigned long tty = 0;
  if (!(fields >> state >> parent >> group >> session >> tty) || tty == 0) {
    return 0;
  }
  return makedev((tty >> 8) & 0xfff, (tty & 0xff) | ((tty >> 12) & 0xfff00));
}

// Whether the descriptor is the terminal the person typed the command in: the terminal of
// standard input, output or error, the controlling terminal, or /dev/tty, which stands for it.
bool IsOwnTerminal(int fd) {
  struct stat device {};
  if (fstat(fd, &device) != 0 || !S_ISCHR(device.st_mode)) {
    return false;
  }
  if (device.st_rdev == makedev(kTtyMajor, kOwnTtyMinor)) {
    return true;
  }
  if (const dev_t controlling = ControllingTerminal();
      controlling != 0 && device.st_rdev == controlling) {
    return true;
  }
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat info {};
    if (isatty(standard) == 1 && fstat(standard, &info) == 0 && S_ISCHR(info.st_mode) &&
        info.st_rdev == device.st_rdev) {
      return true;
    }
  }
  return false;
}

void Report(std::string* error, std::string text) {
  if (error != nullptr) {
    *error = std::move(text);
  }
}

}  // namespace

std::optional<speed_t> StandardSpeed(uint32_t baud_rate) {
  for (const SpeedEntry& entry : kStandardSpeeds) {
    if (entry.baud_rate == baud_rate) {
      return entry.speed;
    }
  }
  return std::nullopt;
}

bool ApplyDeviceControlBlock(const DeviceControlBlock& state, termios& settings) {
  if (state.byte_size < 5 || state.byte_size > 8 || state.parity > 4 || state.stop_bits > 2 ||
      state.baud_rate == 0) {
    return false;
  }
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  settings.c_cflag |= ByteSizeFlag(state.byte_size) | ParityFlags(state.parity);
  // Linux has no one and a half stop bits: two is the nearest the line can send.
  if (state.stop_bits != 0) {
    settings.c_cflag |= CSTOPB;
  }
  if (state.out_cts_flow || state.rts_control == rts_control::kHandshake) {
    settings.c_cflag |= CRTSCTS;
  }
  settings.c_iflag &= ~(INPCK | IGNPAR | IXON | IXOFF | IXANY);
  if (state.parity_check && state.parity != 0) {
    settings.c_iflag |= INPCK;
  }
  if (state.out_x) {
    settings.c_iflag |= IXON;
  }
  if (state.in_x) {
    settings.c_iflag |= IXOFF;
  }
  settings.c_cc[VSTART] = static_cast<cc_t>(state.xon_char);
  settings.c_cc[VSTOP] = static_cast<cc_t>(state.xoff_char);
  // The descriptor never blocks (the waits are ours, with poll). With VMIN 1 a read of an
  // empty queue then answers "would block", so that a read of 0 bytes means a hang-up only.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (const std::optional<speed_t> speed = StandardSpeed(state.baud_rate)) {
    cfsetispeed(&settings, *speed);
    cfsetospeed(&settings, *speed);
  }
  return true;
}

DeviceControlBlock DeviceControlBlockFromTermios(const termios& settings, uint32_t baud_rate) {
  DeviceControlBlock state;
  state.baud_rate = baud_rate;
  state.byte_size = ByteSizeOfFlags(settings.c_cflag);
  state.parity = ParityOfFlags(settings.c_cflag);
  state.stop_bits = (settings.c_cflag & CSTOPB) != 0 ? 2 : 0;
  state.parity_check = (settings.c_iflag & INPCK) != 0;
  const bool hardware = (settings.c_cflag & CRTSCTS) != 0;
  state.out_cts_flow = hardware;
  state.rts_control = hardware ? rts_control::kHandshake : rts_control::kEnable;
  state.out_x = (settings.c_iflag & IXON) != 0;
  state.in_x = (settings.c_iflag & IXOFF) != 0;
  state.xon_char = static_cast<char>(settings.c_cc[VSTART]);
  state.xoff_char = static_cast<char>(settings.c_cc[VSTOP]);
  return state;
}

std::unique_ptr<TermiosLine> TermiosLine::Open(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Report(error, OpenFailureText(path, errno));
    return nullptr;
  }
  termios settings{};
  if (!isatty(fd) || tcgetattr(fd, &settings) != 0) {
    close(fd);
    Report(error, FormatText("%s is not a serial device.", path.c_str()));
    return nullptr;
  }
  if (IsOwnTerminal(fd)) {
    close(fd);
    Report(error, FormatText("%s is the terminal this program runs in, not a modem's port.",
                             path.c_str()));
    return nullptr;
  }
  // Nothing of the line is changed before every other program's claim has been looked at.
  std::unique_ptr<TermiosLine> line(new TermiosLine(fd, path));
  line->found_settings_ = settings;
  if (const std::string refusal = line->ClaimDevice(); !refusal.empty()) {
    Report(error, refusal);
    return nullptr;
  }
  uint32_t baud_rate = ReadLineSpeed(fd);
  if (baud_rate == 0) {
    baud_rate = BaudRateOfSpeed(cfgetospeed(&settings));
  }
  line->state_ = DeviceControlBlockFromTermios(settings, baud_rate);
  return line;
}

std::function<void(const std::string&)> SayEachNoteOnce(
    std::function<void(const std::string&)> notes) {
  if (!notes) {
    return {};
  }
  auto said = std::make_shared<std::set<std::string>>();
  return [notes = std::move(notes), said](const std::string& note) {
    if (said->insert(note).second) {
      notes(note);
    }
  };
}

std::unique_ptr<TermiosLine> TermiosLine::Open(const std::string& path, std::string* error,
                                               const NoteSink& notes) {
  std::unique_ptr<TermiosLine> line = Open(path, error);
  if (line != nullptr && notes) {
    for (const std::string& note : line->notes()) {
      notes(path + ": " + note);
    }
  }
  return line;
}

std::string TermiosLine::ClaimDevice() {
  // TIOCEXCL keeps other programs from opening the device while we hold it (the superuser
  // passes it); the lock keeps out every program that asks for it, the superuser included.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    const std::vector<PortHolder> holders = ProgramsHoldingDevice(CanonicalOrPath(path_));
    return holders.empty() ? OpenFailureText(path_, EBUSY) : InUseText(path_, holders) + ".";
  }
  // A program that opened the device without any lock (a script's plain open) is in the way
  // all the same: two programs talking to one modem garble both conversations.
  if (const std::vector<PortHolder> holders = ProgramsHoldingDevice(CanonicalOrPath(path_));
      !holders.empty()) {
    return InUseText(path_, holders) + ".";
  }
  LockFileCheck check;
  if (!lock_.Take(CanonicalOrPath(path_), DefaultLockFolders(), &check)) {
    return LockHeldText(path_, check);
  }
  notes_ = std::move(check.notes);
  ioctl(fd_, TIOCEXCL);
  exclusive_ = true;
  return {};
}

TermiosLine::TermiosLine(int fd, std::string path)
    : fd_(fd), path_(std::move(path)), last_counts_(ReadErrorCounts()) {}

TermiosLine::~TermiosLine() {
  if (exclusive_) {
    // A close waits until the driver has sent everything; with flow control holding the line
    // that could take for ever, so what has not left after a short while is dropped.
    DrainOutputBriefly();
    tcflush(fd_, TCOFLUSH);
    // The next program finds the line as we found it (speed, echo, line editing).
    tcsetattr(fd_, TCSANOW, &found_settings_);
    ioctl(fd_, TIOCNXCL);
  }
  close(fd_);
  lock_.Release();
}

void TermiosLine::DrainOutputBriefly() {
  const uint64_t limit = std::min<uint64_t>(kLongestDrainMs, timeouts_.write_total_constant);
  for (uint64_t waited = 0; waited < limit; waited += kDrainStepMs) {
    if (OutputQueued() <= 0) {
      return;
    }
    poll(nullptr, 0, kDrainStepMs);
  }
}

int TermiosLine::OutputQueued() const {
  if (output_queue_probe_) {
    return output_queue_probe_(fd_);
  }
  int queued = 0;
  if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
    return 0;  // a driver that keeps no count has nothing we could wait for
  }
  return queued;
}

std::size_t TermiosLine::WaitUntilSent(SteadyClock::time_point deadline) {
  const int64_t baud = std::max<int64_t>(state_.baud_rate, 1);
  for (;;) {
    const int queued = OutputQueued();
    if (queued <= 0) {
      return 0;
    }
    if (SteadyClock::now() >= deadline) {
      tcflush(fd_, TCOFLUSH);
      return static_cast<std::size_t>(queued);
    }
    const int64_t needed_ms = int64_t{queued} * kBitsPerByte * 1000 / baud;
    const int64_t look_ms = std::clamp(needed_ms, kShortestSendLookMs, kLongestSendLookMs);
    poll(nullptr, 0, std::min<int>(static_cast<int>(look_ms), std::max(PollTimeout(deadline), 1)));
  }
}

DeviceControlBlock TermiosLine::GetState() {
  return state_;
}

bool TermiosLine::SetState(const DeviceControlBlock& state) {
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0 || !ApplyDeviceControlBlock(state, settings)) {
    return false;
  }
  bool taken = tcsetattr(fd_, TCSANOW, &settings) == 0;
  if (taken && !StandardSpeed(state.baud_rate)) {
    taken = SetExactLineSpeed(fd_, state.baud_rate);
  }
  SetModemControlLines(state);
  state_ = state;
  return taken;
}

// DTR and RTS are held on unless the block turns them off. Handshake on DTR has no Linux
// counterpart, so DTR then stays on (the modem sees a ready terminal); RTS handshake is done
// by the driver (CRTSCTS). A pseudo-terminal has no such lines: the calls fail and change
// nothing.
void TermiosLine::SetModemControlLines(const DeviceControlBlock& state) {
  int on = 0;
  int off = 0;
  (state.dtr_control == dtr_control::kDisable ? off : on) |= TIOCM_DTR;
  (state.rts_control == rts_control::kDisable ? off : on) |= TIOCM_RTS;
  if (on != 0) {
    ioctl(fd_, TIOCMBIS, &on);
  }
  if (off != 0) {
    ioctl(fd_, TIOCMBIC, &off);
  }
}

bool TermiosLine::SetTimeouts(const LineTimeouts& timeouts) {
  timeouts_ = timeouts;
  return true;
}

// The kernel's queues have fixed sizes; the sizes asked for are accepted and kept in mind by
// the flow-control limits of the device-control block only.
bool TermiosLine::SetQueueSizes(uint32_t, uint32_t) {
  return true;
}

LineIo TermiosLine::Read(char* buffer, std::size_t count) {
  LineIo io;
  if (BlockedByLineError()) {
    io.ok = false;
    return io;
  }
  const bool no_wait = timeouts_.read_interval == UINT32_MAX &&
                       timeouts_.read_total_multiplier == 0 && timeouts_.read_total_constant == 0;
  const auto total_deadline =
      SteadyClock::now() + Milliseconds(no_wait
                                            ? 0
                                            : TotalTimeoutMs(timeouts_.read_total_multiplier,
                                                             timeouts_.read_total_constant, count));
  auto deadline = total_deadline;
  bool hung_up = false;
  while (io.count < count) {
    const ssize_t got = read(fd_, buffer + io.count, count - io.count);
    if (got > 0) {
      io.count += static_cast<std::size_t>(got);
      if (timeouts_.read_interval != 0 && !no_wait) {
        deadline =
            std::min(total_deadline, SteadyClock::now() + Milliseconds(timeouts_.read_interval));
      }
      // A line that never falls silent still ends the read at the total time-out.
      if (SteadyClock::now() >= total_deadline) {
        break;
      }
      continue;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    const bool would_block = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (!would_block || hung_up) {
      // End of file (a terminal reads it only once the other side hung up), the device gone,
      // or poll saw the line hang up and nothing is left to read. Bytes already taken are
      // handed over first; the next read meets the failure.
      if (io.count == 0) {
        io.ok = false;
        io.end_of_file = got == 0 || would_block;
        if (!io.end_of_file) {
          pending_errors_ |= line_error::kIoError;
        }
      }
      return io;
    }
    const Wait wait = WaitFor(fd_, POLLIN, deadline);
    if (wait == Wait::TimedOut) {
      break;
    }
    hung_up = wait == Wait::HungUp;
  }
  CollectLineErrors();
  return io;
}

LineIo TermiosLine::Write(const char* data, std::size_t count) {
  LineIo io;
  if (BlockedByLineError()) {
    io.ok = false;
    return io;
  }
  const auto deadline =
      SteadyClock::now() + Milliseconds(TotalTimeoutMs(timeouts_.write_total_multiplier,
                                                       timeouts_.write_total_constant, count));
  while (io.count < count) {
    const ssize_t put = write(fd_, data + io.count, count - io.count);
    if (put > 0) {
      io.count += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      pending_errors_ |= line_error::kIoError;
      io.ok = false;
      return io;
    }
    const Wait wait = WaitFor(fd_, POLLOUT, deadline);
    if (wait == Wait::HungUp) {
      pending_errors_ |= line_error::kIoError;
      io.ok = false;
      return io;
    }
    if (wait == Wait::TimedOut) {
      break;
    }
  }
  // Bytes the driver took but could not send count as not written.
  const std::size_t unsent = WaitUntilSent(deadline);
  io.count -= std::min(unsent, io.count);
  io.ok = io.count == count;
  return io;
}

std::size_t TermiosLine::BytesWaiting() {
  int waiting = 0;
  if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) {
    return 0;
  }
  return static_cast<std::size_t>(waiting);
}

uint32_t TermiosLine::TakeErrors() {
  CollectLineErrors();
  const uint32_t errors = pending_errors_;
  pending_errors_ = 0;
  return errors;
}

void TermiosLine::Purge(uint32_t flags) {
  const bool receive = (flags & (purge::kRxAbort | purge::kRxClear)) != 0;
  const bool transmit = (flags & (purge::kTxAbort | purge::kTxClear)) != 0;
  if (receive && transmit) {
    tcflush(fd_, TCIOFLUSH);
  } else if (receive) {
    tcflush(fd_, TCIFLUSH);
  } else if (transmit) {
    tcflush(fd_, TCOFLUSH);
  }
}

std::optional<TermiosLine::ErrorCounts> TermiosLine::ReadErrorCounts() const {
  serial_icounter_struct counters{};
  if (ioctl(fd_, TIOCGICOUNT, &counters) != 0) {
    return std::nullopt;
  }
  return ErrorCounts{counters.frame, counters.parity, counters.overrun, counters.brk,
                     counters.buf_overrun};
}

void TermiosLine::CollectLineErrors() {
  if (!last_counts_) {
    return;
  }
  const std::optional<ErrorCounts> now = ReadErrorCounts();
  if (!now) {
    return;
  }
  const ErrorCounts& before = *last_counts_;
  if (now->frame != before.frame) {
    pending_errors_ |= line_error::kFrame;
  }
  if (now->parity != before.parity) {
    pending_errors_ |= line_error::kRxParity;
  }
  if (now->overrun != before.overrun) {
    pending_errors_ |= line_error::kOverrun;
  }
  if (now->brk != before.brk) {
    pending_errors_ |= line_error::kBreak;
  }
  if (now->buf_overrun != before.buf_overrun) {
    pending_errors_ |= line_error::kRxOver;
  }
  last_counts_ = now;
}

bool TermiosLine::BlockedByLineError() {
  CollectLineErrors();
  return state_.abort_on_error && pending_errors_ != 0;
}

}  // namespace orvant
