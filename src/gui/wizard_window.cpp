#include "gui/wizard_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "app/help.h"
#include "gui/advanced_page_view.h"
#include "gui/com_page_view.h"
#include "gui/general_modem_page_view.h"
#include "gui/header_band_label.h"
#include "gui/keyboard_access.h"
#include "gui/leased_line_page_view.h"
#include "gui/modem_job_state.h"
#include "gui/open_page_view.h"
#include "gui/page_view.h"
#include "gui/qt_text.h"
#include "gui/rs485_page_view.h"
#include "gui/self_dial_page_view.h"
#include "gui/skin_painter.h"
#include "gui/skin_selection_dialog.h"
#include "gui/termination_signals.h"
#include "gui/write_page_view.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/page_help.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// What the desktop takes for the window's title bar and borders.
const QSize kWindowFrame(16, 48);

// How often what waits for a modem job's end looks whether the job has returned.
constexpr int kSafePointLookMs = 50;

PageView* MakeView(WizardSheet& sheet, PageId page, const std::string& locale_name,
                   QWidget* parent) {
  switch (page) {
    case PageId::Open:
      return new OpenPageView(sheet, locale_name, parent);
    case PageId::Com:
      return new ComPageView(sheet, parent);
    case PageId::GeneralModem:
      return new GeneralModemPageView(sheet, parent);
    case PageId::LeasedLine:
      return new LeasedLinePageView(sheet, parent);
    case PageId::SelfDial:
      return new SelfDialPageView(sheet, parent);
    case PageId::Rs485:
      return new Rs485PageView(sheet, parent);
    case PageId::Advanced:
      return new AdvancedPageView(sheet, parent);
    case PageId::Write:
      break;
  }
  return new WritePageView(sheet, parent);
}

QWidget* MakeHeader(QLabel*& title, QLabel*& subtitle, QWidget* parent) {
  auto* header = new QFrame(parent);
  header->setObjectName(QStringLiteral("header"));
  header->setStyleSheet(QStringLiteral("#header { background-color: white; }"));
  auto* layout = new QVBoxLayout(header);
  title = new QLabel(header);
  title->setObjectName(QStringLiteral("headerTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  subtitle = new QLabel(header);
  subtitle->setObjectName(QStringLiteral("headerSubtitle"));
  subtitle->setWordWrap(true);
  subtitle->setContentsMargins(16, 0, 0, 0);
  // Room for a subtitle of two lines (the COM page's, on a narrow window): the window's layout
  // does not grow the header for a wrapped label by itself.
  subtitle->setMinimumHeight(2 * subtitle->fontMetrics().lineSpacing());
  subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(title);
  layout->addWidget(subtitle);
  return header;
}

}  // namespace

WizardWindow::WizardWindow(WizardSheet& sheet, const std::string& locale_name, QWidget* parent)
    : KeyboardDialog(parent), sheet_(sheet) {
  setWindowTitle(ToQt(res::Text(ids::kAppTitle)));
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  header_ = MakeHeader(title_, subtitle_, this);
  layout->addWidget(header_);

  stack_ = new QStackedWidget(this);
  for (int index = 0; index < kPageCount; ++index) {
    const auto page = static_cast<PageId>(index);
    PageView* view = MakeView(sheet_, page, locale_name, stack_);
    views_[static_cast<std::size_t>(index)] = view;
    stack_->addWidget(view);
    connect(view, &PageView::changed, this, &WizardWindow::ShowActivePage);
    connect(view, &PageView::headerBandClicked, this, &WizardWindow::OnHeaderBandClicked);
    PrepareKeyboardAccess(view, QStringLiteral("BNF"));
  }
  // The page scrolls when the screen is too small for it (a high scale factor on a small
  // screen); the header and the buttons stay in view.
  page_area_ = new QScrollArea(this);
  page_area_->setObjectName(QStringLiteral("pageArea"));
  page_area_->setWidgetResizable(true);
  page_area_->setFrameShape(QFrame::NoFrame);
  // The area itself is no stop for Tab: nothing would look focused there, and Enter would
  // press the default button unseen.
  page_area_->setFocusPolicy(Qt::NoFocus);
  page_area_->setWidget(stack_);
  page_area_->viewport()->setAutoFillBackground(false);
  stack_->setAutoFillBackground(false);
  layout->addWidget(page_area_, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 0, 12, 0);
  back_ = new QPushButton(tr("< &Back"), this);
  next_ = new QPushButton(tr("&Next >"), this);
  finish_ = new QPushButton(tr("&Finish"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  buttons->addStretch(1);
  back_->setObjectName(QStringLiteral("backButton"));
  next_->setObjectName(QStringLiteral("nextButton"));
  finish_->setObjectName(QStringLiteral("finishButton"));
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {back_, next_, finish_, cancel_}) {
    button->setAutoDefault(false);
    // A click leaves the focus where the person was typing, so the page takes that field on
    // the way out just as for the keys; Tab still reaches the buttons.
    button->setFocusPolicy(Qt::TabFocus);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, &WizardWindow::OnBack);
  connect(next_, &QPushButton::clicked, this, &WizardWindow::OnNext);
  connect(finish_, &QPushButton::clicked, this, &WizardWindow::OnFinish);
  // Cancel and the close box ask the exit question; Escape does nothing on the pages.
  connect(cancel_, &QPushButton::clicked, this, &WizardWindow::reject);
  safe_point_ = new QTimer(this);
  safe_point_->setInterval(kSafePointLookMs);
  connect(safe_point_, &QTimer::timeout, this, &WizardWindow::ActAtSafePoint);

  sheet_.SetDisplayChangedListener([this] { ShowActivePage(); });
  sheet_.open_page.SetVersionTextClickHandler([this] { RunSkinSelection(); });
  ApplyFrameSkin();
  FitToScreen();
  ShowActivePage();
  qApp->installEventFilter(this);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
          &WizardWindow::ShowPageHelp);
}

void WizardWindow::ShowPageHelp() {
  if (help_ != nullptr) {
    help_->ShowGuideSection(PageGuideAnchor(sheet_.ActivePage()));
  }
}

void WizardWindow::FitToScreen() {
  // Room for the largest page (the advanced page) and for the longer texts beside the pictures
  // of the RS485/RS422 page, as far as the screen allows beside the window's frame.
  QSize wanted(720, 600);
  if (const QScreen* shown_on = screen()) {
    const QRect room = shown_on->availableGeometry();
    wanted = wanted.boundedTo(room.size() - kWindowFrame);
    resize(wanted);
    move(room.center() - rect().center());
    return;
  }
  resize(wanted);
}

void WizardWindow::RestorePlace(const QString& file) {
  const QSettings settings(file, QSettings::IniFormat);
  const QByteArray saved = settings.value(QStringLiteral("Window/Geometry")).toByteArray();
  // The saved place is taken only when it lies on a screen of this display.
  if (saved.isEmpty() || !restoreGeometry(saved) || screen() == nullptr ||
      !screen()->availableGeometry().intersects(frameGeometry())) {
    FitToScreen();
    return;
  }
  const QRect room = screen()->availableGeometry();
  if (width() > room.width() || height() > room.height()) {
    resize(size().boundedTo(room.size() - kWindowFrame));
  }
}

void WizardWindow::SavePlace(const QString& file) const {
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Window/Geometry"), saveGeometry());
  settings.sync();
}

void WizardWindow::ShowTitle() {
  setWindowTitle(SystemTextToQt(sheet_.WindowTitle()));
}

bool WizardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
    // After the edit the event makes has been taken.
    QMetaObject::invokeMethod(this, &WizardWindow::ShowTitle, Qt::QueuedConnection);
  }
  return KeyboardDialog::eventFilter(watched, event);
}

