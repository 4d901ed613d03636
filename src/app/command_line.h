#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvant {

// The configuration file named on the wizard's command line: everything after the program
// name, the arguments joined with single blanks, taken as it stands (no quotes removed). Empty
// when there is nothing after the program name.
std::string CommandLineFile(int argc, char** argv);

// What the wizard was started with: "orvant-wizard [--simulate N] [FILE]", or
// "orvant-wizard --help | --version".
struct WizardCommandLine {
  bool show_help = false;     // print the usage and exit
  bool show_version = false;  // print the version and exit
  // 1 to 5: a simulated modem of that model hangs on COM1 instead of the machine's ports (for
  // demonstrations and screenshots); 0: the real ports.
  int32_t simulated_model = 0;
  std::string file;   // the configuration file to load at start; empty for none
  std::string error;  // not empty: the command line is wrong, this says why
};

// "--help" ("-h") and "--version" count only as the one argument; "--simulate N" only as the
// first two arguments, and what follows is the file. Anything else is the file as it stands
// ("./--help" opens a file of that name), except that a first argument beginning with "--"
// that names no existing file is a mistaken option.
WizardCommandLine ParseWizardCommandLine(int argc, char** argv);

// Whether the argument is one of the toolkit's own options ("-platform", "--style=fusion"),
// which the toolkit takes out of the command line before the wizard reads it.
bool IsToolkitOption(std::string_view argument);

// What "orvant-wizard --help" prints.
std::string WizardUsage();

// The file as the running copy must see it: a relative name is taken in working_folder (the
// folder the later copy was started in); an absolute path and "" stay as they are. No link is
// followed and nothing needs to exist: the running copy reports a missing file itself.
std::string PathInFolder(const std::string& file, const std::string& working_folder);

}  // namespace orvant
