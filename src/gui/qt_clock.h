#pragma once

#include "app/clock.h"

namespace orvant::gui {

// The wizard's clock: a settle time blocks the job like a plain sleep, but the windows keep
// painting meanwhile. No input from the person is delivered and no timer of the program runs
// until the job has ended.
class QtClock : public SystemClock {
 public:
  void Sleep(int milliseconds) override;
  // True while a job sleeps; timers of the program's own dialogs skip their ticks then.
  static bool Sleeping();
};

}  // namespace orvant::gui
