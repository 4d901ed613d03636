#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/help_documents.h"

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

// Routes every help request of the program. When the help file "orvant.chm" lies beside the
// executable, it goes to the desktop's handler for that file; otherwise (or when the handler
// cannot be started) the guide viewer, the wizard's own help window, shows the request's topic
// from the user guide or the licence (HelpTopicFor, LocateHelpPage). The help file's path and
// the documentation folders are worked out on the first request and kept for the rest of the
// run. Without a guide viewer, a request that the help file cannot serve does nothing visible
// and gives false.
class HelpRouter {
 public:
  using ExecutablePathSource = std::function<std::string()>;
  using Launcher = std::function<bool(const std::string& help_path, const HtmlHelpCall& call)>;
  using GuideViewer = std::function<bool(const HelpPage& page)>;

  // Defaults: ExecutablePath() and OpenWithDesktopHandler(), no guide viewer.
  HelpRouter();
  HelpRouter(ExecutablePathSource executable_path, Launcher launcher);

  // The wizard's own help window.
  void SetGuideViewer(GuideViewer viewer) { guide_viewer_ = std::move(viewer); }

  // The help file's contents (the open page's "Run On-line Modem Documentation").
  bool ShowHelpIndex() { return Request(kHelpCommandIndex, 0); }
  // The topic of a help context, e.g. kSoftwareLicenceHelpContext.
  bool ShowHelpContext(unsigned context) { return Request(kHelpCommandContext, context); }
  // Any help request: command and its data.
  bool Request(unsigned help_command, unsigned data);
  // The user guide's section with this heading anchor (F1 on a page). The help file, which has
  // no such sections, opens at its contents.
  bool ShowGuideSection(const std::string& anchor);

  // The help file in use; empty until the first request.
  const std::string& HelpPath() const { return help_path_; }
  // The folders searched for the guide and the licence; empty until the first request.
  const std::vector<std::string>& DocumentationSearchFolders() const {
    return documentation_folders_;
  }

 private:
  // Works out the help file's path and the documentation folders on the first request.
  void FindDocuments();

  ExecutablePathSource executable_path_;
  Launcher launcher_;
  GuideViewer guide_viewer_;
  std::string help_path_;
  std::vector<std::string> documentation_folders_;
};

}  // namespace orvant
