/*
 * Lays out the RS485 page and keeps its widgets in step with sheet_.rs485_page. Refresh copies the
 * page's Controls into the widgets. Each change of mode or check box goes through
 * CommitShownSettings, which lays the shown values over the current Controls, hands them to
 * OnRs485SettingChanged and refreshes. Restore and read-back call the page and then refresh, so
 * the widgets end up showing what the page decided.
 */
#include "gui/rs485_page_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/control_binding.h"
#include "gui/dip_switch_painter.h"
#include "gui/list_binding.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// A legend switch with its words beside it.
QLayout* Legend(bool closed, std::string_view words, QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(new DipSwitchLegendView(closed, parent));
  row->addWidget(new QLabel(ToQt(words), parent));
  // The stretch keeps the switch and its words together at the left.
  row->addStretch(1);
  return row;
}

}  // namespace

Rs485PageView::Rs485PageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::Rs485, parent) {
  AddHeaderBand();
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("rs485Mode"));
  block_com_port_ = NamedCheckBox(msg::kBlockComPortTillConnected, "blockComPort", this);
  termination_ = NamedCheckBox(msg::kRs485EndStation, "endStation", this);
  biasing_ = NamedCheckBox(msg::kRs485MasterStation, "masterStation", this);
  dip_switches_ = new DipSwitchView(this);
  dip_switches_->setObjectName(QStringLiteral("dipSwitches"));
  port_line_ = new QLabel(ToQt(msg::kRs485PortLineInitial), this);
  port_line_->setObjectName(QStringLiteral("portLine"));

  auto* mode_group = new QGroupBox(ToQt(msg::kRs485ModeGroup), this);
  auto* mode_layout = new QGridLayout(mode_group);
  mode_layout->addWidget(mode_, 0, 0);
  mode_layout->addWidget(block_com_port_, 1, 0);
  mode_layout->addWidget(termination_, 2, 0);
  mode_layout->addWidget(biasing_, 3, 0);
  // The switch picture sits under the check boxes, whose texts are long, with its legend beside.
  auto* switches = new QVBoxLayout;
  switches->addWidget(new QLabel(ToQt(msg::kRs485DipSwitchLabel), mode_group));
  switches->addWidget(dip_switches_);
  auto* legend = new QVBoxLayout;
  legend->addStretch(1);
  legend->addLayout(Legend(true, msg::kRs485SwitchOnLegend, mode_group));
  legend->addLayout(Legend(false, msg::kRs485SwitchOffLegend, mode_group));
  auto* picture = new QHBoxLayout;
  picture->addLayout(switches, 2);
  picture->addLayout(legend, 1);
  mode_layout->addLayout(picture, 4, 0);

  auto* port_group = new QGroupBox(ToQt(msg::kRs485PortSettingsGroup), this);
  auto* port_layout = new QVBoxLayout(port_group);
  port_layout->addWidget(port_line_);
  auto* note = new QLabel(ToQt(msg::kRs485Note), port_group);
  note->setWordWrap(true);
  port_layout->addWidget(note);

  auto* restore = NamedButton(msg::kRestoreRs485Defaults, "restoreButton", this);
  read_back_ = NamedButton(msg::kRs485ReadBack, "readBackButton", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(restore);
  buttons->addWidget(read_back_);
  buttons->addStretch(1);

  // Relies on the layout PageView gave the page being a QVBoxLayout.
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addWidget(mode_group);
  page->addWidget(port_group);
  page->addLayout(buttons);
  page->addStretch(1);

  // The mode reacts to any index change, the boxes only to clicked, which setChecked does not
  // emit, so Refresh's ShowCheck does not come back here.
  connect(mode_, &QComboBox::currentIndexChanged, this, [this] { CommitShownSettings(); });
  for (QCheckBox* box : {block_com_port_, termination_, biasing_}) {
    connect(box, &QCheckBox::clicked, this, [this] { CommitShownSettings(); });
  }
  connect(restore, &QPushButton::clicked, this, [this] {
    sheet_.rs485_page.OnRestoreRs485Defaults();
    Refresh();
  });
  connect(read_back_, &QPushButton::clicked, this, [this] {
    sheet_.rs485_page.ReadBackRs485Parameters();
    Refresh();
  });
}

void Rs485PageView::Refresh() {
  PageView::Refresh();
  const Rs485Controls& controls = sheet_.rs485_page.Controls();
  ShowList(mode_, controls.mode);
  ShowCheck(block_com_port_, controls.block_com_port);
  // The station boxes can be greyed out by the page, for example in a mode where they do not
  // apply.
  ShowCheck(termination_, controls.termination, controls.termination_enabled);
  ShowCheck(biasing_, controls.biasing, controls.biasing_enabled);
  port_line_->setText(ToQt(controls.port_line));
  dip_switches_->SetPicture(controls.dip_switches);
  read_back_->setEnabled(controls.read_back_enabled);
}

void Rs485PageView::CommitShownSettings() {
  // Starting from the page's Controls keeps the values shown here only as text or picture (port
  // line, DIP switches, mode entries) as the page has them.
  Rs485Controls shown = sheet_.rs485_page.Controls();
  shown.mode.selected = mode_->currentIndex();
  shown.block_com_port = block_com_port_->isChecked();
  shown.termination = termination_->isChecked();
  shown.biasing = biasing_->isChecked();
  sheet_.rs485_page.OnRs485SettingChanged(shown);
  // Refresh shows what the page accepted, which may differ from what was clicked.
  Refresh();
}

}  // namespace orvant::gui
