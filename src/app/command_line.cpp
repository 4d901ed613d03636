#include "app/command_line.h"

#include <string_view>

namespace orvant {

namespace {

constexpr std::string_view kSimulateOption = "--simulate";

}  // namespace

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
  if (argc < 2 || argv[1] == nullptr || argv[1] != kSimulateOption) {
    command_line.file = CommandLineFile(argc, argv);
    return command_line;
  }
  const std::string_view model = argc > 2 && argv[2] != nullptr ? argv[2] : "";
  if (model.size() != 1 || model[0] < '1' || model[0] > '5') {
    command_line.error = "--simulate needs the model of the simulated modem, 1 to 5";
    return command_line;
  }
  command_line.simulated_model = model[0] - '0';
  // The file follows the option as if the program name stood just before it.
  command_line.file = CommandLineFile(argc - 2, argv + 2);
  return command_line;
}

}  // namespace orvant
