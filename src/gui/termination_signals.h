#pragma once

#include <QObject>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace orvant::gui {

// SIGTERM, SIGHUP and SIGINT for the wizard (a logout, a closed terminal, a kill, Ctrl-C in the
// shell that started it): the first one is handed to the window's event loop as `received`,
// so that a modem job can run to its end before the wizard acts on it. A second one ends the
// program at once, saying so on standard error. Only one watcher may exist at a time; the
// signals' earlier handling comes back when it goes.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Whether the signals are caught (a pipe could be made).
  bool Watching() const { return notifier_ != nullptr; }

 signals:
  void received(int signal);

 private:
  void TakeSignal();

  QSocketNotifier* notifier_ = nullptr;
};

// The signal's name as the shell says it ("SIGTERM").
std::string_view SignalName(int signal);

// The line on standard error when a signal ends the wizard: which signal, whether a modem job
// was first let finish, and what is left undone ("" when nothing).
std::string SignalEndNotice(int signal, bool after_job, const std::string& left_undone);

}  // namespace orvant::gui
