/*
 * Writes the wall-clock time of a window's first paint to the file named by ORVANT_STARTUP_MARK. A
 * filter object, owned by the window, sees the first paint event, removes itself and writes the
 * time once control returns to the event loop.
 */
#include "gui/startup_mark.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace orvant::gui {

namespace {

class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QWidget* window, std::string path) : QObject(window), path_(std::move(path)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The paint in progress completes before this runs.
      QTimer::singleShot(0, this, [this] { WriteMark(); });
    }
    // Returning false lets every event, the paint included, go on to the window; the filter only
    // watches.
    return false;
  }

 private:
  void WriteMark() {
    using namespace std::chrono;
    const auto now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // The temporary stream truncates the file and closes at the end of the statement; if it cannot
    // open the file, nothing is written.
    std::ofstream(path_) << now << "\n";
  }

  std::string path_;
};

}  // namespace

void MarkFirstPaint(QWidget* window) {
  const char* path = std::getenv("ORVANT_STARTUP_MARK");
  if (path == nullptr || *path == '\0') {
    return;
  }
  // The window is the watcher's parent, so the watcher is freed with the window.
  window->installEventFilter(new FirstPaintWatcher(window, path));
}

}  // namespace orvant::gui
