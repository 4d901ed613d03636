#include "gui/write_page_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/large_button.h"
#include "gui/qt_text.h"
#include "pages/write_page.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// The caption's carriage return starts the button's second line; the file name on it is
// system text.
QString ButtonCaption(const std::string& caption) {
  QString text = SystemTextToQt(caption);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

WritePageView::WritePageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::Write, parent) {
  AddHeaderBand();
  save_ = MakeLargeButton(ToQt(msg::kSaveConfigurationFile), "saveButton", this);
  save_as_ = MakeLargeButton(ToQt(msg::kSaveConfigurationFileAs), "saveAsButton", this);
  terminal_ = MakeLargeButton(ToQt(msg::kRunTerminalEmulator), "terminalButton", this);
  write_ = MakeLargeButton(ToQt(msg::kWriteConfiguration), "writeButton", this);
  // "V" is no other control's letter on this page nor one of the wizard's buttons.
  verify_ = new QCheckBox(QStringLiteral("&") + ToQt(kVerifyAfterWritingCaption), this);
  verify_->setObjectName(QStringLiteral("verifyAfterWriting"));
  auto* grid = new QGridLayout;
  grid->setSpacing(12);
  grid->addWidget(save_, 0, 0);
  grid->addWidget(save_as_, 0, 1);
  grid->addWidget(terminal_, 1, 0);
  grid->addWidget(write_, 1, 1);
  grid->addWidget(verify_, 2, 1);
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addStretch(1);
  page->addLayout(grid);
  page->addStretch(2);

  connect(save_, &QToolButton::clicked, this, [this] {
    sheet_.write_page.OnSaveConfigurationFile();
    emit changed();
  });
  connect(save_as_, &QToolButton::clicked, this, [this] {
    sheet_.write_page.OnSaveConfigurationFileAs();
    emit changed();
  });
  connect(terminal_, &QToolButton::clicked, this,
          [this] { sheet_.write_page.OnRunTerminalEmulator(); });
  // A page that fails its validation is shown instead of writing: the window follows.
  connect(write_, &QToolButton::clicked, this, [this] {
    sheet_.write_page.OnWriteConfiguration();
    emit changed();
  });
  connect(verify_, &QCheckBox::toggled, this,
          [this](bool on) { sheet_.write_page.OnVerifyAfterWritingChanged(on); });
}

void WritePageView::Refresh() {
  PageView::Refresh();
  const WritePageControls& controls = sheet_.write_page.Controls();
  // A long file name is shortened on the button; the tooltip names the whole path.
  save_->SetCaption(ButtonCaption(controls.save_caption),
                    SystemTextToQt(sheet_.app.current_file_path));
  write_->setEnabled(controls.write_enabled);
  const QSignalBlocker quiet(verify_);
  verify_->setChecked(controls.verify_after_writing);
}

}  // namespace orvant::gui