void WizardWindow::ShowActivePage() {
  DrawActivePage();
  FocusNamedField();
}

bool WizardWindow::FocusNamedField() {
  QWidget* control = View(sheet_.ActivePage())->FocusNamedField();
  if (control == nullptr) {
    return false;
  }
  page_area_->ensureWidgetVisible(control);
  return true;
}

void WizardWindow::DrawActivePage() {
  ShowTitle();
  const PageId page = sheet_.ActivePage();
  title_->setText(ToQt(res::Text(HeaderTitleId(page))));
  // The subtitle wraps at the window's width: a line break written into the text would break
  // a line twice when the window is narrower than the text was laid out for.
  subtitle_->setText(ToQt(res::Text(HeaderSubtitleId(page))).simplified());
  PageView* view = View(page);
  view->ApplyPendingSkin();
  view->Refresh();
  const bool page_changed = stack_->currentWidget() != view;
  stack_->setCurrentWidget(view);
  const WizardButtons buttons = sheet_.Buttons();
  back_->setEnabled(buttons.back);
  next_->setVisible(!buttons.finish);
  next_->setEnabled(buttons.next);
  finish_->setVisible(buttons.finish);
  (buttons.finish ? finish_ : next_)->setDefault(true);
  if (page_changed) {
    // A page opens at its top (the header band), however far the last one was scrolled, and
    // then as far down as its focused control needs.
    page_area_->verticalScrollBar()->setValue(0);
    page_area_->horizontalScrollBar()->setValue(0);
    FocusFirstControl(view);
    if (QWidget* focused = focusWidget(); focused != nullptr && view->isAncestorOf(focused)) {
      page_area_->ensureWidgetVisible(focused);
    }
  }
}

