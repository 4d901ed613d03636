#pragma once

#include <QWidget>
#include <memory>

#include "app/help_documents.h"

class QTextBrowser;
class QUrl;

namespace orvant::gui {

// The wizard's own help window: shows the user guide (Markdown, with its pictures) at the
// section a help request leads to, or the licence as plain text. Links between the guide's
// sections move within the window; links to the web go to the desktop's browser. The window
// is not modal: the wizard goes on working beside it. While a modal dialog such as the terminal
// is open, the window rides on that dialog, so it can be read and scrolled while the dialog
// waits.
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

 private slots:
  void RideOnTopModalWindow();

 private:
  void Load(const HelpPage& page);
  void NameHeadingAnchors();
  void FollowLink(const QUrl& url);
  void ScrollToAnchor(const QString& anchor);

  QTextBrowser* browser_ = nullptr;
  QString shown_path_;
  bool shown_missing_ = false;
};

// Shows page in window, creating the window on first use. Always true: the window shows
// either the document or the text that says it is missing.
bool ShowHelpWindow(std::unique_ptr<HelpWindow>& window, const HelpPage& page);

}  // namespace orvant::gui
