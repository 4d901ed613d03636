/*
 * Builds the Ports dialog: the constructor loads the saved port mapping, finds the serial devices
 * under the fact roots and turns both into rows_, with one grid line of widgets per row at the
 * same index in widgets_. Editing any device box rebuilds rows_ from ChosenMapping() against the
 * saved mapping and found devices, and ShowRows() rewrites the Opens, From and warning labels from
 * them. SetSimulatedPorts locks rows and makes ShowRows show the simulated modem instead.
 * AddDeviceFacts fills modem_manager_notes_, which WarningText appends to a row's warning. accept
 * saves ChosenMapping and closes only when the save succeeds.
 */
#include "gui/ports_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "app/paths.h"
#include "gui/qt_text.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::gui {

namespace {

// Here it only names the file in the save error message.
constexpr const char* kPortsFileName = "ports.ini";

QString InUseText(const PortAssignment& port) {
  // An empty device means the port opens nothing, shown as "-".
  return port.device.empty() ? QStringLiteral("-") : SystemTextToQt(port.device);
}

}  // namespace

PortsDialog::PortsDialog(QWidget* parent, const DeviceDatabase& database, DeviceFactRoots roots)
    : KeyboardDialog(parent),
      database_(database),
      fact_roots_(std::move(roots)),
      saved_(LoadPortMapping()),
      found_(FindSerialDevices(fact_roots_.devices)) {
  setWindowTitle(QStringLiteral("Ports"));
  // rows_ must exist before the widget loop and AddDeviceFacts, which both read it.
  rows_ = PortRows(saved_, found_);

  // The rows and the device facts scroll when the screen is too small for them; OK and Cancel
  // stay in view.
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  auto* grid = new QGridLayout;
  // "Opens": the device the wizard opens for the port.
  const char* headers[] = {"Port", "Device", "Opens", "From"};
  // Only the first four columns get a header; column 4 holds the warnings.
  for (int column = 0; column < 4; ++column) {
    grid->addWidget(new QLabel(QString::fromLatin1(headers[column]), this), 0, column);
  }
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const PortRow& row = rows_[index];
    const int line = static_cast<int>(index) + 1;
    RowWidgets widgets;
    widgets.device = new QComboBox(this);
    widgets.device->setEditable(true);
    widgets.device->setMinimumContentsLength(32);
    // The list is the no-device entry followed by every found device; being editable, the box also
    // takes any typed path.
    widgets.device->addItem(QString::fromLatin1(kNoDeviceText));
    for (const std::string& device : found_) {
      widgets.device->addItem(SystemTextToQt(device));
    }
    widgets.device->setObjectName(QStringLiteral("device%1").arg(line));
    // This runs before the box is connected, so filling it does not trigger the rebuild below.
    widgets.device->setCurrentText(SystemTextToQt(row.device_text));
    // A disabled box also makes ChosenMapping keep the saved value for that row.
    widgets.device->setEnabled(row.editable);
    if (!row.editable) {
      widgets.device->setToolTip(SystemTextToQt("Set by the environment: " + row.source_text));
    }
    widgets.in_use = new QLabel(this);
    widgets.in_use->setObjectName(QStringLiteral("opens%1").arg(line));
    widgets.source = new QLabel(this);
    widgets.source->setObjectName(QStringLiteral("from%1").arg(line));
    widgets.warning = new QLabel(this);
    widgets.warning->setObjectName(QStringLiteral("warning%1").arg(line));
    widgets.warning->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(new QLabel(ToQt(row.port_name), this), line, 0);
    grid->addWidget(widgets.device, line, 1);
    grid->addWidget(widgets.in_use, line, 2);
    grid->addWidget(widgets.source, line, 3);
    grid->addWidget(widgets.warning, line, 4);
    // Any box's change rebuilds every row from the whole chosen mapping, not only the edited one.
    connect(widgets.device, &QComboBox::currentTextChanged, this, [this] {
      rows_ = PortRows(ChosenMapping(), saved_, found_);
      ShowRows();
    });
    widgets_.push_back(widgets);
  }
  layout->addLayout(grid);
  // Comes before ShowRows so the ModemManager notes exist when the first warnings are built; the
  // facts are gathered once, from the devices the rows opened at construction.
  AddDeviceFacts(layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &PortsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PortsDialog::reject);
  auto* dialog_layout = new QVBoxLayout(this);
  // Stretch 1 gives the scroll area all spare height, keeping the buttons at the bottom.
  dialog_layout->addWidget(ScrollingContent(content, this), 1);
  dialog_layout->addWidget(buttons);
  ShowRows();
}

