#include "gui/wizard_application.h"

int main(int argc, char** argv) {
  return orvant::gui::RunWizardApplication(argc, argv);
}
