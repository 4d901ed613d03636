#pragma once

#include <string>

namespace orvant {

// The user's home folder: $HOME, else the password database entry, else "." when neither
// gives one.
std::string HomeDirectory();

// The wizard's settings file: the looks of the pages and the choices it remembers.
inline constexpr const char* kWizardSettingsFileName = "modemwiz.ini";

// The folder of the wizard's own settings files ("quillon.ini", "modemwiz.ini", "ports.ini"):
// $XDG_CONFIG_HOME/orvant-wizard, or ~/.config/orvant-wizard when $XDG_CONFIG_HOME is unset,
// empty or not an absolute path.
std::string ConfigDirectory();
// The folder of the wizard's own data (the job history): $XDG_DATA_HOME/orvant-wizard, or
// ~/.local/share/orvant-wizard when $XDG_DATA_HOME is unset, empty or not an absolute path.
std::string DataDirectory();
// ConfigDirectory() + "/" + name.
std::string ConfigFilePath(const std::string& name);
// Creates the settings folder (and missing parents) with mode 0700 when it does not exist yet.
// Returns whether the folder exists afterwards. Needed before the first save of a settings file.
bool MakeConfigDirectory();
// Creates an absolute folder and its missing parents with mode 0700. Returns whether the folder
// exists afterwards.
bool MakePrivateFolder(const std::string& directory);

// "~/VELNOR Tools" expanded: the tools installation folder when nothing says otherwise.
std::string DefaultInstallationDirectory();
// The tools installation folder recorded by the tools' set-up: section "Installation
// Directory", key "Path32" of "quillon.ini" in the settings folder. A missing, unreadable or
// broken file, or a missing key, gives DefaultInstallationDirectory().
std::string ReadInstallationDirectory();

// Records argv[0] for ExecutablePath() on systems without /proc. Call once from main.
void InitExecutablePath(const std::string& argv0);
// The full path of the running program: /proc/self/exe resolved, else argv[0] as given to
// InitExecutablePath() (made absolute when it names an existing file), else "".
std::string ExecutablePath();

// The help file beside the program: the folder of executable_path + "/orvant.chm". A bare
// program name without a folder gives "./orvant.chm".
std::string HelpFilePath(const std::string& executable_path);

}  // namespace orvant
