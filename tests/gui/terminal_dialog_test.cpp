/*
 * Drives the terminal window and a modem job's progress window through Qt's test tool, using a
 * scripted modem, a recording UI and a help router that records its calls instead of opening a
 * viewer. Each test builds its own Harness. The harness members are declared in dependency order:
 * the clock, then the modem that runs on it, then the lines over the modem, and last the dialog
 * that takes references to all of them. Open must succeed before any widget lookup is meaningful.
 * The last test builds a ModemJob directly on a QtUi and a real-time clock, and watches its window
 * from a timer.
 */
#include "gui/terminal_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/clock.h"
#include "app/help.h"
#include "gui/qt_clock.h"
#include "gui/qt_ui.h"
#include "link/modem_job.h"
#include "link/scripted_line.h"
#include "model/modem_model.h"
#include "support/recording_ui.h"

namespace orvant::gui {

// The terminal window and the progress window of a modem job, driven as a person would.
class TerminalDialogTest : public QObject {
  Q_OBJECT

 private:
  // The clock type is a parameter so each test can pick one: VirtualClock for most, QtClock where
  // real timers have to run during a pause.
  template <class ClockType>
  struct Harness {
    testing::RecordingUi ui;
    ClockType clock;
    // Members are initialised in declaration order, so the clock exists before the modem is built
    // on it, and the dialog is built last.
    testing::ScriptedModem modem{clock};
    testing::ScriptedLines lines{modem};
    TerminalLineBuffer received;
    QTemporaryDir help_folder;
    std::vector<HtmlHelpCall> help_calls;
    // The first lambda names a path under the temporary help folder; the second records each call
    // and reports success.
    HelpRouter help{[this] { return help_folder.path().toStdString() + "/orvant-wizard"; },
                    [this](const std::string&, const HtmlHelpCall& call) {
                      help_calls.push_back(call);
                      return true;
                    }};
    TerminalDialog dialog{ui, clock, lines, received, help};

    // Returns false without showing anything when the dialog cannot open its port.
    bool Open() {
      if (!dialog.Open(ComSettings{}, GeneralPurpose)) {
        return false;
      }
      dialog.show();
      // Bytes written while opening are dropped, so AllWritten afterwards holds only what the test
      // itself sent.
      modem.writes.clear();
      return true;
    }
    template <class Widget>
    Widget* Find(const char* name) {
      // Looks a widget up by object name; gives null when none matches, and the test then crashes
      // on use.
      return dialog.findChild<Widget*>(QLatin1String(name));
    }
    QComboBox* Entry() { return Find<QComboBox>("commandEntry"); }
    QListWidget* Lines() { return Find<QListWidget>("receivedLines"); }
    QPushButton* Send() { return Find<QPushButton>("sendButton"); }
  };

 private slots:
  // The list starts with five entries. After the first send it has seven: a separator of 150
  // dashes at index 5 and the typed command at index 6. Lowercase input shows in capitals, goes
  // out once with CR LF, and the field ends empty.
  void typedCommandGoesOutInCapitalsOnceAndJoinsTheHistory() {
    Harness<VirtualClock> harness;
    QVERIFY(harness.Open());
    QCOMPARE(harness.Entry()->count(), 5);
    harness.Entry()->setFocus();
    QTest::keyClicks(harness.Entry()->lineEdit(), QStringLiteral("ati3"));
    QCOMPARE(harness.Entry()->currentText(), QStringLiteral("ATI3"));
    QTest::keyClick(harness.Entry()->lineEdit(), Qt::Key_Return);
    QCOMPARE(harness.modem.AllWritten(), std::string("ATI3\r\n"));
    QCOMPARE(harness.Entry()->count(), 7);
    QCOMPARE(harness.Entry()->itemText(5), QString(150, QLatin1Char('-')));
    QCOMPARE(harness.Entry()->itemText(6), QStringLiteral("ATI3"));
    QCOMPARE(harness.Entry()->currentText(), QString());
  }

