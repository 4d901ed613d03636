#include "gui/help_window.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <vector>

namespace orvant::gui {

namespace {

constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 680;
// The narrowest the window is made to stand beside the wizard.
constexpr int kNarrowestWidth = 280;

// A picture of the document as it was loaded, at its own size.
QImage PictureOf(QTextDocument* document, const QString& name) {
  const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
  if (resource.canConvert<QByteArray>()) {
    return QImage::fromData(resource.toByteArray());
  }
  return resource.value<QImage>();
}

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
  back_ = new QPushButton(tr("< &Back"), this);
  back_->setObjectName(QStringLiteral("helpBack"));
  forward_ = new QPushButton(tr("&Forward >"), this);
  forward_->setObjectName(QStringLiteral("helpForward"));
  for (QPushButton* button : {back_, forward_}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
  }
  connect(back_, &QPushButton::clicked, this, &HelpWindow::GoBack);
  connect(forward_, &QPushButton::clicked, this, &HelpWindow::GoForward);
  auto* history = new QHBoxLayout;
  history->setContentsMargins(6, 6, 6, 0);
  history->addWidget(back_);
  history->addWidget(forward_);
  history->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(history);
  layout->addWidget(browser_);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Back), QKeySequence(Qt::ALT | Qt::Key_Left),
                                   QKeySequence(Qt::Key_Backspace)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &HelpWindow::GoBack);
  }
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Forward), QKeySequence(Qt::ALT | Qt::Key_Right)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &HelpWindow::GoForward);
  }
  ShowHistoryButtons();
  resize(kDefaultWidth, kDefaultHeight);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  // The pictures follow the window's width (see FitPicturesToWidth); the text is read only, so
  // their new sizes need no undo steps.
  browser_->document()->setUndoRedoEnabled(false);
  browser_->viewport()->installEventFilter(this);
  // Alt+Left, Alt+Right and Backspace go through the window's history even where the text has
  // the focus and would take the keys for itself.
  browser_->installEventFilter(this);
  // Escape puts the window away, as it does with the wizard's dialogs.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

void HelpWindow::ShowPage(const HelpPage& page) {
  setWindowTitle(QString::fromStdString(page.caption));
  Load(page);
  // A help request starts a new way through the document.
  back_positions_.clear();
  forward_positions_.clear();
  ShowHistoryButtons();
  RideOnTopModalWindow();
  if (!isVisible()) {
    PlaceBesideActiveWindow();
  }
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
    FitPicturesToWidth();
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
    back_positions_.push_back(browser_->verticalScrollBar()->value());
    forward_positions_.clear();
    ScrollToAnchor(url.fragment());
    ShowHistoryButtons();
    return;
  }
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
      url.scheme() == QLatin1String("mailto")) {
    QDesktopServices::openUrl(url);
  }
}

void HelpWindow::GoBack() {
  if (back_positions_.empty()) {
    return;
  }
  forward_positions_.push_back(browser_->verticalScrollBar()->value());
  browser_->verticalScrollBar()->setValue(back_positions_.back());
  back_positions_.pop_back();
  ShowHistoryButtons();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_->viewport() && event->type() == QEvent::Resize) {
    FitPicturesToWidth();
  }
  if (watched == browser_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->modifiers() == Qt::AltModifier;
    const bool back = (alt && key->key() == Qt::Key_Left) ||
                      (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Backspace);
    const bool forward = alt && key->key() == Qt::Key_Right;
    if (back || forward) {
      if (event->type() == QEvent::KeyPress) {
        back ? GoBack() : GoForward();
      }
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::GoForward() {
  if (forward_positions_.empty()) {
    return;
  }
  back_positions_.push_back(browser_->verticalScrollBar()->value());
  browser_->verticalScrollBar()->setValue(forward_positions_.back());
  forward_positions_.pop_back();
  ShowHistoryButtons();
}

void HelpWindow::FitPicturesToWidth() {
  // Until the window shows, its text has no width yet: showing it resizes the text.
  if (!browser_->isVisible()) {
    return;
  }
  QTextDocument* document = browser_->document();
  // The room beside the scroll bar, whether it shows yet or not: a picture that changed size
  // when the bar comes would move the text away from the places the history keeps.
  const int bar = browser_->verticalScrollBar()->isVisible()
                      ? 0
                      : browser_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                       browser_->verticalScrollBar());
  const qreal room = browser_->viewport()->width() - bar - 2 * document->documentMargin();
  if (room <= 0) {
    return;
  }
  struct Picture {
    int position;
    int length;
    QTextImageFormat format;
  };
  std::vector<Picture> pictures;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto part = block.begin(); !part.atEnd(); ++part) {
      const QTextFragment fragment = part.fragment();
      const QTextImageFormat format = fragment.charFormat().toImageFormat();
      if (format.isValid()) {
        pictures.push_back({fragment.position(), fragment.length(), format});
      }
    }
  }
  for (Picture& picture : pictures) {
    const QImage image = PictureOf(document, picture.format.name());
    if (image.isNull() || image.width() <= 0) {
      continue;
    }
    const qreal width = std::min<qreal>(image.width(), room);
    if (picture.format.width() == width) {
      continue;
    }
    picture.format.setWidth(width);
    picture.format.setHeight(width * image.height() / image.width());
    QTextCursor cursor(document);
    cursor.setPosition(picture.position);
    cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
  }
}

void HelpWindow::ShowHistoryButtons() {
  back_->setEnabled(!back_positions_.empty());
  forward_->setEnabled(!forward_positions_.empty());
}

void HelpWindow::PlaceBesideActiveWindow() {
  QWidget* wizard = QApplication::activeModalWidget();
  if (wizard == nullptr || wizard == this) {
    wizard = QApplication::activeWindow();
  }
  if (wizard == nullptr || wizard == this || wizard->screen() == nullptr) {
    return;
  }
  const QRect room = wizard->screen()->availableGeometry();
  const QRect beside = wizard->frameGeometry();
  resize(size().boundedTo(room.size() - QSize(16, 48)));
  const int frame_width = frameGeometry().width() - width();
  const int needed = width() + frame_width;
  // On the side with more room, narrowed to it; over the wizard's edge only when neither side
  // leaves a readable width.
  const int right_room = room.right() - beside.right();
  const int left_room = beside.left() - room.left();
  const bool right = right_room >= left_room;
  const int side_room = right ? right_room : left_room;
  if (side_room < needed && side_room - frame_width >= kNarrowestWidth) {
    resize(side_room - frame_width, height());
  }
  const int width_taken = width() + frame_width;
  int x = right ? room.right() + 1 - width_taken : room.left();
  if (side_room >= width_taken) {
    x = right ? beside.right() + 1 : beside.left() - width_taken;
  }
  const int y =
      std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() - height()));
  move(x, y);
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