// Entries are matched to rows by COM index and entries past the last row are ignored; an empty
// entry leaves its box as it was, and a non-empty one disables it, which also makes ChosenMapping
// keep the saved device.
void PortsDialog::SetSimulatedPorts(std::vector<std::string> simulated) {
  simulated_ = std::move(simulated);
  for (std::size_t index = 0; index < simulated_.size() && index < widgets_.size(); ++index) {
    if (!simulated_[index].empty()) {
      widgets_[index].device->setEnabled(false);
      widgets_[index].device->setToolTip(
          QStringLiteral("A simulated modem stands on this port while the wizard runs with "
                         "--simulate."));
    }
  }
  ShowRows();
}

// Collects each row's opened device, possibly empty, and lists every described device followed by
// its fact lines indented four spaces, for example "/dev/ttyUSB0\n    line\n"; when nothing is
// described the label says so instead.
void PortsDialog::AddDeviceFacts(QVBoxLayout* layout) {
  std::vector<std::string> in_use;
  for (const PortRow& row : rows_) {
    in_use.push_back(row.in_use.device);
  }
  std::string text;
  for (const SerialDeviceFacts& facts : DescribeSerialDevices(in_use, fact_roots_, database_)) {
    // Only devices ModemManager uses get a note, keyed by device so WarningText can find it by a
    // row's opened device.
    if (facts.modem_manager != ModemManagerUse::None) {
      modem_manager_notes_[facts.device] = ModemManagerText(facts.modem_manager);
    }
    text += facts.device + "\n";
    for (const std::string& line : DeviceFactLines(facts)) {
      text += "    " + line + "\n";
    }
  }
  auto* facts = new QLabel(ToQt(text.empty() ? "No serial devices found." : text), this);
  facts->setObjectName(QStringLiteral("deviceFacts"));
  facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(new QLabel(QStringLiteral("Serial devices:"), this));
  layout->addWidget(facts);
}

void PortsDialog::ShowRows() {
  for (std::size_t index = 0; index < rows_.size() && index < widgets_.size(); ++index) {
    // A simulated row shows the simulated modem, "simulated" as its source and no warning,
    // whatever the row itself says.
    const bool simulated = index < simulated_.size() && !simulated_[index].empty();
    widgets_[index].in_use->setText(simulated ? SystemTextToQt(simulated_[index])
                                              : InUseText(rows_[index].in_use));
    widgets_[index].source->setText(simulated ? QStringLiteral("simulated")
                                              : SystemTextToQt(rows_[index].source_text));
    widgets_[index].warning->setText(simulated ? QString() : WarningText(rows_[index]));
  }
}

QString PortsDialog::WarningText(const PortRow& row) const {
  std::string text = row.warning;
  if (const auto note = modem_manager_notes_.find(row.in_use.device);
      note != modem_manager_notes_.end()) {
    // With warning "W" and note "N" this gives "W; N"; with no warning, just "N".
    text += (text.empty() ? "" : "; ") + note->second;
  }
  return SystemTextToQt(text);
}

PortMapping PortsDialog::ChosenMapping() const {
  // Starts from the saved mapping, so disabled rows and any entries past the widgets keep their
  // saved devices.
  PortMapping mapping = saved_;
  for (std::size_t index = 0; index < widgets_.size() && index < mapping.size(); ++index) {
    // A row the environment decides keeps what was saved for it.
    if (widgets_[index].device->isEnabled()) {
      mapping[index] = NormalizeDevicePath(SystemTextFromQt(widgets_[index].device->currentText()));
    }
  }
  return mapping;
}

void PortsDialog::accept() {
  // On failure the dialog stays open with the edits in place; only a successful save reaches
  // QDialog::accept.
  const SaveResult result = SavePortMapping(ChosenMapping());
  if (!result.ok) {
    QMessageBox::critical(
        this, ToQt(res::Text(ids::kAppTitle)),
        SystemTextToQt("Could not save " + ConfigFilePath(kPortsFileName) + ": " + result.error));
    return;
  }
  QDialog::accept();
}

}  // namespace orvant::gui
