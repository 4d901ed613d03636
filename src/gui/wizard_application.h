#pragma once

namespace orvant::gui {

// Starts the wizard: one copy per user, the installation directory, the sheet with factory
// values, and the window run until it closes. Answers the process exit status.
int RunWizardApplication(int argc, char** argv);

}  // namespace orvant::gui
