/*
 * Turns SIGINT, SIGTERM and SIGHUP into one stop request that the modem jobs share.
 * StopJobsOnInterruption blocks the three signals in the calling thread, so threads created after
 * it inherit the block. It then starts a detached thread that collects them with sigwait. The
 * first signal sets ProgramStop() with its number. A second removes the held lock files and ends
 * the process. StatusAfterInterruption later turns the stored number into the exit status.
 */
#include "cli/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <array>
#include <string>
#include <thread>

#include "link/uucp_lock.h"

namespace orvant::cli {

namespace {

constexpr std::array<int, 3> kInterruptions = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kInterruptions) {
    sigaddset(&set, signal_number);
  }
  return set;
}

// Standard error directly: the verb's own stream may be in the middle of a line.
void SayOnStandardError(const std::string& text) {
  // write may take fewer bytes than asked, so the loop resumes after the bytes done; a failed or
  // empty write gives up rather than spinning.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (written <= 0) {
      return;
    }
    done += static_cast<std::size_t>(written);
  }
}

std::string SignalName(int signal_number) {
  const char* abbreviation = sigabbrev_np(signal_number);
  return abbreviation == nullptr ? std::to_string(signal_number)
                                 : std::string("SIG") + abbreviation;
}

// Takes the held signals one after the other, for as long as the program runs.
[[noreturn]] void TakeInterruptions(sigset_t set) {
  for (;;) {
    int signal_number = 0;
    // A failed wait is simply retried; the thread never returns.
    if (sigwait(&set, &signal_number) != 0) {
      continue;
    }
    if (!ProgramStop().Requested()) {
      ProgramStop().Request(signal_number);
      SayOnStandardError("orvant-cli: interrupted by " + SignalName(signal_number) +
                         ": every job stops at its next safe point (interrupt again to end at "
                         "once)\n");
      continue;
    }
    SayOnStandardError("orvant-cli: interrupted again by " + SignalName(signal_number) +
                       ": ending at once; a modem may be left part-written, in command mode "
                       "or with a microcontroller listening\n");
    RemoveHeldLockFiles();
    // The status comes from the first signal, not this one: SIGTERM then SIGINT ends with 128 + 15
    // = 143. _exit skips destructors and atexit handlers, which is why the lock files are removed
    // just before.
    _exit(128 + ProgramStop().reason());
  }
}

}  // namespace

StopRequest& ProgramStop() {
  static StopRequest stop;
  return stop;
}

bool StopsAtSafePoints(std::string_view verb) {
  return verb == "detect" || verb == "write" || verb == "read-back" || verb == "terminal";
}

void StopJobsOnInterruption() {
  const sigset_t set = InterruptionSet();
  // If the mask cannot be set, no thread is started and the signals keep their default action.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
    return;
  }
  std::thread(TakeInterruptions, set).detach();
}

int StatusAfterInterruption(int status) {
  const int reason = ProgramStop().reason();
  // A stop with no positive reason leaves the verb's status as it was.
  return ProgramStop().Requested() && reason > 0 ? 128 + reason : status;
}

}  // namespace orvant::cli
