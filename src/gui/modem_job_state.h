#pragma once

class QWidget;

namespace orvant::gui {

// Whether a modem job runs in the wizard: its "Accessing Modem..." window is up, or it waits
// out a settle time. The events then turn only to keep the windows painted; nothing else may
// act until the job has returned (no file handed over, no close, no timer of the wizard's),
// so that no job is cut off between two exchanges or leaves a microcontroller listening.
bool ModemJobRunning();

// Whether the wizard may take something new now: no modem job runs, and no dialog or message
// is open over `window` (the wizard's own window, modal itself while it runs, is no obstacle).
bool WizardIsFree(const QWidget& window);

// Marks a modem job as running for as long as it lives; the job's progress window holds one.
class ModemJobMark {
 public:
  ModemJobMark();
  ~ModemJobMark();
  ModemJobMark(const ModemJobMark&) = delete;
  ModemJobMark& operator=(const ModemJobMark&) = delete;
};

}  // namespace orvant::gui
