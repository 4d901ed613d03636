/*
 * Bridges a SimulatedModem to a pseudo-terminal pair. Open creates the master side, opens the
 * slave side itself, sets it raw at 9600 baud and makes the master non-blocking. Run is a poll
 * loop over the master, a stop descriptor and optionally standard input. On each turn it checks
 * for a dropped line, writes modem output that is due, and sleeps until the modem's next event.
 * Incoming bytes go to the modem along with the line format read from the terminal; output the
 * terminal cannot take yet waits in unsent_.
 */
#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "link/termios2_speed.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"

namespace orvant {
namespace {

// Answers nobody reads pile up in the terminal; beyond this much they are thrown away.
constexpr std::size_t kMostUnsentBytes = 64 * 1024;
// While answers wait for room in the terminal, look again this often.
constexpr int kRetrySendMs = 50;
// One read per readable event takes at most this much; anything left is read on a later turn of
// the loop.
constexpr std::size_t kReadChunk = 4096;

// kNoEvent gives -1, so poll waits indefinitely. Overdue events clamp to 0, so poll returns at
// once, and distant ones are capped at INT_MAX.
int PollTimeout(int64_t next_event_ms, int64_t now_ms) {
  if (next_event_ms == SimulatedModem::kNoEvent) {
    return -1;
  }
  return static_cast<int>(std::clamp<int64_t>(next_event_ms - now_ms, 0, INT_MAX));
}

}  // namespace

PtyServer::~PtyServer() {
  Close();
}

bool PtyServer::Open(std::string* error) {
  master_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Any failure here goes to Close, which closes only the descriptors already set.
  if (master_fd_ < 0 || grantpt(master_fd_) != 0 || unlockpt(master_fd_) != 0) {
    *error = FormatText("cannot create a pseudo-terminal: %s", std::strerror(errno));
    Close();
    return false;
  }
  char name[128] = {};
  if (ptsname_r(master_fd_, name, sizeof name) != 0) {
    *error = FormatText("cannot name the pseudo-terminal: %s", std::strerror(errno));
    Close();
    return false;
  }
  device_path_ = name;
  // Our own descriptor of the terminal keeps it alive between the programs that use it: without
  // it the terminal hangs up whenever the last program closes it.
  slave_fd_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_fd_ < 0) {
    *error = FormatText("cannot open %s: %s", name, std::strerror(errno));
    Close();
    return false;
  }
  // Programs that open the device see raw 9600 baud until they set their own format.
  termios settings{};
  tcgetattr(slave_fd_, &settings);
  cfmakeraw(&settings);
  cfsetispeed(&settings, B9600);
  cfsetospeed(&settings, B9600);
  tcsetattr(slave_fd_, TCSANOW, &settings);
  // A non-blocking master lets a full terminal stop SendToTerminal instead of stalling the loop.
  fcntl(master_fd_, F_SETFL, fcntl(master_fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

void PtyServer::Close() {
  if (slave_fd_ >= 0) {
    close(slave_fd_);
    slave_fd_ = -1;
  }
  if (master_fd_ >= 0) {
    close(master_fd_);
    master_fd_ = -1;
  }
}

PtyServer::StopReason PtyServer::Run(int stop_fd, bool until_stdin_closes, std::FILE* log) {
  log_ = log;
  log_start_ms_ = clock_.NowMs();
  while (true) {
    const int64_t now = clock_.NowMs();
    if (modem_.LineDropped(now)) {
      return StopReason::LineDropped;
    }
    SendToTerminal();
    int timeout = PollTimeout(modem_.NextEventMs(), now);
    if (!unsent_.empty()) {
      // Waiting output caps the sleep at kRetrySendMs so the write is retried.
      timeout = timeout < 0 ? kRetrySendMs : std::min(timeout, kRetrySendMs);
    }
    // poll ignores a descriptor of -1, so the standard input slot is inactive unless it was asked
    // for.
    pollfd fds[3] = {{master_fd_, POLLIN, 0}, {stop_fd, POLLIN, 0}, {-1, POLLIN, 0}};
    if (until_stdin_closes) {
      fds[2].fd = STDIN_FILENO;
    }
    if (poll(fds, 3, timeout) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return StopReason::Failure;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      unsigned char signal_number = 0;
      // stop_fd carries one byte per signal. SIGUSR1 power-cycles the modem and drops pending
      // answers; any other byte or a failed read stops the server.
      if (read(stop_fd, &signal_number, 1) == 1 && signal_number == SIGUSR1) {
        modem_.PowerCycle(clock_.NowMs());
        unsent_.clear();
        LogBytes('!', "power cycle");
      } else {
        return StopReason::Signal;
      }
    }
    if ((fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char discard[256];
      // Data on standard input is discarded; only its end matters.
      if (read(STDIN_FILENO, discard, sizeof discard) <= 0) {
        return StopReason::InputClosed;
      }
    }
    if ((fds[0].revents & POLLIN) != 0) {
      ReceiveFromTerminal(clock_.NowMs());
    }
  }
}

void PtyServer::ReceiveFromTerminal(int64_t now_ms) {
  char buffer[kReadChunk];
  const ssize_t count = read(master_fd_, buffer, sizeof buffer);
  if (count <= 0) {
    return;
  }
  // The format is read before the bytes are passed on, so the modem judges them by the settings in
  // force now.
  ReadLineFormat();
  LogBytes('<', std::string_view(buffer, static_cast<std::size_t>(count)));
  modem_.Receive(buffer, static_cast<std::size_t>(count), now_ms);
}

void PtyServer::ReadLineFormat() {
  termios settings{};
  if (tcgetattr(master_fd_, &settings) != 0) {
    return;
  }
  LineFormat format;
  const uint32_t speed = ReadLineSpeed(master_fd_);
  // A speed of 0 falls back to 9600.
  format.baud_rate = speed != 0 ? speed : 9600;
  switch (settings.c_cflag & CSIZE) {
    case CS5:
      format.data_bits = 5;
      break;
    case CS6:
      format.data_bits = 6;
      break;
    case CS7:
      format.data_bits = 7;
      break;
    default:
      format.data_bits = 8;
      break;
  }
  if ((settings.c_cflag & PARENB) != 0) {
    const bool odd = (settings.c_cflag & PARODD) != 0;
    if ((settings.c_cflag & CMSPAR) != 0) {
      format.parity = odd ? 3 : 4;  // mark, space
    } else {
      format.parity = odd ? 1 : 2;
    }
  }
  format.stop_bits = (settings.c_cflag & CSTOPB) != 0 ? 2 : 0;
  modem_.SetLineFormat(format);
}

void PtyServer::SendToTerminal() {
  const std::string due = modem_.TakeOutput(clock_.NowMs());
  if (!due.empty()) {
    LogBytes('>', due);
    unsent_ += due;
  }
  while (!unsent_.empty()) {
    const ssize_t written = write(master_fd_, unsent_.data(), unsent_.size());
    // With the master non-blocking, a full terminal makes write fail; the rest waits for the next
    // turn.
    if (written <= 0) {
      break;
    }
    unsent_.erase(0, static_cast<std::size_t>(written));
  }
  // Checked after writing, so only output the terminal would not take is discarded.
  if (unsent_.size() > kMostUnsentBytes) {
    LogBytes('!', "nobody reads the terminal: answers thrown away");
    unsent_.clear();
  }
}

void PtyServer::LogBytes(char direction, std::string_view bytes) {
  if (log_ == nullptr) {
    return;
  }
  const std::string text =
      direction == '!' ? std::string(bytes) : VisibleBytes(bytes, kLineLogForm);
  std::fprintf(log_, "%8lld %c %s\n", static_cast<long long>(clock_.NowMs() - log_start_ms_),
               direction, text.c_str());
  std::fflush(log_);
}

}  // namespace orvant
