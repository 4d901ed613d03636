/*
 * Builds the COM page's form of port and modem settings and keeps it in step with the sheet's
 * com_page model. Refresh rebuilds the widgets from com_page.Controls(). Each list change calls
 * CommitShownSettings, which sends the whole shown selection back through OnSelectionChanged. The
 * buttons restore defaults, start the terminal dialog through the terminalRequested signal, or
 * open PortsDialog, after which the device names are read again.
 */
#include "gui/com_page_view.h"
#include "gui/elided_label.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/list_binding.h"
#include "gui/ports_dialog.h"
#include "link/device_lines.h"
#include "link/serial_line.h"
#include "model/text_format.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// Gives each list an object name so it can be looked up by name.
QComboBox* NamedBox(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

ComPageView::ComPageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::Com, parent) {
  AddHeaderBand();
  device_ = NamedBox("device", this);
  flow_control_ = NamedBox("flowControl", this);
  baud_rate_ = NamedBox("baudRate", this);
  parity_ = NamedBox("parity", this);
  data_bits_ = NamedBox("dataBits", this);
  stop_bits_ = NamedBox("stopBits", this);

  auto* port_group = new QGroupBox(ToQt(msg::kComPortSettingsGroup), this);
  auto* port_form = new QFormLayout(port_group);
  port_form->addRow(ToQt(msg::kComDeviceLabel), device_);
  // The device the chosen COM number stands for, in full (the list may be too narrow for it).
  device_path_ = new ElidedLabel(this);
  device_path_->setObjectName(QStringLiteral("devicePath"));
  port_form->addRow(QString(), device_path_);
  port_form->addRow(ToQt(msg::kComFlowControlLabel), flow_control_);
  auto* modem_group = new QGroupBox(ToQt(msg::kComModemPortSettingsGroup), this);
  auto* modem_form = new QFormLayout(modem_group);
  modem_form->addRow(ToQt(msg::kComBaudRateLabel), baud_rate_);
  modem_form->addRow(ToQt(msg::kComParityLabel), parity_);
  modem_form->addRow(ToQt(msg::kComDataBitsLabel), data_bits_);
  modem_form->addRow(ToQt(msg::kComStopBitsLabel), stop_bits_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(port_group);
  groups->addWidget(modem_group);
  // These casts need the page's layout to be a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(groups);

  auto* restore = new QPushButton(ToQt(msg::kRestoreComDefaults), this);
  restore->setObjectName(QStringLiteral("restoreButton"));
  auto* terminal = new QPushButton(ToQt(msg::kRunTerminalEmulator), this);
  terminal->setObjectName(QStringLiteral("terminalButton"));
  auto* ports = new QPushButton(tr("Ports..."), this);
  ports->setObjectName(QStringLiteral("portsButton"));
  ports->setToolTip(tr("Choose the device that each of COM1 ... COM9 stands for"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(restore);
  buttons->addWidget(terminal);
  buttons->addWidget(ports);
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);

  auto* note =
      new QLabel(ToQt(msg::kComNoteHeading) + QLatin1Char('\n') + ToQt(msg::kComNote), this);
  note->setWordWrap(true);
  layout()->addWidget(note);
  static_cast<QVBoxLayout*>(layout())->addStretch(1);

  for (QComboBox* box : {device_, flow_control_, baud_rate_, parity_, data_bits_, stop_bits_}) {
    // A change in any of the six lists commits all of them at once.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { CommitShownSettings(); });
  }
  connect(restore, &QPushButton::clicked, this, [this] {
    sheet_.com_page.OnRestoreDefaults();
    // Refresh shows the defaults the model has just restored.
    Refresh();
  });
  connect(terminal, &QPushButton::clicked, this, &ComPageView::terminalRequested);
  // The button emits terminalRequested, and the page handles its own signal by running the
  // terminal dialog, so anything else connected to that signal hears of the request too.
  connect(this, &ComPageView::terminalRequested, this, [this] { sheet_.RunTerminalDialog(); });
  connect(ports, &QPushButton::clicked, this, [this] { ChoosePorts(); });
}

void ComPageView::ShowDevicePath() {
  const int index = device_->currentIndex();
  // An index of -1, as with an empty list, gives an empty name and so the no-device text.
  const std::string device =
      index < 0 ? std::string() : sheet_.lines().DeviceName(static_cast<uint8_t>(index));
  device_path_->SetFullText(device.empty() ? tr("(no device)") : SystemTextToQt(device));
  device_->setToolTip(device_path_->text());
}

void ComPageView::Refresh() {
  PageView::Refresh();
  const ComPageControls& controls = sheet_.com_page.Controls();
  {
    // Blocked while the list is cleared and refilled; otherwise each index change would call
    // CommitShownSettings with a half-built list.
    const QSignalBlocker block(device_);
    device_->clear();
    for (int index = 0; index < 9; ++index) {
      // Entries read COM1 to COM9 from index + 1, followed by the device name when the lines give
      // one.
      QString entry = ToQt(FormatText(msg::kComPortNameFormat, index + 1));
      const std::string device = sheet_.lines().DeviceName(static_cast<uint8_t>(index));
      if (!device.empty()) {
        entry += QStringLiteral("  %1").arg(SystemTextToQt(device));
      }
      device_->addItem(entry);
    }
    // The selection is set while signals are still blocked, so ShowDevicePath is called by hand
    // afterwards.
    device_->setCurrentIndex(controls.device);
  }
  ShowDevicePath();
  ShowList(baud_rate_, controls.baud_rate);
  ShowList(parity_, controls.parity);
  ShowList(data_bits_, controls.data_bits);
  ShowList(stop_bits_, controls.stop_bits);
  ShowList(flow_control_, controls.flow_control);
}

void ComPageView::ChoosePorts() {
  PortsDialog dialog(this);
  // With a simulated modem the lines are not the machine's devices: its port shows it.
  if (dynamic_cast<DeviceLines*>(&sheet_.lines()) == nullptr) {
    std::vector<std::string> simulated;
    for (int index = 0; index < kComPortCount; ++index) {
      simulated.push_back(sheet_.lines().DeviceName(static_cast<uint8_t>(index)));
    }
    dialog.SetSimulatedPorts(std::move(simulated));
  }
  dialog.exec();
  // The device names beside COM1 ... COM9 follow what was saved.
  Refresh();
}

void ComPageView::CommitShownSettings() {
  // Starts from the model's current controls, so anything not shown in a list keeps its value,
  // then overwrites each selection with the shown index.
  ComPageControls shown = sheet_.com_page.Controls();
  shown.device = device_->currentIndex();
  ShowDevicePath();
  shown.baud_rate.selected = baud_rate_->currentIndex();
  shown.parity.selected = parity_->currentIndex();
  shown.data_bits.selected = data_bits_->currentIndex();
  shown.stop_bits.selected = stop_bits_->currentIndex();
  shown.flow_control.selected = flow_control_->currentIndex();
  sheet_.com_page.OnSelectionChanged(shown);
}

// Maps a settings field to the widget that edits it; fields this page does not own give nullptr.
QWidget* ComPageView::ControlOf(SettingsField field) const {
  switch (field) {
    case SettingsField::ComDevice:
      return device_;
    case SettingsField::ComBaudRate:
      return baud_rate_;
    case SettingsField::ComDataFormat:
      // The first of parity, data bits and stop bits on the form.
      return parity_;
    default:
      return nullptr;
  }
}

}  // namespace orvant::gui
