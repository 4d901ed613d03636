#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvant {

// Help requests the program makes (the commands of the help entry point).
constexpr unsigned kHelpCommandContext = 1;  // show the topic of a help context number
constexpr unsigned kHelpCommandIndex = 3;    // show the help file's contents
// The topic behind the open page's "Software License" button.
constexpr unsigned kSoftwareLicenceHelpContext = 131500;

// HTML Help viewer commands.
constexpr unsigned kHtmlHelpDisplayTopic = 0x00;
constexpr unsigned kHtmlHelpContext = 0x0F;

// One call of the HTML Help viewer: command and its data.
struct HtmlHelpCall {
  unsigned command = kHtmlHelpDisplayTopic;
  unsigned data = 0;
  bool operator==(const HtmlHelpCall&) const = default;
};

// Maps a help request to the viewer call: the index shows the default topic (command 0,
// data 0); any other request is sent as (command | 0x0F) with its data, so a context request
// becomes the viewer's context command with the same context number.
HtmlHelpCall HtmlHelpCallFor(unsigned help_command, unsigned data);

// Starts program with the given arguments (argv[0] is the program itself) fully detached: no
// shell, standard input and output on /dev/null, no child left to reap. Returns false when the
// program cannot be started (not found, not executable, out of resources).
bool LaunchDetached(const std::string& program, const std::vector<std::string>& args);

// The full path of an executable file called name in $PATH, or "" when there is none.
std::string FindInPath(const std::string& name);

// Opens path with the desktop's handler ("xdg-open"). False when xdg-open is missing or cannot
// be started. The desktop handler cannot jump to a context, so the file opens at its start.
bool OpenWithDesktopHandler(const std::string& path, const HtmlHelpCall& call);

// Routes every help request of the program to the help file beside the executable. The file's
// path is worked out on the first request and kept for the rest of the run. When the file does
// not exist, or the viewer cannot be started, nothing visible happens and the request gives
// false.
class HelpRouter {
 public:
  using ExecutablePathSource = std::function<std::string()>;
  using Launcher = std::function<bool(const std::string& help_path, const HtmlHelpCall& call)>;

  // Defaults: ExecutablePath() and OpenWithDesktopHandler().
  HelpRouter();
  HelpRouter(ExecutablePathSource executable_path, Launcher launcher);

  // The help file's contents (the open page's "Run On-line Modem Documentation").
  bool ShowHelpIndex() { return Request(kHelpCommandIndex, 0); }
  // The topic of a help context, e.g. kSoftwareLicenceHelpContext.
  bool ShowHelpContext(unsigned context) { return Request(kHelpCommandContext, context); }
  // Any help request: command and its data.
  bool Request(unsigned help_command, unsigned data);

  // The help file in use; empty until the first request.
  const std::string& HelpPath() const { return help_path_; }

 private:
  ExecutablePathSource executable_path_;
  Launcher launcher_;
  std::string help_path_;
};

}  // namespace orvant
