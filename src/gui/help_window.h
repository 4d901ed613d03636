#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "app/help_documents.h"

class QPushButton;
class QTextBrowser;
class QUrl;

namespace orvant::gui {

// The wizard's own help window: shows the user guide (Markdown, with its pictures) at the
// section a help request leads to, or the licence as plain text. Links between the guide's
// sections move within the window; links to the web go to the desktop's browser. The window
// is not modal: the wizard goes on working beside it. While a modal dialog such as the terminal
// is open, the window rides on that dialog, so it can be read and scrolled while the dialog
// waits. Back and Forward (the buttons, Alt+Left, Alt+Right and Backspace) retrace the links
// followed within the document. The window first opens beside the wizard, not over it.
class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows page: loads its document unless it is the one shown, scrolls to its heading and
  // brings the window to the front. A document that was not found is replaced by the page's
  // text that says where it was looked for.
  void ShowPage(const HelpPage& page);

  QTextBrowser* Browser() const { return browser_; }
  // The document shown now (its path; empty when the page's document was not found).
  const QString& ShownPath() const { return shown_path_; }

 public slots:
  // Where the last link followed was taken from, and back again.
  void GoBack();
  void GoForward();

 protected:
  // The text's own keys for its history would take Alt+Left and Alt+Right: they go to the
  // window's Back and Forward instead.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void RideOnTopModalWindow();

 private:
  // Beside the window the person works in, where the screen has room.
  void PlaceBesideActiveWindow();
  void ShowHistoryButtons();
  void Load(const HelpPage& page);
  void NameHeadingAnchors();
  // The guide's pictures as wide as the window's text, never wider than they are: a window
  // narrowed to stand beside the wizard shows each picture whole, smaller.
  void FitPicturesToWidth();
  void FollowLink(const QUrl& url);
  void ScrollToAnchor(const QString& anchor);

  QTextBrowser* browser_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  // Scroll positions in the shown document, before the links followed and after going back.
  std::vector<int> back_positions_;
  std::vector<int> forward_positions_;
  QString shown_path_;
  bool shown_missing_ = false;
};

// Shows page in window, creating the window on first use. Always true: the window shows
// either the document or the text that says it is missing.
bool ShowHelpWindow(std::unique_ptr<HelpWindow>& window, const HelpPage& page);

}  // namespace orvant::gui
