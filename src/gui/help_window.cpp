#include "gui/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace orvant::gui {

namespace {

constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 680;

QString ReadUtf8File(const QString& path, bool& ok) {
  QFile file(path);
  ok = file.open(QIODevice::ReadOnly);
  return ok ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("helpText"));
  browser_->setOpenLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(kDefaultWidth, kDefaultHeight);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  // Escape puts the window away, as it does with the wizard's dialogs.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

void HelpWindow::ShowPage(const HelpPage& page) {
  setWindowTitle(QString::fromStdString(page.caption));
  Load(page);
  RideOnTopModalWindow();
  show();
  raise();
  activateWindow();
  ScrollToAnchor(QString::fromStdString(page.anchor));
}

void HelpWindow::Load(const HelpPage& page) {
  const QString path = QString::fromStdString(page.path);
  if (!path.isEmpty() && path == shown_path_ && !shown_missing_) {
    return;
  }
  bool ok = false;
  const QString text = path.isEmpty() ? QString() : ReadUtf8File(path, ok);
  shown_path_ = path;
  shown_missing_ = !ok;
  // Plain text takes the format the cursor last had: a link's, after the guide.
  browser_->clear();
  browser_->setCurrentCharFormat(QTextCharFormat());
  if (!ok) {
    // Unreadable since it was found, or not found at all: say where it was looked for.
    browser_->setPlainText(QString::fromStdString(
        page.missing_text.empty() ? page.caption + ": " + page.path : page.missing_text));
    return;
  }
  // Pictures are named relative to the document's folder.
  browser_->setSearchPaths({QFileInfo(path).absolutePath()});
  if (page.markdown) {
    browser_->setMarkdown(text);
    NameHeadingAnchors();
  } else {
    browser_->setPlainText(text);
  }
}

// Gives every heading the anchor its text makes in the guide's links ("#the-terminal").
void HelpWindow::NameHeadingAnchors() {
  HeadingAnchorNamer namer;
  QTextDocument* document = browser_->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) {
      continue;
    }
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorNames({QString::fromStdString(namer.Next(block.text().toStdString()))});
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(anchor);
  }
}

void HelpWindow::ScrollToAnchor(const QString& anchor) {
  if (anchor.isEmpty()) {
    browser_->verticalScrollBar()->setValue(0);
    return;
  }
  browser_->scrollToAnchor(anchor);
}

void HelpWindow::FollowLink(const QUrl& url) {
  if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
    ScrollToAnchor(url.fragment());
    return;
  }
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
      url.scheme() == QLatin1String("mailto")) {
    QDesktopServices::openUrl(url);
  }
}

// A window that is no descendant of the open modal dialog cannot be used while that dialog
// waits: the wizard itself runs as such a dialog, and the terminal above it. So the window is
// made a transient of the topmost one, and follows the next one down when that one closes.
void HelpWindow::RideOnTopModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == this) {
    return;
  }
  modal->winId();
  winId();
  if (windowHandle() != nullptr && windowHandle()->transientParent() != modal->windowHandle()) {
    windowHandle()->setTransientParent(modal->windowHandle());
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    connect(dialog, &QDialog::finished, this, &HelpWindow::RideOnTopModalWindow,
            Qt::QueuedConnection);
  }
}

bool ShowHelpWindow(std::unique_ptr<HelpWindow>& window, const HelpPage& page) {
  if (!window) {
    window = std::make_unique<HelpWindow>();
  }
  window->ShowPage(page);
  return true;
}

}  // namespace orvant::gui
