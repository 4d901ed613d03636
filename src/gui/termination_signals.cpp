/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal through a self-pipe. The handler only writes
 * the signal's number into the non-blocking pipe. A socket notifier on the read end wakes the
 * event loop, which drains the pipe and emits received. A second signal exits at once from inside
 * the handler. The pipe and the saved handlers are file-scope state, so only one watcher can exist
 * at a time, and its destructor puts the earlier handlers back.
 */
#include "gui/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace orvant::gui {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the handler writes the signal's number, the window's loop reads it.
int pipe_fds[2] = {-1, -1};
// Set by the first signal and cleared only when a new watcher is built, so every later signal
// takes the immediate-exit path.
volatile sig_atomic_t signals_seen = 0;
struct sigaction earlier[kEndingSignals.size()];

constexpr char kSecondSignal[] =
    "orvant-wizard: a second signal: ending at once; a modem job that was still running was "
    "cut off, and its modem should be written again.\n";

void OnEndingSignal(int signal) {
  if (signals_seen != 0) {
    // The person insists: nothing more is waited for.
    [[maybe_unused]] const ssize_t said =
        write(STDERR_FILENO, kSecondSignal, sizeof kSecondSignal - 1);
    // The exit status follows the shell's convention for a process ended by a signal: SIGTERM (15)
    // gives 143.
    _exit(128 + signal);
  }
  signals_seen = 1;
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t sent = write(pipe_fds[1], &number, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  signals_seen = 0;
  struct sigaction action = {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  // With SA_RESTART, system calls that the handler interrupts resume instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
    sigaction(kEndingSignals[index], &action, &earlier[index]);
  }
  notifier_ = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::TakeSignal);
}

TerminationSignals::~TerminationSignals() {
  if (notifier_ == nullptr) {
    return;
  }
  for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
    sigaction(kEndingSignals[index], &earlier[index], nullptr);
  }
  delete notifier_;
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  pipe_fds[0] = pipe_fds[1] = -1;
}

void TerminationSignals::TakeSignal() {
  unsigned char number = 0;
  // The read end is non-blocking, so the loop stops when the pipe is empty instead of waiting.
  while (read(pipe_fds[0], &number, 1) == 1) {
    emit received(number);
  }
}

std::string_view SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    default:
      return "a signal";
  }
}

std::string SignalEndNotice(int signal, bool after_job, const std::string& left_undone) {
  std::string notice = "orvant-wizard: ended by " + std::string(SignalName(signal));
  if (after_job) {
    notice += " once the modem job had finished";
  }
  notice += ".";
  if (!left_undone.empty()) {
    notice += " " + left_undone;
  }
  return notice + "\n";
}

}  // namespace orvant::gui
