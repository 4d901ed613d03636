#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/elided_label.h"
#include "gui/header_band_label.h"
#include "gui/page_view.h"
#include "gui/qt_ui.h"
#include "gui/termination_signals.h"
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

  // A detected simulated modem of `model` on COM1 and the window on the write page. A write
  // shows the real progress window, and `during_job` runs once, while the first one is up.
  struct WriteHarness : testing::WizardHarness {
    explicit WriteHarness(int32_t model) : WizardHarness(model) {
      StartAndShow();
      ChooseModel(model);
      while (sheet.ActivePage() != PageId::Write) {
        Click("nextButton");
      }
      sheet.identity = {model, 1, model == SelfDialing ? "Rev 3" : "Rev 2",
                        model == SelfDialing ? 0x0106 : 0};
      sheet.write_page.RefreshWritePage();
      window->ShowActivePage();
      ui.progress_windows = [this] {
        auto shown = qt_ui.OpenProgressWindow();
        if (during_job) {
          std::exchange(during_job, nullptr)();
        }
        return shown;
      };
    }
    void Write() {
      QTest::mouseClick(Find<QToolButton>(PageId::Write, "writeButton"), Qt::LeftButton);
    }

    QtUi qt_ui;
    std::function<void()> during_job;
  };

  // Escape where the person is on the window: the focused control, else the window.
  static void PressEscape(QWidget& window) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && window.isAncestorOf(focus) ? focus : &window,
                    Qt::Key_Escape);
  }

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

  // Escape on the pages does nothing, also the second Escape of a person who has just closed
  // a dialog with the first one; the dialog on top still closes with it.
  void escapeOnThePagesDoesNothing() {
    Harness harness;
    harness.ChooseModel(1);
    harness.sheet.modem.MarkEdited();
    QSignalSpy finished(harness.window.get(), &QDialog::finished);
    for (const PageId page : {PageId::Open, PageId::Com, PageId::GeneralModem, PageId::Write}) {
      harness.ShowPage(page);
      PressEscape(*harness.window);
      QVERIFY(harness.window->isVisible());
    }
    QDialog on_top(harness.window.get());
    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QCOMPARE(on_top.exec(), int{QDialog::Rejected});
    PressEscape(*harness.window);
    QVERIFY(harness.window->isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(harness.ui.events.empty());
  }

  // Cancel and the close box ask the exit question Finish asks, and only when something would
  // be lost.
  void cancelAndTheCloseBoxAskTheExitQuestion() {
    const struct {
      const char* way;
      bool edited;
      bool answer;
      bool closes;
    } cases[] = {
        {"cancel", false, false, true},  {"cancel", true, false, false},
        {"cancel", true, true, true},    {"close box", true, false, false},
        {"close box", true, true, true},
    };
    for (const auto& c : cases) {
      Harness harness;
      if (c.edited) {
        harness.sheet.modem.MarkEdited();
      }
      harness.ui.answers = {c.answer};
      QSignalSpy rejected(harness.window.get(), &QDialog::rejected);
      if (std::string(c.way) == "cancel") {
        harness.Click("cancelButton");
      } else {
        harness.window->close();
      }
      const QString row = QStringLiteral("%1, edited %2").arg(c.way).arg(c.edited);
      QVERIFY2(harness.window->isVisible() != c.closes, qPrintable(row));
      QVERIFY2(rejected.count() == (c.closes ? 1 : 0), qPrintable(row));
      if (c.edited) {
        QCOMPARE(harness.ui.events.size(), std::size_t{1});
        QCOMPARE(harness.ui.events[0],
                 (testing::RecordingUi::Event{
                     "question", "Exit Dalmore?",
                     "Settings have not been saved or written. Do you wish to exit?"}));
      } else {
        QVERIFY2(harness.ui.events.empty(), qPrintable(row));
      }
    }
  }

  // A close box, Cancel or a logout while a write's progress window is up leaves the window
  // up until the write has returned whole, microcontroller left; then the exit question comes,
  // after the write's own message.
  void aCloseDuringAWriteWaitsForTheWriteThenAsks() {
    const char* ways[] = {"close box", "cancel", "logout"};
    for (const char* way : ways) {
      WriteHarness harness(SelfDialing);
      harness.sheet.modem.MarkEdited();
      harness.ui.answers = {true};
      bool up_during_job = false;
      bool postponed = false;
      harness.during_job = [&] {
        if (std::string(way) == "close box") {
          harness.window->close();
        } else if (std::string(way) == "cancel") {
          harness.Click("cancelButton");
        } else {
          postponed = harness.window->PostponeSessionEnd();
        }
        up_during_job = harness.window->isVisible();
      };
      QSignalSpy rejected(harness.window.get(), &QDialog::rejected);
      harness.Write();
      QVERIFY2(up_during_job, way);
      QVERIFY2(postponed == (std::string(way) == "logout"), way);
      QCOMPARE(harness.ui.Messages(),
               std::vector<std::string>{"Self-Dialing Modem Configuration Loaded"});
      QCOMPARE(harness.modem->Log().back().bytes, std::string("AT&W0\r\n"));
      QVERIFY(!harness.modem->MicrocontrollerListening());
      QTRY_COMPARE(rejected.count(), 1);
      QCOMPARE(harness.ui.events.back(),
               (testing::RecordingUi::Event{"question", "Exit Dalmore?",
                                            "Settings have not been saved. Do you wish to exit?"}));
    }
    // Outside a job a logout is not held off.
    WriteHarness harness(GeneralPurpose);
    QVERIFY(!harness.window->PostponeSessionEnd());
  }

  // A signal during a write ends the wizard without a question once the write has returned
  // whole, with the exit status of the signal; outside a job it ends it at once.
  void aSignalDuringAWriteEndsTheWizardAfterTheWrite() {
    WriteHarness harness(SelfDialing);
    QSignalSpy ended(harness.window.get(), &WizardWindow::endRequested);
    int ended_during_job = -1;
    harness.during_job = [&] {
      harness.window->EndBySignal(SIGTERM);
      ended_during_job = static_cast<int>(ended.count());
    };
    harness.Write();
    QCOMPARE(ended_during_job, 0);
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{"Self-Dialing Modem Configuration Loaded"});
    QVERIFY(!harness.modem->MicrocontrollerListening());
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended[0][0].toInt(), 128 + SIGTERM);
    QCOMPARE(harness.window->ExitStatus(), 128 + SIGTERM);
    QCOMPARE(harness.ui.events.back().kind, std::string("message"));

    WriteHarness idle(GeneralPurpose);
    QSignalSpy ended_at_once(idle.window.get(), &WizardWindow::endRequested);
    idle.window->EndBySignal(SIGHUP);
    QCOMPARE(ended_at_once.count(), 1);
    QCOMPARE(idle.window->ExitStatus(), 128 + SIGHUP);
    QVERIFY(idle.ui.events.empty());
  }

  // The signals reach the window's loop through the watcher; what it says on standard error.
  void signalsReachTheLoopAndTheEndIsSaid() {
    TerminationSignals watcher;
    QVERIFY(watcher.Watching());
    QSignalSpy received(&watcher, &TerminationSignals::received);
    std::raise(SIGHUP);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received[0][0].toInt(), SIGHUP);
    QCOMPARE(SignalEndNotice(SIGTERM, true, "Settings have not been saved."),
             std::string("orvant-wizard: ended by SIGTERM once the modem job had finished. "
                         "Settings have not been saved.\n"));
    QCOMPARE(SignalEndNotice(SIGINT, false, ""), std::string("orvant-wizard: ended by SIGINT.\n"));
  }

  // After a write that failed, Finish says so, although an earlier write set the written flags.
  void finishAfterAFailedWriteSaysSo() {
    WriteHarness harness(GeneralPurpose);
    harness.Write();
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{"General Purpose Modem Configuration Loaded"});
    harness.modem->faults().commands.push_back({FaultKind::Error, "AT&W", 0, -1});
    harness.Write();
    harness.ui.events.clear();
    QSignalSpy finished(harness.window.get(), &QDialog::finished);
    harness.Click("finishButton");
    QCOMPARE(finished.count(), 0);
    QCOMPARE(harness.ui.events, (std::vector<testing::RecordingUi::Event>{
                                    {"question", "Exit Dalmore?",
                                     "The last write to the modem failed. Do you wish to exit?"}}));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::WizardWindowTest)
#include "wizard_window_test.moc"