void WizardWindow::FocusFirstControl(PageView* view) {
  // A new page starts at its first control after the header band, so that Enter does not
  // start a detection by surprise; a page without one starts at the wizard's default button.
  for (QWidget* widget = view->nextInFocusChain(); widget != view;
       widget = widget->nextInFocusChain()) {
    if (!view->isAncestorOf(widget)) {
      break;
    }
    if (widget != view->HeaderBand() && (widget->focusPolicy() & Qt::TabFocus) &&
        widget->isVisibleTo(view) && widget->isEnabled()) {
      widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  (finish_->isVisible() ? finish_ : next_)->setFocus(Qt::TabFocusReason);
}

void WizardWindow::Navigate(const std::function<void()>& step) {
  PageView* view = View(sheet_.ActivePage());
  if (!view->TakeFocusedField()) {
    return;
  }
  // Only a message of this step decides where the focus goes.
  sheet_.TakeFieldToFocus();
  QPointer<QWidget> field = QApplication::focusWidget();
  if (field != nullptr && !view->isAncestorOf(field)) {
    field = nullptr;
  }
  const PageId leaving = sheet_.ActivePage();
  step();
  DrawActivePage();
  // After a page's report the focus goes to the field its first line names; without one it
  // goes back to the field the person was in.
  if (FocusNamedField()) {
    return;
  }
  if (sheet_.ActivePage() == leaving && field != nullptr && field->isVisible() &&
      field->isEnabled()) {
    field->setFocus(Qt::OtherFocusReason);
  }
}

void WizardWindow::OpenHandedOverFile(const std::string& path) {
  Navigate([this, &path] { sheet_.OpenHandedOverFile(path); });
}

void WizardWindow::OnNext() {
  Navigate([this] { sheet_.Next(); });
}

void WizardWindow::OnBack() {
  Navigate([this] { sheet_.Back(); });
}

void WizardWindow::OnFinish() {
  Navigate([this] {
    if (sheet_.Finish()) {
      accept();
    }
  });
}

void WizardWindow::OnHeaderBandClicked() {
  Navigate([this] { sheet_.Page(sheet_.ActivePage()).OnHeaderBandClicked(); });
}

void WizardWindow::ApplyFrameSkin() {
  ApplySkin(this, sheet_.skins, SkinOwner::Main);
  sheet_.skins.TakeApplyPending(SkinOwner::Main);
  // With a graphic the header lets it show through a light veil that keeps the title crisp;
  // without one it is the plain white band of a wizard.
  header_->setStyleSheet(sheet_.skins.Record(SkinOwner::Main).PaintsBackground()
                             ? QStringLiteral("#header { background-color: rgba(255,255,255,150); "
                                              "border-bottom: 1px solid rgba(0,0,0,50); }")
                             : QStringLiteral("#header { background-color: white; }"));
}

void WizardWindow::RunSkinSelection() {
  const bool chosen = RunSkinSelectionDialog(sheet_, this);
  activateWindow();
  if (!chosen) {
    return;
  }
  setUpdatesEnabled(false);
  ApplyFrameSkin();
  View(PageId::Open)->ApplySkin();
  sheet_.skins.TakeApplyPending(SkinOwner::Open);
  setUpdatesEnabled(true);
  // New check graphics show everywhere at the next paint.
  update();
}

void WizardWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  KeyboardDialog::keyPressEvent(event);
}

void WizardWindow::reject() {
  if (DeferCloseWhileJobRuns()) {
    return;
  }
  if (sheet_.Cancel()) {
    KeyboardDialog::reject();
  }
}

bool WizardWindow::PostponeSessionEnd() {
  return DeferCloseWhileJobRuns();
}

bool WizardWindow::DeferCloseWhileJobRuns() {
  if (!ModemJobRunning()) {
    return false;
  }
  close_waiting_ = true;
  safe_point_->start();
  return true;
}

void WizardWindow::EndBySignal(int signal) {
  if (ModemJobRunning()) {
    signal_waiting_ = signal;
    safe_point_->start();
    return;
  }
  EndNow(signal, false);
}

void WizardWindow::ActAtSafePoint() {
  if (signal_waiting_ != 0) {
    // A signal does not wait for a message that nobody may answer, only for the job.
    if (!ModemJobRunning()) {
      safe_point_->stop();
      EndNow(std::exchange(signal_waiting_, 0), true);
    }
    return;
  }
  if (close_waiting_ && WizardIsFree(*this)) {
    safe_point_->stop();
    close_waiting_ = false;
    reject();
  }
}

void WizardWindow::EndNow(int signal, bool after_job) {
  const std::string notice =
      SignalEndNotice(signal, after_job, sheet_.LeftUndone().value_or(std::string()));
  std::fputs(notice.c_str(), stderr);
  std::fflush(stderr);
  exit_status_ = 128 + signal;
  emit endRequested(exit_status_);
}

void WizardWindow::Raise() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace orvant::gui
