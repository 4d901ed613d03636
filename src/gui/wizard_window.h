#pragma once

#include <array>
#include <functional>
#include <string>
#include "gui/keyboard_dialog.h"

#include "pages/page_ids.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;

namespace orvant {
class HelpRouter;
class WizardSheet;
}  // namespace orvant

namespace orvant::gui {

class PageView;

// The wizard's one window: a header with the page's title and subtitle, the active page, and
// the Back, Next, Finish and Cancel buttons. Which page shows and which buttons are offered is
// the sheet's decision; the window only draws it.
class WizardWindow : public KeyboardDialog {
  Q_OBJECT

 public:
  WizardWindow(WizardSheet& sheet, const std::string& locale_name, QWidget* parent = nullptr);
  PageView* View(PageId page) const { return views_[static_cast<std::size_t>(page)]; }
  // Brings the window to the front, restoring it when minimised (a second copy asked).
  void Raise();
  // Opens a file a second copy handed over, as the sheet decides (see
  // WizardSheet::OpenHandedOverFile), once the field the person is in has been taken.
  void OpenHandedOverFile(const std::string& path);
  // Where F1 sends the active page's help: its section of the user guide.
  void SetHelpRouter(HelpRouter* help) { help_ = help; }
  // The frame's own look ("Main"): its background behind the header and the footer.
  void ApplyFrameSkin();
  // Opens where it was left (as saved in `file`), when that lies on a screen; else at the size
  // the pages want, shrunk to the screen, in its middle.
  void RestorePlace(const QString& file);
  void SavePlace(const QString& file) const;

  // A logout asks the wizard to end: while a modem job runs, the end waits for the job's end
  // and then asks the exit question as the close box does. Answers whether it had to wait (the
  // session is then asked to hold off).
  bool PostponeSessionEnd();
  // What the program's exit status is to be: 128 and the signal's number after an end by a
  // signal, else 0.
  int ExitStatus() const { return exit_status_; }

 public slots:
  void ShowActivePage();
  // SIGTERM, SIGHUP or SIGINT: the wizard ends without a question (nobody may be there to
  // answer, and the display may be going), after the running modem job has finished, saying
  // on standard error what is left undone; then `endRequested` asks the program to end.
  void EndBySignal(int signal);
  // Cancel and the close box: the exit question, as Finish asks it. While a modem job runs the
  // close waits for the job's end.
  void reject() override;

 signals:
  void endRequested(int exit_status);

 protected:
  // Each key or mouse button the person lets go of may have edited a setting (the pages take
  // them as they change): the title then shows at once whether the file is saved.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape on the pages does nothing: a second Escape meant for a closed dialog must not end
  // the wizard.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowTitle();
  // The size the pages want, shrunk to the screen, in the screen's middle.
  void FitToScreen();
  void FocusFirstControl(PageView* view);
  // Draws the active page; when the page changed it opens at its top with the focus on its
  // first control.
  void DrawActivePage();
  // After a message that named a setting the focus goes to its control on the active page,
  // scrolled into view. Answers whether it did.
  bool FocusNamedField();
  // Every way of leaving the page (Next, Back, Finish, their keys, Enter, the header band) comes
  // through here: the field the person is in is taken through the page's checks first, and a
  // refused value keeps the page. When the wizard stays on the page the focus goes back to
  // the field.
  void Navigate(const std::function<void()>& step);
  void OnNext();
  void OnBack();
  void OnFinish();
  void OnHeaderBandClicked();
  // The version text on the open page was clicked: after OK the frame and the open page take
  // the new looks at once, the other pages when next shown.
  void RunSkinSelection();

  void ShowPageHelp();
  // Remembers a close (or a logout) that came while a modem job runs; answers whether one runs.
  bool DeferCloseWhileJobRuns();
  // Acts on what waited for the job's end, once the job has returned.
  void ActAtSafePoint();
  void EndNow(int signal, bool after_job);

  WizardSheet& sheet_;
  HelpRouter* help_ = nullptr;
  QWidget* header_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QScrollArea* page_area_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::array<PageView*, kPageCount> views_{};
  // What waits for the running modem job's end, looked at while something waits.
  QTimer* safe_point_ = nullptr;
  bool close_waiting_ = false;
  int signal_waiting_ = 0;
  int exit_status_ = 0;
};

}  // namespace orvant::gui
