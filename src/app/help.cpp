/*
 * Carries every help request to a viewer. HelpRouter works out the help file beside the executable
 * and the documentation folders once, then offers each request first to the launcher with that
 * file (by default xdg-open, found by FindInPath and started by LaunchDetached). Only when the
 * file is missing or the launch fails does the guide viewer get a page from LocateHelpPage.
 * LaunchDetached forks twice, so the started program is never left for this process to reap, and
 * it reports a failed exec back through a close-on-exec pipe.
 */
#include "app/help.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/paths.h"

namespace orvant {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// Writes all of buffer, retrying after signals. Safe between fork and exec.
void WriteAllRaw(int fd, const void* buffer, std::size_t size) {
  const char* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

HtmlHelpCall HtmlHelpCallFor(unsigned help_command, unsigned data) {
  if (help_command == kHelpCommandIndex) {
    return HtmlHelpCall{kHtmlHelpDisplayTopic, 0};
  }
  // Example: a context request (command 1, data 131500) becomes command 1 | 0x0F = 0x0F with data
  // 131500, while the index request instead shows the default topic.
  return HtmlHelpCall{help_command | kHtmlHelpContext, data};
}

std::string FindInPath(const std::string& name) {
  if (name.empty()) {
    return std::string();
  }
  // A name with a slash is a path, checked as it stands and not searched for.
  if (name.find('/') != std::string::npos) {
    return IsExecutableFile(name) ? name : std::string();
  }
  const char* env_path = getenv("PATH");
  const std::string search = env_path != nullptr ? env_path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // start may reach search.size() so that a trailing colon still yields an empty entry: PATH
  // "a::b" tries "a", "." and "b", and "a:" tries "a" and ".".
  while (start <= search.size()) {
    std::size_t end = search.find(':', start);
    if (end == std::string::npos) {
      end = search.size();
    }
    // An empty entry of PATH stands for the current folder.
    const std::string folder = end > start ? search.substr(start, end - start) : std::string(".");
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) {
      return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

bool LaunchDetached(const std::string& program, const std::vector<std::string>& args) {
  // Everything the child needs is prepared before fork: after fork in a program with threads
  // only async-signal-safe calls are allowed.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  // O_CLOEXEC keeps both descriptors out of the executed program; the grandchild puts /dev/null on
  // its standard streams with dup2, whose copies do not carry the flag.
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) {
    return false;
  }
  // The grandchild reports a failed exec through this pipe; a successful exec closes it.
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) {
    close(null_fd);
    return false;
  }

  const pid_t child = fork();
  if (child < 0) {
    close(null_fd);
    close(status_pipe[0]);
    close(status_pipe[1]);
    return false;
  }
  if (child == 0) {
    // Intermediate child: start the grandchild and leave at once, so the grandchild is
    // adopted by init and never becomes our zombie.
    const pid_t grandchild = fork();
    if (grandchild != 0) {
      _exit(grandchild < 0 ? 1 : 0);
    }
    // A new session detaches the program from the wizard's terminal and process group; the SIGPIPE
    // disposition and the signal mask are reset because execv keeps both.
    setsid();
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(program.c_str(), argv.data());
    const int error = errno;
    WriteAllRaw(status_pipe[1], &error, sizeof error);
    _exit(127);
  }

  close(null_fd);
  close(status_pipe[1]);
  int child_status = 0;
  while (waitpid(child, &child_status, 0) < 0 && errno == EINTR) {
  }
  const bool child_forked = WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0;

  // End of file without data: the exec went through (or the grandchild was never made).
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(status_pipe[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(status_pipe[0]);
  // Success needs both results: the intermediate child exited 0 (so the second fork worked), and
  // the pipe gave end of file because every write end closed without an errno being written.
  return child_forked && got == 0;
}

bool OpenWithDesktopHandler(const std::string& path, const HtmlHelpCall& /*call*/) {
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) {
    return false;
  }
  return LaunchDetached(opener, {opener, path});
}

HelpRouter::HelpRouter() : HelpRouter(ExecutablePath, OpenWithDesktopHandler) {}

HelpRouter::HelpRouter(ExecutablePathSource executable_path, Launcher launcher)
    : executable_path_(std::move(executable_path)), launcher_(std::move(launcher)) {}

// HelpFilePath never returns an empty string (a bare executable name gives ./orvant.chm), so this
// lookup runs only once per router.
void HelpRouter::FindDocuments() {
  if (help_path_.empty()) {
    const std::string executable = executable_path_ ? executable_path_() : std::string();
    help_path_ = HelpFilePath(executable);
    documentation_folders_ = DocumentationFolders(executable);
  }
}

bool HelpRouter::ShowGuideSection(const std::string& anchor) {
  FindDocuments();
  // The help file's existence is tested on every call, so adding or removing it during the run
  // changes the route; only its path is kept.
  if (IsRegularFile(help_path_) && launcher_ &&
      launcher_(help_path_, HtmlHelpCallFor(kHelpCommandIndex, 0))) {
    return true;
  }
  if (!guide_viewer_) {
    return false;
  }
  return guide_viewer_(
      LocateHelpPage(HelpTopic{HelpDocument::kUserGuide, anchor}, documentation_folders_));
}

bool HelpRouter::Request(unsigned help_command, unsigned data) {
  FindDocuments();
  if (IsRegularFile(help_path_) && launcher_ &&
      launcher_(help_path_, HtmlHelpCallFor(help_command, data))) {
    return true;
  }
  if (!guide_viewer_) {
    return false;
  }
  // LocateHelpPage fills in a missing-document text when no folder holds the file, so the viewer
  // is called even then and can show that text.
  return guide_viewer_(LocateHelpPage(HelpTopicFor(help_command, data), documentation_folders_));
}

}  // namespace orvant
