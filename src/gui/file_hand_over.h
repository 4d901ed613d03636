#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <string>

#include "app/single_instance.h"

namespace orvant::gui {

class WizardWindow;

// The first copy's side of the single-copy guard: a later copy's request raises the window at
// once; a file it hands over is opened as soon as the wizard is free for it, that is when no
// other dialog, message or modem job is in the way (until then the latest file waits).
class FileHandOver : public QObject {
  Q_OBJECT

 public:
  // Watches guard's socket; nothing happens when it has none.
  FileHandOver(SingleInstance& guard, WizardWindow& window);

  // The file waiting for the wizard to be free; "" when none.
  const std::string& PendingFile() const { return pending_; }

 private:
  void AcceptRequest();
  // Opens the waiting file when the wizard is free, else tries again a little later.
  void OpenPendingFile();
  bool WizardIsFree() const;

  SingleInstance& guard_;
  WizardWindow& window_;
  QSocketNotifier* requests_ = nullptr;
  QTimer retry_;
  std::string pending_;
  bool opening_ = false;
};

}  // namespace orvant::gui
