/*
 * Reads the wizard's command line into a WizardCommandLine: a lone help or version switch, an
 * optional simulated model after --simulate, and a file path made of all remaining arguments
 * joined by blanks. Unknown double-dash words become an error unless a file by that name exists.
 * IsToolkitOption tells the toolkit's own switches apart, WizardUsage gives the help text, and
 * PathInFolder places a relative path under a working folder.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <string_view>

namespace orvant {

namespace {

constexpr std::string_view kSimulateOption = "--simulate";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";

}  // namespace

// Joins the arguments from index 1 on with one blank each, so an unquoted path with spaces comes
// back whole: {"wiz", "My", "Plant.qmx"} gives "My Plant.qmx". With no arguments the result is
// empty.
std::string CommandLineFile(int argc, char** argv) {
  std::string path;
  for (int index = 1; index < argc; ++index) {
    if (index > 1) {
      path += ' ';
    }
    if (argv[index] != nullptr) {
      path += argv[index];
    }
  }
  return path;
}

WizardCommandLine ParseWizardCommandLine(int argc, char** argv) {
  WizardCommandLine command_line;
  // The switches count only as the sole argument; "--help x" falls through and is taken as a file
  // path.
  if (argc == 2 && argv[1] != nullptr) {
    const std::string_view only = argv[1];
    command_line.show_help = only == kHelpOption || only == kShortHelpOption;
    command_line.show_version = only == kVersionOption;
    if (command_line.show_help || command_line.show_version) {
      return command_line;
    }
  }
  // No argument, or a first argument other than exactly --simulate, means file mode.
  if (argc < 2 || argv[1] == nullptr || argv[1] != kSimulateOption) {
    command_line.file = CommandLineFile(argc, argv);
    // "--versoin" is a mistyped option, not a file to open, unless a file of that name is there.
    if (argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]).starts_with("--") &&
        access(command_line.file.c_str(), F_OK) != 0) {
      // file keeps the joined path even when the error is set.
      command_line.error = "unknown option '" + std::string(argv[1]) +
                           "' (no file of that name either); try orvant-wizard --help";
    }
    return command_line;
  }
  const std::string_view model = argc > 2 && argv[2] != nullptr ? argv[2] : "";
  // The model must be one digit from 1 to 5: "12", "0" or a missing model fail, leaving file
  // empty.
  if (model.size() != 1 || model[0] < '1' || model[0] > '5') {
    command_line.error = "--simulate needs the model of the simulated modem, 1 to 5";
    return command_line;
  }
  command_line.simulated_model = model[0] - '0';
  // The file follows the option as if the program name stood just before it.
  command_line.file = CommandLineFile(argc - 2, argv + 2);
  return command_line;
}

bool IsToolkitOption(std::string_view argument) {
  // Qt's own options, which it takes out of the command line itself (-platform offscreen ...);
  // it knows them with one dash or two.
  constexpr std::string_view kToolkitOptions[] = {"platform",      "platformpluginpath",
                                                  "platformtheme", "plugin",
                                                  "qmljsdebugger", "qwindowgeometry",
                                                  "qwindowicon",   "qwindowtitle",
                                                  "reverse",       "session",
                                                  "style",         "stylesheet",
                                                  "widgetcount",   "display",
                                                  "geometry",      "title",
                                                  "name",          "nograb",
                                                  "dograb",        "sync"};
  if (!argument.starts_with("-")) {
    return false;
  }
  // One or two leading dashes and any "=value" are dropped: "--style=fusion" becomes "style" and
  // matches.
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  argument = argument.substr(0, argument.find('='));
  for (const std::string_view option : kToolkitOptions) {
    if (argument == option) {
      return true;
    }
  }
  return false;
}

std::string WizardUsage() {
  return "Usage: orvant-wizard [--simulate N] [FILE]\n"
         "       orvant-wizard --help | --version\n"
         "\n"
         "Sets up ORVANT industrial modems page by page over a serial port.\n"
         "\n"
         "  FILE           a configuration file (.qmx) to open when the window comes up; the\n"
         "                 rest of the command line, blanks included, is taken as its path\n"
         "  --simulate N   a simulated modem of model N (1 to 5) on COM1, to try the wizard\n"
         "                 without hardware\n"
         "  --help         show this text and exit\n"
         "  --version      show the program's version and exit\n"
         "\n"
         "One copy runs per user. Started again, the program brings the running window to the\n"
         "front and hands it FILE, which it opens as \"Open Configuration File\" would, asking\n"
         "first when its settings have not been saved.\n";
}

// Empty and absolute paths pass unchanged; otherwise exactly one slash joins folder and file:
// "a.qmx" under "/home/u" gives "/home/u/a.qmx", and an empty folder leaves the file as it is.
std::string PathInFolder(const std::string& file, const std::string& working_folder) {
  if (file.empty() || file.front() == '/') {
    return file;
  }
  if (working_folder.empty() || working_folder.back() == '/') {
    return working_folder + file;
  }
  return working_folder + "/" + file;
}

}  // namespace orvant
