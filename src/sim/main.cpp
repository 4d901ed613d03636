// orvant-modem-sim: one simulated modem of the family on a pseudo-terminal, in real time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/version.h"
#include "sim/pty_server.h"
#include "sim/sim_options.h"

namespace {

// The write end of the pipe that carries signal numbers to the serving loop.
int g_signal_pipe = -1;

// Does only a write of one byte holding the signal number, then restores errno so the interrupted
// code still sees its own value. The pipe is non-blocking, so if it is full the byte is dropped
// instead of stalling the handler.
extern "C" void OnSignal(int signal_number) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const ssize_t ignored = write(g_signal_pipe, &byte, 1);
  errno = saved_errno;
}

bool InstallSignals(std::array<int, 2>& pipe_fds) {
  // O_NONBLOCK keeps the handler's write from ever blocking. O_CLOEXEC keeps both ends out of any
  // program this process executes.
  if (pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    return false;
  }
  // The handler reads this global, so it has to be set before any handler is installed.
  g_signal_pipe = pipe_fds[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // sa_flags stays zero, so SA_RESTART is not set and a blocking call interrupted by one of these
  // signals can return EINTR.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
    sigaction(signal_number, &action, nullptr);
  }
  // With SIGPIPE ignored, writing to a peer that has gone away fails with EPIPE instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

// Points `link` at the terminal. A link left behind by an earlier run is replaced; anything
// else at that path is left alone.
bool MakeLink(const std::string& link, const std::string& target) {
  struct stat info {};
  // lstat inspects the path itself, so a link left behind is recognised even when its target no
  // longer exists.
  if (lstat(link.c_str(), &info) == 0) {
    if (!S_ISLNK(info.st_mode)) {
      std::fprintf(stderr, "orvant-modem-sim: %s exists and is not a link; not replaced\n",
                   link.c_str());
      return false;
    }
    unlink(link.c_str());
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "orvant-modem-sim: cannot make the link %s: %s\n", link.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// Removes the link if it still points at our terminal.
void RemoveLink(const std::string& link, const std::string& target) {
  std::error_code error;
  // The error_code form does not throw. A missing path or a non-link only sets the error, and then
  // nothing is removed.
  const std::filesystem::path points_at = std::filesystem::read_symlink(link, error);
  if (!error && points_at.string() == target) {
    unlink(link.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvant;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --version is honoured only when it is the sole argument; combined with other options it goes
  // to the option parser like anything else.
  if (args.size() == 1 && args.front() == "--version") {
    std::printf("%s\n", ProgramVersionText("orvant-modem-sim").c_str());
    return 0;
  }
  ParsedSimOptions parsed = ParseSimOptions(args);
  if (parsed.options.show_help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orvant-modem-sim: %s\n\n%s", parsed.error.c_str(), SimUsage().c_str());
    // Exit status 2 marks usage errors, set apart from the 1 used for run-time failures.
    return 2;
  }
  SimProgramOptions& options = parsed.options;

  SystemClock clock;
  if (options.faults.drop_at_ms >= 0) {
    // Converts a run-relative time to an absolute clock time before the modem receives the faults;
    // for example, 5000 at NowMs 1000000 becomes 1006000.
    options.faults.drop_at_ms += clock.NowMs();  // given from the start of the run
  }
  SimulatedModem modem(options.variant, options.faults);

  std::FILE* log = nullptr;
  if (!options.log_path.empty()) {
    log = std::fopen(options.log_path.c_str(), "w");
    if (log == nullptr) {
      std::fprintf(stderr, "orvant-modem-sim: cannot write %s: %s\n", options.log_path.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::array<int, 2> signal_pipe{-1, -1};
  if (!InstallSignals(signal_pipe)) {
    std::fprintf(stderr, "orvant-modem-sim: cannot set up signals: %s\n", std::strerror(errno));
    return 1;
  }
  PtyServer server(modem);
  std::string error;
  if (!server.Open(&error)) {
    std::fprintf(stderr, "orvant-modem-sim: %s\n", error.c_str());
    return 1;
  }
  if (!options.link_path.empty() && !MakeLink(options.link_path, server.DevicePath())) {
    return 1;
  }
  // Printed on its own line and flushed at once, so a parent reading through a pipe learns the
  // device path before serving starts.
  std::printf("%s\n", server.DevicePath().c_str());
  std::fflush(stdout);

  const PtyServer::StopReason reason = server.Run(signal_pipe[0], options.until_stdin_closes, log);
  if (reason == PtyServer::StopReason::LineDropped) {
    std::fprintf(stderr, "orvant-modem-sim: the modem's line dropped (requested fault)\n");
  } else if (reason == PtyServer::StopReason::Failure) {
    std::fprintf(stderr, "orvant-modem-sim: serving the terminal failed: %s\n",
                 std::strerror(errno));
  }
  // The link is removed only if it still points at this server's device path, so a link another
  // run has since repointed is kept.
  server.Close();
  if (!options.link_path.empty()) {
    RemoveLink(options.link_path, server.DevicePath());
  }
  if (log != nullptr) {
    std::fclose(log);
  }
  // Only a failure gives a non-zero status; a requested line drop and a stop by signal both end
  // with 0.
  return reason == PtyServer::StopReason::Failure ? 1 : 0;
}
