/*
 * Sleep blocks the calling job for the given time but keeps handling non-input events in slices of
 * at most 15 ms; sleep_depth counts sleeps in progress so Sleeping() reports any of them.
 */
#include "gui/qt_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orvant::gui {

namespace {
int sleep_depth = 0;
}

bool QtClock::Sleeping() {
  return sleep_depth > 0;
}

void QtClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) {
    return;
  }
  ++sleep_depth;
  QElapsedTimer timer;
  timer.start();
  constexpr int kPaintSliceMs = 15;
  while (true) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const qint64 left = milliseconds - timer.elapsed();
    if (left <= 0) {
      break;
    }
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kPaintSliceMs)));
  }
  --sleep_depth;
}

}  // namespace orvant::gui
