/*
 * Builds the leased-line page and keeps it in step with its page model. The constructor lays out
 * the mode group, the block COM port box, the diagram and the restore button, then connects each
 * control. Each click goes to sheet_.leased_line_page, followed by Refresh, which copies the
 * model's Controls back onto the boxes. So the ticks shown are always the model's, whatever the
 * click toggled. ControlOf tells the base class which control gets the focus when a message names
 * the leased-line mode.
 */
#include "gui/leased_line_page_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/artwork.h"
#include "gui/control_binding.h"
#include "model/leased_line_settings.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// The link the page configures, from the PC through two modems to the third-party device.
QWidget* LeasedLineDiagram(QWidget* parent) {
  auto* diagram = new QLabel(parent);
  diagram->setObjectName(QStringLiteral("leasedLineDiagram"));
  // Drawn at the widget's device pixel ratio so the picture stays sharp on scaled screens.
  diagram->setPixmap(LeasedLineDiagramPixmap(parent->devicePixelRatioF()));
  diagram->setFixedSize(kLeasedLineDiagramSize);
  return diagram;
}

}  // namespace

LeasedLinePageView::LeasedLinePageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::LeasedLine, parent) {
  AddHeaderBand();
  master_ = NamedCheckBox(msg::kLeasedLineMaster, "masterMode", this);
  slave_ = NamedCheckBox(msg::kLeasedLineSlave, "slaveMode", this);
  standard_dialup_ = NamedCheckBox(msg::kLeasedLineStandardDialup, "standardDialupMode", this);
  block_com_port_ = NamedCheckBox(msg::kBlockComPortTillConnected, "blockComPort", this);

  auto* group = new QGroupBox(ToQt(msg::kLeasedLineGroup), this);
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(master_);
  group_layout->addWidget(slave_);
  group_layout->addWidget(standard_dialup_);
  // Relies on the PageView constructor having given the page a QVBoxLayout.
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addWidget(group);
  page->addWidget(block_com_port_);
  page->addWidget(LeasedLineDiagram(this), 0, Qt::AlignHCenter);
  auto* restore = new QPushButton(ToQt(msg::kRestoreLeasedLineDefaults), this);
  restore->setObjectName(QStringLiteral("restoreButton"));
  // Without this, the focused button would take Enter and reset the settings, instead of leaving
  // Enter to the window's default button.
  restore->setAutoDefault(false);
  page->addWidget(restore, 0, Qt::AlignLeft);
  page->addStretch(1);

  const std::pair<QCheckBox*, int32_t> modes[] = {{standard_dialup_, kStandardDialupMode},
                                                  {master_, kLeasedLineMasterMode},
                                                  {slave_, kLeasedLineSlaveMode}};
  for (const auto& [box, mode] : modes) {
    // Each box sends its own fixed mode constant, copied into the lambda.
    connect(box, &QCheckBox::clicked, this, [this, mode = mode] {
      sheet_.leased_line_page.OnLeasedLineModeClicked(mode);
      // A click has already toggled the box; Refresh replaces that with the model's choice, so
      // unticking the current mode does not leave none ticked unless the model says so.
      Refresh();
    });
  }
  connect(block_com_port_, &QCheckBox::clicked, this, [this] {
    // Starts from the model's current controls, so only the block COM port value changes.
    LeasedLinePageControls shown = sheet_.leased_line_page.Controls();
    shown.block_com_port = block_com_port_->isChecked();
    sheet_.leased_line_page.OnLeasedLineSettingChanged(shown);
    Refresh();
  });
  connect(restore, &QPushButton::clicked, this, [this] {
    sheet_.leased_line_page.OnRestoreLeasedLineDefaults();
    Refresh();
  });
}

void LeasedLinePageView::Refresh() {
  // Updates the header band created by AddHeaderBand in the constructor.
  PageView::Refresh();
  const LeasedLinePageControls& controls = sheet_.leased_line_page.Controls();
  ShowCheck(standard_dialup_, controls.standard_dialup);
  ShowCheck(master_, controls.master);
  ShowCheck(slave_, controls.slave);
  ShowCheck(block_com_port_, controls.block_com_port);
}

QWidget* LeasedLinePageView::ControlOf(SettingsField field) const {
  switch (field) {
    case SettingsField::LeasedLineMode:
      // No mode box is ticked: the first of them.
      return standard_dialup_;
    default:
      // Returning nullptr for other settings makes FocusNamedField leave the focus where it is.
      return nullptr;
  }
}

}  // namespace orvant::gui
