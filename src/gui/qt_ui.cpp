#include "gui/qt_ui.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include "gui/file_preview_dialog.h"
#include "gui/modem_job_state.h"
#include "gui/qt_text.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::gui {

namespace {

QString AppTitle() {
  return ToQt(res::Text(ids::kAppTitle));
}

// What the core says through these boxes and the progress window is system text (UTF-8): it
// names paths, devices and the system's reasons, and quotes a configuration value only after
// converting it.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
  QMessageBox box(icon, AppTitle(), SystemTextToQt(text), QMessageBox::Ok, parent);
  box.exec();
}

// The small "Accessing Modem..." window of a modem job.
class QtProgressWindow : public ProgressWindow {
 public:
  explicit QtProgressWindow(QWidget* parent) : dialog_(parent) {
    dialog_.setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(&dialog_);
    status_ = new QLabel(&dialog_);
    bar_ = new QProgressBar(&dialog_);
    bar_->setTextVisible(false);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    dialog_.setMinimumWidth(360);
    dialog_.show();
    Repaint();
  }

  void SetCaption(const std::string& caption) override {
    dialog_.setWindowTitle(SystemTextToQt(caption));
    Repaint();
  }
  void SetStatus(const std::string& status) override {
    status_->setText(SystemTextToQt(status));
    Repaint();
  }
  void SetProgress(int lower, int upper, int position) override {
    bar_->setRange(lower, upper);
    bar_->setValue(position);
    Repaint();
  }

 private:
  // Only the painting and the events that wait for the job's end are let through: the mark
  // keeps a handed-over file, a close and the wizard's timers out until the job has returned.
  void Repaint() {
    dialog_.repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

  ModemJobMark job_running_;
  QDialog dialog_;
  QLabel* status_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace

QWidget* QtUi::Owner() const {
  if (QWidget* dialog = QApplication::activeModalWidget()) {
    return dialog;
  }
  return parent_;
}

void QtUi::ShowMessage(const std::string& text) {
  ShowBox(Owner(), QMessageBox::NoIcon, text);
}

void QtUi::ShowError(const std::string& text) {
  ShowBox(Owner(), QMessageBox::Critical, text);
}

bool QtUi::AskYesNo(const std::string& title, const std::string& text) {
  const auto answer = QMessageBox::question(Owner(), SystemTextToQt(title), SystemTextToQt(text),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

void QtUi::Beep() {
  QApplication::beep();
}

std::unique_ptr<ProgressWindow> QtUi::OpenProgressWindow() {
  return std::make_unique<QtProgressWindow>(Owner());
}

std::optional<FileChoice> QtUi::ChooseFile(const FileDialogRequest& request) {
  return RunFilePreviewDialog(request, Owner());
}

}  // namespace orvant::gui
