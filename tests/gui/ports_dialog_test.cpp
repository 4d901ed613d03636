/*
 * Checks that the Ports dialog reads device paths from ORVANT_COMn variables, locks rows fixed by
 * the environment, and gives each row a warning for a missing device or for ModemManager.
 * FixtureDatabase answers Chain from a map the test fills, and DeviceFactRoots points the dialog's
 * file lookups at a temporary tree with fake dev and proc entries. Each test sets its variables
 * through ScopedEnv and redirects XDG_CONFIG_HOME, so no saved mapping from the machine shows up.
 */
#include "gui/ports_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <map>

#include "app/app_test_util.h"

namespace orvant::gui {

// The Ports dialog shows the device each COM port stands for: the one the environment names
// on a row it decides, and a warning beside a device that is not there or that ModemManager
// holds or may probe.
class FixtureDatabase : public DeviceDatabase {
 public:
  // A path not in the map yields an empty DeviceChain rather than failing.
  DeviceChain Chain(const std::string& device_path) const override {
    const auto found = chains.find(device_path);
    return found != chains.end() ? found->second : DeviceChain{};
  }
  std::map<std::string, DeviceChain> chains;
};

class PortsDialogTest : public QObject {
  Q_OBJECT

 private:
  // A row's device may be a combo box or a label, so the combo box is tried first and its current
  // text used.
  static QString Text(PortsDialog& dialog, const QString& name) {
    if (auto* box = dialog.findChild<QComboBox*>(name)) {
      return box->currentText();
    }
    return dialog.findChild<QLabel*>(name)->text();
  }

 private slots:
  void showsTheEnvironmentsDeviceAndWarnsOfMissingOnes() {
    app_test::TempDir config;
    app_test::TempDir dev;
    app_test::WriteFile(dev / "ttyThere", "");
    app_test::ScopedEnv config_home("XDG_CONFIG_HOME", config.path());
    // COM1 names a file that exists and COM2 one that does not; COM3 is given nullopt, leaving
    // that row to the user.
    app_test::ScopedEnv com1("ORVANT_COM1", dev / "ttyThere");
    app_test::ScopedEnv com2("ORVANT_COM2", dev / "ttyGone");
    app_test::ScopedEnv com3("ORVANT_COM3", std::nullopt);
    PortsDialog dialog;

    QCOMPARE(Text(dialog, "device1"), QString::fromStdString(dev / "ttyThere"));
    // A row named by the environment is locked: its combo box is disabled.
    QVERIFY(!dialog.findChild<QComboBox*>("device1")->isEnabled());
    QCOMPARE(Text(dialog, "warning1"), QString());
    QCOMPARE(Text(dialog, "device2"), QString::fromStdString(dev / "ttyGone"));
    QCOMPARE(Text(dialog, "warning2"), QStringLiteral("no such device"));

    // A device typed for COM3: warned about while it is not there.
    auto* com3_box = dialog.findChild<QComboBox*>("device3");
    QVERIFY(com3_box->isEnabled());
    // The warning follows each change of the typed text, appearing for a missing path and clearing
    // for one that exists.
    com3_box->setCurrentText(QString::fromStdString(dev / "ttyTypo"));
    QCOMPARE(Text(dialog, "warning3"), QStringLiteral("no such device"));
    com3_box->setCurrentText(QString::fromStdString(dev / "ttyThere"));
    QCOMPARE(Text(dialog, "warning3"), QString());
  }

  void notesModemManagerBesideThePortsItMayProbe() {
    app_test::TempDir config;
    app_test::TempDir machine;
    // A proc entry whose comm reads ModemManager shows the dialog a running ModemManager.
    std::filesystem::create_directories(machine / "proc/812");
    std::filesystem::create_directories(machine / "dev");
    app_test::WriteFile(machine / "proc/812/comm", "ModemManager\n");
    app_test::WriteFile(machine / "dev/ttyACM0", "");
    app_test::WriteFile(machine / "dev/ttyUSB0", "");
    // The canonical paths serve both as database keys and as the ORVANT_COM values, so the
    // dialog's lookups find the prepared chains.
    const std::string modem = std::filesystem::canonical(machine / "dev/ttyACM0").string();
    const std::string adaptor = std::filesystem::canonical(machine / "dev/ttyUSB0").string();
    FixtureDatabase database;
    // The modem's tty carries ID_MM_CANDIDATE alone, so it is warned about; the adaptor also
    // carries ID_MM_DEVICE_IGNORE, which clears its warning.
    database.chains[modem] = {{"tty", "", {{"ID_MM_CANDIDATE", "1"}}, {}},
                              {"usb", "cdc_acm", {}, {}}};
    database.chains[adaptor] = {
        {"tty", "", {{"ID_MM_CANDIDATE", "1"}, {"ID_MM_DEVICE_IGNORE", "1"}}, {}},
        {"usb-serial", "ftdi_sio", {}, {}}};
    DeviceFactRoots roots;
    roots.devices = {machine / "dev", machine / "sys"};
    roots.proc = machine / "proc";
    roots.lock = machine / "lock";
    app_test::ScopedEnv config_home("XDG_CONFIG_HOME", config.path());
    app_test::ScopedEnv com1("ORVANT_COM1", modem);
    app_test::ScopedEnv com2("ORVANT_COM2", adaptor);
    app_test::ScopedEnv com3("ORVANT_COM3", machine / "dev/ttyGone");
    // The database and roots are passed in, so the dialog reads the fixture tree and chains rather
    // than the machine's own.
    PortsDialog dialog(nullptr, database, roots);

    QCOMPARE(Text(dialog, "warning1"), QStringLiteral("ModemManager may probe this port"));
    QCOMPARE(Text(dialog, "warning2"), QString());  // a udev rule keeps it away
    QCOMPARE(Text(dialog, "warning3"), QStringLiteral("no such device"));
    QVERIFY(Text(dialog, "deviceFacts").contains(QStringLiteral("note ModemManager may probe")));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::PortsDialogTest)
#include "ports_dialog_test.moc"