  // The window opens ready for typing; what is typed is what goes out (no entry of the list
  // completes it), and the lines the modem sends fit the list without scrolling.
  void typingGoesToTheCommandFieldAndIsSentAsTyped() {
    Harness<VirtualClock> harness;
    QVERIFY(harness.Open());
    harness.dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&harness.dialog));
    QVERIFY(harness.Entry()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("at"));
    QCOMPARE(harness.Entry()->currentText(), QStringLiteral("AT"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(harness.modem.AllWritten(), std::string("AT\r\n"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ATE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(harness.modem.AllWritten(), std::string("AT\r\nATE\r\n"));

    const QListWidget* lines = harness.Lines();
    // Eighty-one 'W' characters stand for a wide line; the viewport must be at least that wide.
    const int widest = lines->fontMetrics().horizontalAdvance(QString(81, QLatin1Char('W')));
    QVERIFY2(lines->viewport()->width() >= widest,
             qPrintable(QStringLiteral("%1 < %2").arg(lines->viewport()->width()).arg(widest)));
  }

  void pickedPredefinedCommandIsSentWithoutItsNote() {
    Harness<VirtualClock> harness;
    QVERIFY(harness.Open());
    // Entry 3 must send exactly "AT&V\r\n", with none of its list text.
    harness.Entry()->setCurrentIndex(3);
    QTest::mouseClick(harness.Send(), Qt::LeftButton);
    QCOMPARE(harness.modem.AllWritten(), std::string("AT&V\r\n"));
  }

  void repliesShowAsLinesAndTheButtonShowsTheMode() {
    Harness<VirtualClock> harness;
    QVERIFY(harness.Open());
    // The leading CR LF and the CR LF after "OKSD" each end a line. "M=\xE9" has no end yet, so
    // only two lines show until the lone "\r" arrives. Its last byte must then come out as
    // Latin-1. The button caption picks up "SD" from the "OKSD" reply.
    harness.modem.Arrive("\r\nOKSD\r\nM=\xE9");
    QVERIFY(QTest::qWaitFor([&] { return harness.Lines()->count() == 2; }, 2000));
    QCOMPARE(harness.Lines()->item(1)->text(), QStringLiteral("OKSD"));
    QCOMPARE(harness.Lines()->currentRow(), 1);
    QCOMPARE(harness.Send()->text(), QStringLiteral("&Send SD"));
    harness.modem.Arrive("\r");
    QVERIFY(QTest::qWaitFor([&] { return harness.Lines()->count() == 3; }, 2000));
    QCOMPARE(harness.Lines()->item(2)->text(), QString::fromLatin1("M=\xE9"));
  }

  // 120 lines, L0 to L119, arrive at once. The list keeps 101, so L0 to L18 are dropped, L19 is
  // first, and the selection is on the last row, 100.
  void listDropsItsOldestLinesPast101() {
    Harness<VirtualClock> harness;
    QVERIFY(harness.Open());
    std::string bytes;
    for (int i = 0; i < 120; ++i) {
      bytes += "L" + std::to_string(i) + "\r";
    }
    harness.modem.Arrive(bytes);
    QVERIFY(QTest::qWaitFor([&] { return harness.Lines()->count() == 101; }, 2000));
    QCOMPARE(harness.Lines()->item(0)->text(), QStringLiteral("L19"));
    QCOMPARE(harness.Lines()->currentRow(), 100);
  }

  void portThatCannotOpenShowsNoWindow() {
    Harness<VirtualClock> harness;
    // With the port unavailable, Open fails, the window stays hidden, and exactly one message is
    // recorded.
    harness.modem.available = false;
    QVERIFY(!harness.Open());
    QVERIFY(!harness.dialog.isVisible());
    QCOMPARE(harness.ui.Messages().size(), std::size_t{1});
  }

  void lineIsNotReadWhileACommandsPausesRun() {
    // QtClock is used so the pause during "+++" passes in real time. Right after the click the
    // "OK" that arrived earlier is still unread; it shows within two seconds.
    Harness<QtClock> harness;
    QVERIFY(harness.Open());
    harness.modem.Arrive("OK\r");
    harness.Entry()->setEditText(QStringLiteral("+++"));
    QTest::mouseClick(harness.Send(), Qt::LeftButton);  // 100 ms pause, timers keep running
    QCOMPARE(harness.Lines()->count(), 0);
    QVERIFY(QTest::qWaitFor([&] { return harness.Lines()->count() == 1; }, 2000));
  }

  void helpAsksForTheTerminalTopic() {
    Harness<VirtualClock> harness;
    // An empty orvant.chm is written into the help folder before opening. The click must then make
    // exactly one recorded help call, with data 0x20000 + 109.
    QFile chm(harness.help_folder.filePath(QStringLiteral("orvant.chm")));
    QVERIFY(chm.open(QIODevice::WriteOnly));
    chm.close();
    QVERIFY(harness.Open());
    QTest::mouseClick(harness.Find<QPushButton>("helpButton"), Qt::LeftButton);
    QCOMPARE(harness.help_calls.size(), std::size_t{1});
    QCOMPARE(harness.help_calls[0].data, 0x20000u + 109u);
  }

  void progressWindowShowsTheJobWhileASettleTimeRuns() {
    QtUi ui;
    QtClock clock;
    testing::ScriptedModem modem(clock);
    testing::ScriptedLines lines(modem);
    modem.Answer("+++", "OK\r\n");
    QString seen_caption;
    QString seen_status;
    // Fires 50 ms in, while Send is still waiting. It finds the visible top-level window titled
    // "Test Job" and records its title and its first label's text.
    QTimer::singleShot(50, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Test Job")) {
          seen_caption = widget->windowTitle();
          seen_status = widget->findChild<QLabel*>()->text();
        }
      }
    });
    {
      // The job lives in an inner scope so that its destructor has run before the final check,
      // which finds no visible "Test Job" window left.
      ModemJob job(ui, clock, lines, MicrocontrollerConfig(0), "Test Job", 1);
      QVERIFY(job.IsOpen());
      job.Send("+++", AnyReply, 200, "Modem Attention String");
      QVERIFY(job.Succeeded());
    }
    QCOMPARE(seen_caption, QStringLiteral("Test Job"));
    QCOMPARE(seen_status, QStringLiteral("Sending Modem Attention String..."));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      QVERIFY(!(widget->isVisible() && widget->windowTitle() == QStringLiteral("Test Job")));
    }
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::TerminalDialogTest)
#include "terminal_dialog_test.moc"
