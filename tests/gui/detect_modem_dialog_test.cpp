/*
 * Drives the "Detect Modem" dialog through Qt test input against a simulated modem, checking which
 * labels and buttons show at each stage and which model the sheet ends up with. Most slots build a
 * Harness, which starts the sheet and puts a DetectModemDialog model and its view over it. They
 * then show the view, click buttons found by object name, and check visibility, sheet.identity,
 * the modem's log and the recorded UI events. RunDetectModemDialog blocks in a modal loop, so
 * those tests queue their input with zero-delay single-shot timers that act on the active modal
 * widget once the loop runs. The last slot turns to the COM page's terminal and "Ports..."
 * buttons, pointing settings and COM2 at temporary files through environment variables.
 */
#include "gui/detect_modem_dialog_view.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/com_page_view.h"
#include "gui/ports_dialog.h"
#include "gui/qt_ui.h"
#include "gui/wizard_harness.h"

#include "app/clock.h"
#include "model/modem_model.h"
#include "res/messages.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/detect_modem_dialog.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The "Detect Modem" window driven as a person would, against a simulated modem on COM1.
class DetectModemDialogTest : public QObject {
  Q_OBJECT

 private:
  // The detection dialog over a started sheet whose COM1 leads to a simulated modem.
  struct Harness : testing::WizardHarness {
    // The body runs only after the model and view members below are built, so the sheet is started
    // with the dialog already over it.
    explicit Harness(int32_t model) : WizardHarness(model) { sheet.Start(); }
    template <class Widget>
    Widget* Find(const char* name) {
      // Gives null when no descendant has that object name and type; Offered and Shows treat null
      // as not shown.
      return view.findChild<Widget*>(QLatin1String(name));
    }
    // Shown and enabled, as the person sees it.
    bool Offered(const char* button) {
      QPushButton* found = Find<QPushButton>(button);
      // A button that is hidden, or visible but disabled, does not count as offered.
      return found != nullptr && found->isVisible() && found->isEnabled();
    }
    bool Shows(const char* label) {
      QLabel* found = Find<QLabel>(label);
      return found != nullptr && found->isVisible();
    }

    // Declared before view, so the model exists when the view is built over it.
    DetectModemDialog model{sheet};
    DetectModemDialogView view{model};
  };

 private slots:
  // Before any detection only the intro stage shows: its two labels and the Detect and Cancel
  // buttons.
  void opensWithDetectAndCancelOnly() {
    Harness harness(GeneralPurpose);
    harness.view.show();
    QCOMPARE(harness.view.windowTitle(), QStringLiteral("Detect Modem"));
    QVERIFY(harness.Shows("introText"));
    QVERIFY(harness.Shows("powerCycleNote"));
    QVERIFY(!harness.Shows("choiceText"));
    QVERIFY(!harness.Shows("blockModeNote"));
    QVERIFY(harness.Offered("detectButton"));
    QVERIFY(harness.Offered("cancelButton"));
    QVERIFY(!harness.Offered("leasedLineButton"));
    QVERIFY(!harness.Offered("advancedButton"));
  }

  void cancelClosesTheWindowWithoutTalkingToTheModem() {
    Harness harness(GeneralPurpose);
    harness.view.show();
    QTest::mouseClick(harness.Find<QPushButton>("cancelButton"), Qt::LeftButton);
    QVERIFY(harness.model.CloseRequested());
    QVERIFY(!harness.view.isVisible());
    // An empty log proves that Cancel sent nothing to the modem.
    QVERIFY(harness.modem->Log().empty());
  }

  void detectedModelClosesTheWindow() {
    // A SelfDialing modem is identified outright: one click on Detect closes the window and
    // records the model.
    Harness harness(SelfDialing);
    harness.view.show();
    QTest::mouseClick(harness.Find<QPushButton>("detectButton"), Qt::LeftButton);
    QVERIFY(!harness.view.isVisible());
    QCOMPARE(harness.sheet.identity.model, int32_t{SelfDialing});
  }

