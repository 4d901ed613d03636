#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/keyboard_dialog.h"

#include "link/device_lines.h"
#include "link/serial_device_facts.h"

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace orvant::gui {

// "Ports": which device each of COM1 ... COM9 stands for. Each row offers the serial devices
// found on the machine (or any path typed in) and shows what the wizard will open and why;
// a row the environment decides shows its device but cannot be changed; a named device that is
// not there is warned about, and so is a device that ModemManager holds or may probe. Below the
// rows, what the machine tells about each device. OK saves "ports.ini" (a failed save is
// reported and the dialog stays open), Cancel changes nothing.
class PortsDialog : public KeyboardDialog {
  Q_OBJECT

 public:
  // The facts about the devices come from the database and the places in roots (the machine's
  // own by default).
  explicit PortsDialog(QWidget* parent = nullptr,
                       const DeviceDatabase& database = SystemDeviceDatabase(),
                       DeviceFactRoots roots = {});

  // The mapping the rows show now.
  PortMapping ChosenMapping() const;
  // The simulated modems the wizard uses instead of devices (--simulate), by COM index ("" for a
  // port without one): their rows show the simulated modem, which cannot be changed here.
  void SetSimulatedPorts(std::vector<std::string> simulated);

 public slots:
  void accept() override;

 private:
  struct RowWidgets {
    QComboBox* device = nullptr;
    QLabel* in_use = nullptr;
    QLabel* source = nullptr;
    QLabel* warning = nullptr;
  };

  void ShowRows();
  // Below the rows: every serial device with its by-id name, driver, USB identity and whether
  // another program holds it.
  void AddDeviceFacts(QVBoxLayout* layout);
  // The row's warning, and beside it what ModemManager does with the row's device.
  QString WarningText(const PortRow& row) const;

  const DeviceDatabase& database_;
  DeviceFactRoots fact_roots_;
  PortMapping saved_;
  std::vector<std::string> found_;
  std::vector<PortRow> rows_;
  std::vector<RowWidgets> widgets_;
  // "ModemManager holds this port" ... by device, for the devices it is in the way of.
  std::map<std::string, std::string> modem_manager_notes_;
  std::vector<std::string> simulated_;
};

}  // namespace orvant::gui
