#include "gui/modem_job_state.h"

#include <QApplication>

#include "gui/qt_clock.h"

namespace orvant::gui {

namespace {
// Progress windows of modem jobs now open (all on the one thread of the window).
int open_jobs = 0;
}  // namespace

ModemJobMark::ModemJobMark() {
  ++open_jobs;
}

ModemJobMark::~ModemJobMark() {
  --open_jobs;
}

bool ModemJobRunning() {
  return open_jobs > 0 || QtClock::Sleeping();
}

bool WizardIsFree(const QWidget& window) {
  if (ModemJobRunning()) {
    return false;
  }
  const QWidget* modal = QApplication::activeModalWidget();
  return modal == nullptr || modal == &window;
}

}  // namespace orvant::gui