  void sharedChipOffersTheTwoModelButtonsOnly() {
    // A LeasedLine answer leaves the dialog open at the choice stage, where only the two model
    // buttons are offered; Advanced then sets model Advanced56K with detected equal to 1.
    Harness harness(LeasedLine);
    harness.view.show();
    QTest::mouseClick(harness.Find<QPushButton>("detectButton"), Qt::LeftButton);
    QVERIFY(harness.view.isVisible());
    QVERIFY(!harness.Shows("introText"));
    QVERIFY(!harness.Shows("powerCycleNote"));
    QVERIFY(harness.Shows("choiceText"));
    QVERIFY(harness.Shows("blockModeNote"));
    QVERIFY(!harness.Offered("detectButton"));
    QVERIFY(!harness.Offered("cancelButton"));
    QVERIFY(harness.Offered("leasedLineButton"));
    QVERIFY(harness.Offered("advancedButton"));

    QTest::mouseClick(harness.Find<QPushButton>("advancedButton"), Qt::LeftButton);
    QVERIFY(!harness.view.isVisible());
    QCOMPARE(harness.sheet.identity.model, int32_t{Advanced56K});
    QCOMPARE(harness.sheet.identity.detected, 1);
  }

  // The modal run used by the wizard: closing the window any way applies the closing rule.
  void runningModallyTellsThePersonWhenTheWindowClosesWithoutModel() {
    // RecordingUi keeps the messages shown, so the closing message can be compared.
    testing::RecordingUi ui;
    VirtualClock clock;
    SimulatedModem modem({GeneralPurpose, "Rev 2", 0});
    SimulatedLines lines(modem, clock);
    WizardSheet sheet(ui, clock, lines);
    sheet.LoadFactoryDefaults();
    sheet.Start();
    // Fires once the modal loop of RunDetectModemDialog is running; Escape then closes the window
    // before any model is detected.
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    RunDetectModemDialog(sheet);
    // Closing without a model gives exactly one message, kNoModemDetectedSelectModem, and leaves
    // the model at NoModel.
    QCOMPARE(ui.Messages(),
             std::vector<std::string>{std::string(msg::kNoModemDetectedSelectModem)});
    QCOMPARE(sheet.identity.model, int32_t{NoModel});
  }

