#include "gui/wizard_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/advanced_page_view.h"
#include "gui/com_page_view.h"
#include "gui/leased_line_page_view.h"
#include "gui/modem_page_view.h"
#include "gui/open_page_view.h"
#include "gui/page_view.h"
#include "gui/qt_text.h"
#include "gui/rs485_page_view.h"
#include "gui/self_dial_page_view.h"
#include "gui/write_page_view.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

PageView* MakeView(CModemWizardSheet& sheet, PageId page, const std::string& locale_name,
                   QWidget* parent) {
  if (page == PageId::Open) {
    return new OpenPageView(sheet, locale_name, parent);
  }
  if (page == PageId::Com) {
    return new ComPageView(sheet, parent);
  }
  if (page == PageId::Modem) {
    return new ModemPageView(sheet, parent);
  }
  if (page == PageId::LeasedLine) {
    return new LeasedLinePageView(sheet, parent);
  }
  if (page == PageId::SelfDial) {
    return new SelfDialPageView(sheet, parent);
  }
  if (page == PageId::Rs485) {
    return new Rs485PageView(sheet, parent);
  }
  if (page == PageId::Advanced) {
    return new AdvancedPageView(sheet, parent);
  }
  if (page == PageId::Write) {
    return new WritePageView(sheet, parent);
  }
  return new ConfigPageFrame(sheet, page, parent);
}

QWidget* MakeHeader(QLabel*& title, QLabel*& subtitle, QWidget* parent) {
  auto* header = new QFrame(parent);
  header->setObjectName(QStringLiteral("header"));
  header->setAutoFillBackground(true);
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
  layout->addWidget(title);
  layout->addWidget(subtitle);
  return header;
}

}  // namespace

WizardWindow::WizardWindow(CModemWizardSheet& sheet, const std::string& locale_name,
                           QWidget* parent)
    : QDialog(parent), sheet_(sheet) {
  setWindowTitle(ToQt(res::Text(ids::kAppTitle)));
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(MakeHeader(title_, subtitle_, this));

  stack_ = new QStackedWidget(this);
  for (int index = 0; index < kPageCount; ++index) {
    const auto page = static_cast<PageId>(index);
    PageView* view = MakeView(sheet_, page, locale_name, stack_);
    views_[static_cast<std::size_t>(index)] = view;
    stack_->addWidget(view);
    connect(view, &PageView::changed, this, &WizardWindow::ShowActivePage);
  }
  layout->addWidget(stack_, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 0, 12, 0);
  back_ = new QPushButton(tr("< &Back"), this);
  next_ = new QPushButton(tr("&Next >"), this);
  finish_ = new QPushButton(tr("Finish"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  buttons->addStretch(1);
  back_->setObjectName(QStringLiteral("backButton"));
  next_->setObjectName(QStringLiteral("nextButton"));
  finish_->setObjectName(QStringLiteral("finishButton"));
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {back_, next_, finish_, cancel_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, &WizardWindow::OnBack);
  connect(next_, &QPushButton::clicked, this, &WizardWindow::OnNext);
  connect(finish_, &QPushButton::clicked, this, &WizardWindow::OnFinish);
  // Cancel, Escape and the close box end the wizard at once, without a question.
  connect(cancel_, &QPushButton::clicked, this, &WizardWindow::reject);

  sheet_.SetDisplayChangedListener([this] { ShowActivePage(); });
  resize(640, 480);
  ShowActivePage();
}

void WizardWindow::ShowActivePage() {
  const PageId page = sheet_.ActivePage();
  title_->setText(ToQt(res::Text(HeaderTitleId(page))));
  subtitle_->setText(ToQt(res::Text(HeaderSubtitleId(page))));
  PageView* view = View(page);
  view->Refresh();
  stack_->setCurrentWidget(view);
  const WizardButtons buttons = sheet_.Buttons();
  back_->setEnabled(buttons.back);
  next_->setVisible(!buttons.finish);
  next_->setEnabled(buttons.next);
  finish_->setVisible(buttons.finish);
  (buttons.finish ? finish_ : next_)->setDefault(true);
}

void WizardWindow::OnNext() {
  sheet_.Next();
  ShowActivePage();
}

void WizardWindow::OnBack() {
  sheet_.Back();
  ShowActivePage();
}

void WizardWindow::OnFinish() {
  if (sheet_.Finish()) {
    accept();
  }
}

void WizardWindow::Raise() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace orvant::gui
