#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The configuration file named on the wizard's command line: everything after the program
// name, the arguments joined with single blanks, taken as it stands (no quotes removed). Empty
// when there is nothing after the program name.
std::string CommandLineFile(int argc, char** argv);

// What the wizard was started with: "orvant-wizard [--simulate N] [FILE]".
struct WizardCommandLine {
  // 1 to 5: a simulated modem of that model hangs on COM1 instead of the machine's ports (for
  // demonstrations and screenshots); 0: the real ports.
  int32_t simulated_model = 0;
  std::string file;   // the configuration file to load at start; empty for none
  std::string error;  // not empty: the command line is wrong, this says why
};

// "--simulate N" is taken only as the first two arguments; what follows is the file.
WizardCommandLine ParseWizardCommandLine(int argc, char** argv);

}  // namespace orvant