  // The progress window of the detection belongs to the "Detect Modem" window, so it shows
  // above it and not behind it with the wizard.
  void detectionProgressStaysAboveTheDetectWindow() {
    // A QtUi rather than a recording one, so the progress window is a real top-level widget whose
    // parent can be checked.
    QtUi ui;
    VirtualClock clock;
    SimulatedModem modem({SelfDialing, "Rev 3", 0x0106});
    SimulatedLines lines(modem, clock);
    WizardSheet sheet(ui, clock, lines);
    sheet.LoadFactoryDefaults();
    sheet.Start();
    QDialog wizard;
    wizard.setWindowTitle(QStringLiteral("wizard"));
    ui.SetParentWindow(&wizard);
    wizard.show();
    QStringList owners;
    // With a zero interval this polls on each turn of the event loop during detection, noting the
    // parent title of every visible "Detecting Modem Type" window.
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&owners] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() &&
            widget->windowTitle() == QStringLiteral("Detecting Modem Type") &&
            widget->parentWidget() != nullptr) {
          owners << widget->parentWidget()->windowTitle();
        }
      }
    });
    watch.start();
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      // Clicks Detect inside the modal loop; the progress window comes up while this click is
      // handled.
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("detectButton")),
                        Qt::LeftButton);
    });
    RunDetectModemDialog(sheet, &wizard);
    watch.stop();
    QCOMPARE(sheet.identity.model, int32_t{SelfDialing});
    QVERIFY(!owners.isEmpty());
    // The progress window is seen on many polls; once duplicates go, only "Detect Modem" may
    // remain.
    owners.removeDuplicates();
    QCOMPARE(owners, QStringList{QStringLiteral("Detect Modem")});
  }

  // At the choice a modem has answered: Escape and the close box leave the window up (with a
  // beep) until one of the two model buttons names the model.
  void escapeAndTheCloseBoxAtTheChoiceLeaveTheWindowUp() {
    Harness harness(LeasedLine);
    harness.view.show();
    QTest::mouseClick(harness.Find<QPushButton>("detectButton"), Qt::LeftButton);
    QVERIFY(harness.Offered("leasedLineButton"));
    // The event count before Escape, so that exactly two new events can be checked.
    const std::size_t before = harness.ui.events.size();
    QTest::keyClick(&harness.view, Qt::Key_Escape);
    QVERIFY(harness.view.isVisible());
    // close() returns false when the view ignores the close event.
    QVERIFY(!harness.view.close());
    QVERIFY(harness.view.isVisible());
    QVERIFY(!harness.model.CloseRequested());
    // Escape and the close box each add one event, and the last one is a beep.
    QCOMPARE(harness.ui.events.size(), before + 2);
    QCOMPARE(harness.ui.events.back().kind, std::string("beep"));
    QVERIFY(harness.Offered("leasedLineButton"));
    QVERIFY(harness.Offered("advancedButton"));
    QTest::mouseClick(harness.Find<QPushButton>("leasedLineButton"), Qt::LeftButton);
    QVERIFY(!harness.view.isVisible());
    // Closing the model after the choice keeps the chosen model and shows no message.
    harness.model.Close();
    QCOMPARE(harness.sheet.identity.model, int32_t{LeasedLine});
    QVERIFY(harness.ui.Messages().empty());
  }

  // The COM page's terminal button runs the sheet's terminal dialog; "Ports..." opens the port
  // assignment modally.
  void comPageButtonsOpenTheTerminalAndThePorts() {
    QTemporaryDir settings;
    // Puts any settings written under the XDG config path in the temporary folder.
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    Harness harness(GeneralPurpose);
    int terminal_runs = 0;
    // Replaces the terminal dialog with a counter, so the click can be checked without opening a
    // window.
    harness.sheet.SetTerminalDialog([&terminal_runs] { ++terminal_runs; });
    ComPageView page(harness.sheet);
    page.show();
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("terminalButton")),
                      Qt::LeftButton);
    QCOMPARE(terminal_runs, 1);

    // The dialog lists the facts of the devices in use: a device named for COM2 shows as free.
    const QString device = settings.filePath(QStringLiteral("ttyUSB7"));
    // Creates an empty file so that the device path exists.
    QFile(device).open(QIODevice::WriteOnly);
    qputenv("ORVANT_COM2", device.toLocal8Bit());
    bool ports_shown = false;
    QString facts;
    // Runs inside the modal loop of the Ports dialog, reads its facts label and rejects it, which
    // lets the click below return.
    QTimer::singleShot(0, [&ports_shown, &facts] {
      auto* dialog = qobject_cast<PortsDialog*>(QApplication::activeModalWidget());
      ports_shown = dialog != nullptr;
      if (dialog != nullptr) {
        facts = dialog->findChild<QLabel*>(QStringLiteral("deviceFacts"))->text();
        dialog->reject();
      }
    });
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("portsButton")), Qt::LeftButton);
    // Unset once the click has returned, so that later slots do not see the COM2 device.
    qunsetenv("ORVANT_COM2");
    QVERIFY(ports_shown);
    // The facts must show the device path followed by an indented line "state free".
    QVERIFY2(facts.contains(device + QStringLiteral("\n    state free")), qPrintable(facts));
  }
};

}  // namespace orvant::gui

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(orvant::gui::DetectModemDialogTest)
#include "detect_modem_dialog_test.moc"
