#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/clock.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/elided_label.h"
#include "gui/header_band_label.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// Walks through the real window: the view draws what the sheet decides and forwards clicks.
class WizardWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window on its welcome page, no modem on any port.
  struct Harness : testing::WizardHarness {
    Harness() { StartAndShow(); }
  };

 private slots:
  void opensOnTheWelcomePageWithItsCaption() {
    Harness harness;
    QCOMPARE(harness.window->windowTitle(), QStringLiteral("VELNOR ORVANT Wizard"));
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Welcome to the Modem Wizard"));
    QVERIFY(!harness.Button("backButton")->isEnabled());
    QVERIFY(harness.Button("nextButton")->isVisible());
    QVERIFY(!harness.Button("finishButton")->isVisible());
  }

  void leasedLineModelWalksItsPagesAndBack() {
    Harness harness;
    harness.ChooseModel(4);  // "ORVANT-4 (Leased Line Industrial Modem)"
    const QStringList expected = {"Communications Parameters", "Leased Line Configuration",
                                  "Modem Parameters", "Save/Write Your Configuration"};
    for (const QString& title : expected) {
      harness.Click("nextButton");
      QCOMPARE(harness.HeaderTitle(), title);
    }
    QVERIFY(harness.Button("finishButton")->isVisible());
    QVERIFY(!harness.Button("nextButton")->isVisible());
    harness.Click("backButton");
    harness.Click("backButton");
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Leased Line Configuration"));
  }

  void headerBandClickRunsTheDetectionAndRedraws() {
    Harness harness;
    harness.ChooseModel(2);
    harness.Click("nextButton");
    harness.Click("nextButton");
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Self-Dial Parameters"));
    harness.sheet.SetDetectModemDialog([&] {
      harness.sheet.identity = {Rs485Port, 1, "Rev 2", 0x0103};
    });
    auto* band = harness.window->View(PageId::SelfDial)->findChild<HeaderBandLabel*>();
    QVERIFY(band != nullptr);
    QCOMPARE(band->text(),
             QStringLiteral("NO MODEM DETECTED. PLEASE CLICK HERE TO DETECT THE MODEM."));
    QTest::mouseClick(band, Qt::LeftButton);
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("RS485/RS232 Modem Parameters"));
    auto* rs485_band = harness.window->View(PageId::Rs485)->findChild<HeaderBandLabel*>();
    QCOMPARE(rs485_band->text(),
             QStringLiteral("ORVANT-3 (Modem with RS485 Port), Rev 2, Firmware V1.03"));
  }

  // A file made for a general-purpose modem (echo on, hardware flow control, an RS485 mode in
  // its RS485 section), a simulated RS485/RS422 modem detected from the write page's header
  // band with the real detection window: the write sends the general settings as the general
  // modem page shows them for that modem (echo off, no flow control).
  void headerBandDetectionOnTheWritePageTidiesWhatTheWriteSends() {
    testing::RecordingUi ui;
    VirtualClock clock;
    SimulatedModem modem({Rs485Port, "Rev 2", 0x0103});
    SimulatedLines lines(modem, clock);
    WizardSheet sheet(ui, clock, lines);
    sheet.LoadFactoryDefaults();
    sheet.Start();
    sheet.rs485.current.mode = "2 Wire RS485 Half Duplex";
    sheet.modem.current.disable_command_echo = 0;
    WizardWindow window(sheet, "C");
    window.show();
    sheet.SetDetectModemDialog([&] { RunDetectModemDialog(sheet, &window); });
    window.findChild<QComboBox*>(QStringLiteral("modemType"))->setCurrentIndex(1);
    for (int page = 0; page < 3; ++page) {
      QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("nextButton")),
                        Qt::LeftButton);
    }
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("headerTitle"))->text(),
             QStringLiteral("Save/Write Your Configuration"));

    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("detectButton")),
                        Qt::LeftButton);
    });
    auto* band = window.View(PageId::Write)->findChild<HeaderBandLabel*>();
    QTest::mouseClick(band, Qt::LeftButton);
    QVERIFY(band->text().startsWith(QStringLiteral("ORVANT-3 (Modem with RS485 Port)")));
    auto* write =
        window.View(PageId::Write)->findChild<QToolButton*>(QStringLiteral("writeButton"));
    QVERIFY(write->isEnabled());
    modem.ClearLog();
    QTest::mouseClick(write, Qt::LeftButton);
    QCOMPARE(ui.Messages().back(), std::string("RS485/RS422 Modem Configuration Loaded"));
    std::vector<std::string> sent;
    for (const LoggedBytes& logged : modem.Log()) {
      sent.push_back(logged.bytes);
    }
    QVERIFY(std::find(sent.begin(), sent.end(), "ATE0&D0&K0S0=1S24=0\r\n") != sent.end());
    QVERIFY(std::find(sent.begin(), sent.end(), "AT&D0&K3S0=1S24=0\r\n") == sent.end());
  }

  void finishWithNothingChangedClosesWithoutAQuestion() {
    Harness harness;
    harness.ChooseModel(1);
    for (int step = 0; step < 3; ++step) {
      harness.Click("nextButton");
    }
    QSignalSpy accepted(harness.window.get(), &QDialog::accepted);
    harness.Click("finishButton");
    QCOMPARE(accepted.count(), 1);
    QVERIFY(harness.ui.events.empty());
  }

  void finishAfterAnEditAsksAndNoKeepsTheWindow() {
    Harness harness;
    harness.ChooseModel(1);
    for (int step = 0; step < 3; ++step) {
      harness.Click("nextButton");
    }
    harness.sheet.modem.MarkEdited();
    harness.ui.answers = {false};
    QSignalSpy finished(harness.window.get(), &QDialog::finished);
    harness.Click("finishButton");
    QCOMPARE(finished.count(), 0);
    QCOMPARE(harness.ui.events.size(), std::size_t{1});
    QCOMPARE(harness.ui.events[0].title, std::string("Exit Dalmore?"));
  }

  // No text widens the window: a long file name on the save button is shortened, with the
  // whole path in its tooltip; a long device name on the COM page likewise.
  void longTextsDoNotWidenTheWindow() {
    Harness harness;
    const int width = harness.window->width();
    const std::string path = "/home/tech/plant " + std::string(200, 'p') + ".qmx";
    harness.sheet.app.current_file_path = path;
    harness.ChooseModel(1);
    harness.Click("nextButton");
    auto* device =
        harness.window->View(PageId::Com)->findChild<ElidedLabel*>(QStringLiteral("devicePath"));
    device->SetFullText(QString(300, QLatin1Char('d')));  // as a long by-id path would
    for (int step = 0; step < 2; ++step) {
      harness.Click("nextButton");
    }
    QCOMPARE(harness.sheet.ActivePage(), PageId::Write);
    auto* save =
        harness.window->View(PageId::Write)->findChild<QToolButton*>(QStringLiteral("saveButton"));
    QTRY_VERIFY(save->text().startsWith(QStringLiteral("Save Configuration File\n (plant")));
    QVERIFY(save->text().contains(QChar(0x2026)));
    QCOMPARE(save->toolTip(), QString::fromLatin1(path));
    QCOMPARE(harness.window->width(), width);
    QVERIFY(harness.window->minimumSizeHint().width() <= width);
    QVERIFY(save->width() <= width);
  }

  // At a scale factor of 1.5 a 1366x768 screen has 910x512 points, less the window's frame:
  // whatever the page, the window can shrink to it, scrolling the page instead of hiding the
  // buttons.
  void windowFitsASmallScreenAtAHighScale() {
    for (int model = 1; model <= 5; ++model) {
      Harness harness;
      harness.ChooseModel(model);
      while (harness.sheet.ActivePage() != PageId::Write) {
        harness.Click("nextButton");
        const QSize least = harness.window->minimumSizeHint();
        QVERIFY2(least.width() <= 910 - 16 && least.height() <= 512 - 48,
                 qPrintable(QStringLiteral("model %1: %2x%3")
                                .arg(model)
                                .arg(least.width())
                                .arg(least.height())));
      }
    }
  }

  void cancelClosesWithoutAQuestion() {
    Harness harness;
    harness.sheet.modem.MarkEdited();
    QSignalSpy rejected(harness.window.get(), &QDialog::rejected);
    harness.Click("cancelButton");
    QCOMPARE(rejected.count(), 1);
    QVERIFY(harness.ui.events.empty());
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::WizardWindowTest)
#include "wizard_window_test.moc"
