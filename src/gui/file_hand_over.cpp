#include "gui/file_hand_over.h"

#include "gui/modem_job_state.h"
#include "gui/wizard_window.h"

namespace orvant::gui {

namespace {

// How often a waiting file looks again whether the wizard is free.
constexpr int kRetryMs = 200;

}  // namespace

FileHandOver::FileHandOver(SingleInstance& guard, WizardWindow& window)
    : QObject(&window), guard_(guard), window_(window) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &FileHandOver::OpenPendingFile);
  if (guard_.ListenFd() < 0) {
    return;
  }
  requests_ = new QSocketNotifier(guard_.ListenFd(), QSocketNotifier::Read, this);
  connect(requests_, &QSocketNotifier::activated, this, &FileHandOver::AcceptRequest);
}

void FileHandOver::AcceptRequest() {
  const auto activation = guard_.AcceptActivation();
  if (!activation) {
    return;
  }
  window_.Raise();
  if (!activation->file.empty()) {
    // A later file replaces one still waiting: the person asked for that one last.
    pending_ = activation->file;
    retry_.start(0);
  }
}

bool FileHandOver::WizardIsFree() const {
  // A modem job's progress window or settle time, a message box, a file dialog, the detection
  // or terminal dialog each keep the file waiting.
  return !opening_ && gui::WizardIsFree(window_);
}

void FileHandOver::OpenPendingFile() {
  if (pending_.empty()) {
    return;
  }
  if (!WizardIsFree()) {
    retry_.start();
    return;
  }
  const std::string path = std::move(pending_);
  pending_.clear();
  opening_ = true;
  window_.OpenHandedOverFile(path);
  opening_ = false;
  if (!pending_.empty()) {
    retry_.start();
  }
}

}  // namespace orvant::gui
