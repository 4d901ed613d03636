#include "gui/wizard_application.h"

#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/locale_name.h"
#include "app/paths.h"
#include "app/single_instance.h"
#include "gui/qt_clock.h"
#include "gui/qt_ui.h"
#include "gui/wizard_window.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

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

// A platform that cannot start ends the program with one clear line, not a crash.
void FatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    ReportNoDisplay(message.toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
  }
  if (type != QtDebugMsg && type != QtInfoMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

int RunWizardApplication(int argc, char** argv) {
  InitExecutablePath(argc > 0 ? argv[0] : "");
  auto single_copy = SingleInstance::Acquire();
  if (single_copy && !single_copy->IsPrimary()) {
    single_copy->RequestActivation();
    return 0;
  }
  if (!DisplayAvailable()) {
    ReportNoDisplay("no DISPLAY or WAYLAND_DISPLAY is set");
    return 1;
  }
  qInstallMessageHandler(FatalToOneLine);
  QApplication application(argc, argv);
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");

  QtUi ui;
  QtClock clock;
  CModemWizardSheet sheet(ui, clock);
  sheet.app.installation_directory = ReadInstallationDirectory();
  sheet.LoadFactoryDefaults();
  sheet.Start();

  WizardWindow window(sheet, WindowsStyleLocaleName());
  ui.SetParentWindow(&window);

  std::unique_ptr<QSocketNotifier> raise_requests;
  if (single_copy && single_copy->ListenFd() >= 0) {
    raise_requests =
        std::make_unique<QSocketNotifier>(single_copy->ListenFd(), QSocketNotifier::Read);
    QObject::connect(raise_requests.get(), &QSocketNotifier::activated, &window, [&] {
      if (single_copy->AcceptActivation()) {
        window.Raise();
      }
    });
  }
  window.show();
  window.exec();
  return 0;
}

}  // namespace orvant::gui
