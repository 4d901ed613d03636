#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "app/app_test_util.h"
#include "gui/ports_dialog.h"

namespace orvant::gui {

// With a simulated modem (--simulate) the Ports dialog shows that modem on its port, as the
// COM page does, not the machine's device the port would stand for otherwise.
class PortsDialogSimulatedTest : public QObject {
  Q_OBJECT

 private slots:
  void theSimulatedModemsRowShowsTheModem() {
    app_test::TempDir config;
    app_test::ScopedEnv config_home("XDG_CONFIG_HOME", config.path());
    app_test::ScopedEnv com1("ORVANT_COM1", std::nullopt);
    PortsDialog dialog;
    dialog.SetSimulatedPorts({"simulated ORVANT-1 modem", ""});

    QCOMPARE(dialog.findChild<QLabel*>("opens1")->text(),
             QStringLiteral("simulated ORVANT-1 modem"));
    QCOMPARE(dialog.findChild<QLabel*>("from1")->text(), QStringLiteral("simulated"));
    QVERIFY(!dialog.findChild<QComboBox*>("device1")->isEnabled());
    // The other ports are as the machine has them.
    QVERIFY(dialog.findChild<QComboBox*>("device2")->isEnabled());
    QVERIFY(dialog.findChild<QLabel*>("from2")->text() != QStringLiteral("simulated"));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::PortsDialogSimulatedTest)
#include "ports_dialog_simulated_test.moc"
