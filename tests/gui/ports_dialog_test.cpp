#include "gui/ports_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "app/app_test_util.h"

namespace orvant::gui {

// The Ports dialog shows the device each COM port stands for: the one the environment names
// on a row it decides, and a warning beside a device that is not there.
class PortsDialogTest : public QObject {
  Q_OBJECT

 private:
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
    app_test::ScopedEnv com1("ORVANT_COM1", dev / "ttyThere");
    app_test::ScopedEnv com2("ORVANT_COM2", dev / "ttyGone");
    app_test::ScopedEnv com3("ORVANT_COM3", std::nullopt);
    PortsDialog dialog;

    QCOMPARE(Text(dialog, "device1"), QString::fromStdString(dev / "ttyThere"));
    QVERIFY(!dialog.findChild<QComboBox*>("device1")->isEnabled());
    QCOMPARE(Text(dialog, "warning1"), QString());
    QCOMPARE(Text(dialog, "device2"), QString::fromStdString(dev / "ttyGone"));
    QCOMPARE(Text(dialog, "warning2"), QStringLiteral("no such device"));

    // A device typed for COM3: warned about while it is not there.
    auto* com3_box = dialog.findChild<QComboBox*>("device3");
    QVERIFY(com3_box->isEnabled());
    com3_box->setCurrentText(QString::fromStdString(dev / "ttyTypo"));
    QCOMPARE(Text(dialog, "warning3"), QStringLiteral("no such device"));
    com3_box->setCurrentText(QString::fromStdString(dev / "ttyThere"));
    QCOMPARE(Text(dialog, "warning3"), QString());
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::PortsDialogTest)
#include "ports_dialog_test.moc"
