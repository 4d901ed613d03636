#include <csignal>

#include "gui/wizard_application.h"

int main(int argc, char** argv) {
  // A file that would grow past the file size limit fails to save with "File too large" and
  // the old file kept, instead of the signal ending the wizard half-way through the save.
  std::signal(SIGXFSZ, SIG_IGN);
  return orvant::gui::RunWizardApplication(argc, argv);
}
