#include "gui/wizard_application.h"

#include <unistd.h>
#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/help.h"
#include "app/locale_name.h"
#include "app/paths.h"
#include "app/single_instance.h"
#include "app/version.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/file_hand_over.h"
#include "gui/help_window.h"
#include "gui/qt_clock.h"
#include "gui/qt_ui.h"
#include "gui/skin_style.h"
#include "gui/startup_mark.h"
#include "gui/terminal_dialog.h"
#include "gui/termination_signals.h"
#include "gui/wizard_window.h"
#include "link/device_lines.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

constexpr const char* kWindowPlaceFileName = "window.ini";

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display Qt would abort; say so in one line instead.
bool DisplayAvailable() {
  return HasEnv("QT_QPA_PLATFORM") || HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

void ReportNoDisplay(const char* detail) {
  std::fprintf(stderr,
               "orvant-wizard: cannot open the display (%s). Run it on a desktop, or under a "
               "virtual X display such as xvfb-run.\n",
               detail);
}

// While the platform starts, its chatter is held back: a display that cannot be reached ends
// the program with one clear line, not a crash.
void FatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    const std::string detail = std::string("no connection to display ") +
                               (display != nullptr ? display : "") + ": " +
                               message.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    ReportNoDisplay(detail.c_str());
    std::fflush(stderr);
    _exit(1);
  }
}

// The file of a later copy's command line as the running copy must see it: absolute, taken in
// the folder this copy was started in. Nothing, with the reason said, when that cannot be.
std::optional<std::string> HandOverPath(const std::string& file) {
  if (file.empty() || file.front() == '/') {
    return file;
  }
  std::string folder(4096, '\0');
  if (getcwd(folder.data(), folder.size()) == nullptr) {
    std::fprintf(stderr, "orvant-wizard: cannot tell the running wizard where %s is: %s\n",
                 file.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  folder.resize(std::strlen(folder.c_str()));
  return PathInFolder(file, folder);
}

}  // namespace

int RunWizardApplication(int argc, char** argv) {
  InitExecutablePath(argc > 0 ? argv[0] : "");
  // What needs no window is done before any display or other copy is looked for.
  const WizardCommandLine early_command_line = ParseWizardCommandLine(argc, argv);
  if (early_command_line.show_help) {
    std::fputs(WizardUsage().c_str(), stdout);
    return 0;
  }
  if (early_command_line.show_version) {
    std::printf("%s\n", ProgramVersionText("orvant-wizard").c_str());
    return 0;
  }
  // A mistaken command line is said at once, also by a copy that would hand over to a running
  // one; the toolkit's own options are read (and taken out) further down.
  if (!early_command_line.error.empty() && !(argc > 1 && IsToolkitOption(argv[1]))) {
    std::fprintf(stderr, "orvant-wizard: %s\n", early_command_line.error.c_str());
    return 2;
  }
  std::string guard_problem;
  auto single_copy = SingleInstance::Acquire(guard_problem);
  if (!single_copy) {
    std::fprintf(stderr, "orvant-wizard: %s; starting without the one-copy guard.\n",
                 guard_problem.c_str());
  } else if (!single_copy->IsPrimary()) {
    // The running copy opens this copy's file, if it was given one.
    const std::optional<std::string> file = HandOverPath(early_command_line.file);
    if (!file) {
      return 1;
    }
    if (file->size() > SingleInstance::kMaxHandedOverPath) {
      std::fprintf(stderr, "orvant-wizard: the path of %s is too long to open.\n",
                   early_command_line.file.c_str());
      return 2;
    }
    if (single_copy->RequestActivation(*file)) {
      return 0;
    }
    // A copy that holds the lock but cannot answer (stuck, or still starting) must not keep
    // every later start from showing a window.
    std::fprintf(stderr,
                 "orvant-wizard: another copy of the wizard is running but did not answer; "
                 "starting on its own.\n");
    single_copy.reset();
  }
  if (!DisplayAvailable()) {
    ReportNoDisplay("no DISPLAY or WAYLAND_DISPLAY is set");
    return 1;
  }
  qInstallMessageHandler(FatalToOneLine);
  QApplication application(argc, argv);
  qInstallMessageHandler(nullptr);
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");

  // Qt has taken its own options (-platform, -style ...) out of argv by now.
  const WizardCommandLine command_line = ParseWizardCommandLine(argc, argv);
  if (!command_line.error.empty()) {
    std::fprintf(stderr, "orvant-wizard: %s\n", command_line.error.c_str());
    return 2;
  }

  QtUi ui;
  QtClock clock;
  DeviceLines device_lines;
  // A stale lock file of an ended program, removed when a job opened its port, is said.
  device_lines.SetNoteSink([&ui](const std::string& note) { ui.ShowMessage(note); });
  // --simulate N: a simulated modem of model N on COM1, answering in real time.
  std::optional<SimulatedModem> simulated_modem;
  std::optional<SimulatedLines> simulated_lines;
  if (command_line.simulated_model != 0) {
    simulated_modem.emplace(SimulatedModemVariant{command_line.simulated_model, "", 0});
    simulated_lines.emplace(*simulated_modem, clock);
  }
  LineProvider& lines =
      simulated_lines ? static_cast<LineProvider&>(*simulated_lines) : device_lines;
  WizardSheet sheet(ui, clock, lines);
  sheet.app.installation_directory = ReadInstallationDirectory();
  sheet.LoadFactoryDefaults();
  // The looks of the frame, the pages and the detection dialog ("modemwiz.ini"); the style
  // draws the check graphics and the image buttons' looks everywhere.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    sheet.skins.display_depth = screen->depth();
  }
  sheet.skins.Load(SkinFilePath());
  QApplication::setStyle(new SkinStyle(sheet.skins));

  std::unique_ptr<HelpWindow> help_window;
  HelpRouter help;
  help.SetGuideViewer([&](const HelpPage& page) { return ShowHelpWindow(help_window, page); });
  sheet.open_page.SetHelpRouter(&help);
  sheet.open_page.SetCommandLineFile(command_line.file);
  WizardWindow window(sheet, WindowsStyleLocaleName());
  window.SetHelpRouter(&help);
  ui.SetParentWindow(&window);
  sheet.SetDetectModemDialog([&] { RunDetectModemDialog(sheet, &window); });
  sheet.SetTerminalDialog([&] { RunTerminalDialog(sheet, help, &window); });

  // A later copy raises this window and hands over its file.
  if (single_copy) {
    new FileHandOver(*single_copy, window);
  }
  // A signal, a logout or a close never cuts a modem job short: the window acts on it once the
  // job has returned.
  TerminationSignals termination_signals;
  QObject::connect(&termination_signals, &TerminationSignals::received, &window,
                   &WizardWindow::EndBySignal);
  QObject::connect(&window, &WizardWindow::endRequested, &application, &QApplication::exit);
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& session) {
                     if (window.PostponeSessionEnd()) {
                       session.cancel();
                     }
                   });
  // The window opens where the person left it ("window.ini" in the settings folder).
  const QString place_file = QString::fromStdString(ConfigFilePath(kWindowPlaceFileName));
  window.RestorePlace(place_file);
  MarkFirstPaint(&window);
  window.show();
  // The open page's first display: a message about the command-line file comes up over the
  // window.
  sheet.Start();
  window.ShowActivePage();
  window.exec();
  if (MakeConfigDirectory()) {
    window.SavePlace(place_file);
  }
  return window.ExitStatus();
}

}  // namespace orvant::gui
