#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "app/clock.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/header_band_label.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/detect_modem_dialog.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The wizard driven from the keyboard, as a technician does: Enter on a focused button presses
// that button, and a page is never left with a typed value that its checks have not seen.
class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  struct Harness : testing::WizardHarness {
    int terminal_runs = 0;

    Harness() {
      sheet.Start();
      sheet.SetTerminalDialog([this] { ++terminal_runs; });
      MakeWindow();
      window->show();
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void Choose(const char* list, const QString& entry) {
      auto* box = Find<QComboBox>(list);
      box->setCurrentIndex(box->findText(entry));
    }
    // Walks with the mouse from the open page to the page of `model`'s configuration.
    void WalkTo(PageId page, int model, const QString& country = QString()) {
      if (!country.isEmpty()) {
        Choose("country", country);
      }
      ChooseModel(model);
      while (sheet.ActivePage() != page) {
        const PageId before = sheet.ActivePage();
        Click("nextButton");
        QVERIFY(sheet.ActivePage() != before);
      }
    }
    // Enter on a button that has the focus.
    void EnterOn(QWidget* button) {
      button->setFocus(Qt::TabFocusReason);
      QVERIFY(button->hasFocus());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
  };

  // The ways a technician leaves a page.
  enum class Leave { AltN, Enter, NextClick, BackClick };
  static void LeavePage(Harness& harness, Leave how) {
    switch (how) {
      case Leave::AltN:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTest::qWait(250);  // the shortcut presses the button after its animation
        break;
      case Leave::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
      case Leave::NextClick:
        QTest::mouseClick(harness.Find<QPushButton>("nextButton"), Qt::LeftButton);
        break;
      case Leave::BackClick:
        QTest::mouseClick(harness.Find<QPushButton>("backButton"), Qt::LeftButton);
        break;
    }
  }

  // Walks the Tab chain of a page from its first control and checks that each step goes down
  // the page or on to a column further right.
  static void CheckTabOrder(PageView* view, const QString& where) {
    std::vector<QWidget*> visited;
    QWidget* start = view->HeaderBand();
    if (start == nullptr) {
      start = QApplication::focusWidget();
    }
    QVERIFY2(start != nullptr && view->isAncestorOf(start), qPrintable(where));
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), start);
    for (QWidget* focus = start; focus != nullptr && view->isAncestorOf(focus);
         focus = QApplication::focusWidget()) {
      if (std::find(visited.begin(), visited.end(), focus) != visited.end()) {
        break;
      }
      visited.push_back(focus);
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QVERIFY2(visited.size() >= 2, qPrintable(where));
    for (std::size_t index = 1; index < visited.size(); ++index) {
      const QRect from(visited[index - 1]->mapTo(view, QPoint(0, 0)), visited[index - 1]->size());
      const QRect to(visited[index]->mapTo(view, QPoint(0, 0)), visited[index]->size());
      const bool down = to.top() >= from.top() - 4;
      const bool next_column = to.left() >= from.right() - 4;
      QVERIFY2(down || next_column, qPrintable(where + QStringLiteral(": %1 -> %2")
                                                           .arg(visited[index - 1]->objectName(),
                                                                visited[index]->objectName())));
    }
  }

  static void CheckMnemonics(PageView* view, const QString& where) {
    QString used = QStringLiteral("BNF");
    QStringList without;
    const auto check = [&used, &without, &where](const QString& text) {
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      if (at < 0) {
        without << text;
        return;
      }
      QVERIFY2(at + 1 < text.size(), qPrintable(where + QStringLiteral(": ") + text));
      const QChar letter = text[at + 1].toUpper();
      QVERIFY2(!used.contains(letter), qPrintable(where + QStringLiteral(": ") + text));
      used += letter;
    };
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
      if (qobject_cast<QToolButton*>(button) == nullptr && !button->text().isEmpty()) {
        check(button->text());
      }
    }
    for (QLabel* label : view->findChildren<QLabel*>()) {
      if (label->buddy() != nullptr) {
        check(label->text());
      }
    }
    // A caption goes without only when every letter of it already marks another control.
    for (const QString& text : without) {
      for (const QChar letter : text) {
        QVERIFY2(!letter.isLetter() || used.contains(letter.toUpper()),
                 qPrintable(where + QStringLiteral(": ") + text));
      }
    }
  }

 private slots:
  void enterPressesTheFocusedPageButton() {
    {
      Harness harness;
      harness.EnterOn(harness.Find<QToolButton>("openButton"));
      QCOMPARE(harness.ui.file_requests.size(), std::size_t{1});
      QVERIFY(harness.ui.file_requests[0].open);
      QCOMPARE(harness.sheet.ActivePage(), PageId::Open);
    }
    {
      Harness harness;
      harness.WalkTo(PageId::Com, GeneralPurpose);
      harness.EnterOn(harness.Find<QPushButton>("backButton"));
      QCOMPARE(harness.sheet.ActivePage(), PageId::Open);
    }
    // On the write page with nothing left to save or write, Finish would close the wizard
    // without a question: Enter must press the focused button instead.
    const std::vector<std::pair<const char*, std::function<void(Harness&)>>> write_buttons = {
        {"terminalButton", [](Harness& h) { QCOMPARE(h.terminal_runs, 1); }},
        {"saveButton",
         [](Harness& h) {
           QCOMPARE(h.ui.file_requests.size(), std::size_t{1});
           QVERIFY(!h.ui.file_requests[0].open);
         }},
        {"saveAsButton", [](Harness& h) { QCOMPARE(h.ui.file_requests.size(), std::size_t{1}); }},
    };
    for (const auto& [name, pressed] : write_buttons) {
      Harness harness;
      harness.WalkTo(PageId::Write, GeneralPurpose);
      harness.EnterOn(harness.Find<QToolButton>(name));
      pressed(harness);
      QVERIFY2(harness.window->isVisible(), name);
      QCOMPARE(harness.sheet.ActivePage(), PageId::Write);
      for (const auto& event : harness.ui.events) {
        QVERIFY2(event.kind != "question", name);
      }
    }
  }

  // After a modem with the shared leased-line / advanced 56K chip was found, one of the two
  // model buttons has the focus, and Enter or Space on either chooses that model.
  void enterAndSpaceChooseTheFocusedModelInTheDetection() {
    struct Case {
      const char* button;
      Qt::Key key;
      int32_t model;
    };
    for (const Case& c : {Case{"leasedLineButton", Qt::Key_Return, LeasedLine},
                          Case{"advancedButton", Qt::Key_Return, Advanced56K},
                          Case{"advancedButton", Qt::Key_Space, Advanced56K}}) {
      testing::RecordingUi ui;
      VirtualClock clock;
      SimulatedModem modem({LeasedLine, "Rev 2", 0});
      SimulatedLines lines(modem, clock);
      WizardSheet sheet(ui, clock, lines);
      sheet.LoadFactoryDefaults();
      sheet.Start();
      DetectModemDialog model(sheet);
      DetectModemDialogView view(model);
      view.show();
      view.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&view));
      auto* detect = view.findChild<QPushButton*>(QStringLiteral("detectButton"));
      detect->setFocus();
      QTest::keyClick(detect, Qt::Key_Return);
      QVERIFY(view.isVisible());
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      QVERIFY(focus->objectName() == QStringLiteral("leasedLineButton") ||
              focus->objectName() == QStringLiteral("advancedButton"));
      auto* chosen = view.findChild<QPushButton*>(QLatin1String(c.button));
      chosen->setFocus();
      QTest::keyClick(chosen, c.key);
      QVERIFY(!view.isVisible());
      QCOMPARE(sheet.identity.model, c.model);
    }
  }

  // On every page of every model Tab goes from the header band down the page, the left column
  // before the right; every button, box and field label has its own mnemonic.
  void tabFollowsEveryPageFromTopToBottom() {
    for (int model = GeneralPurpose; model <= Advanced56K; ++model) {
      Harness harness;
      harness.Find<QComboBox>("modemType")->setCurrentIndex(model);
      for (;;) {
        const PageId page = harness.sheet.ActivePage();
        PageView* view = harness.window->View(page);
        const QString where = QStringLiteral("model %1 page %2").arg(model).arg(int(page));
        CheckTabOrder(view, where);
        CheckMnemonics(view, where);
        if (page == PageId::Write) {
          break;
        }
        QTest::mouseClick(harness.Find<QPushButton>("nextButton"), Qt::LeftButton);
        QVERIFY2(harness.sheet.ActivePage() != page, qPrintable(where));
      }
    }
  }

  // Ticking "Enable Self-Dial" and pressing Tab leads to the first phone number, not into the
  // check boxes further down.
  void selfDialTabLeadsFromEnableToThePhoneNumber() {
    Harness harness;
    harness.WalkTo(PageId::SelfDial, SelfDialing);
    auto* enable = harness.Find<QCheckBox>("enableSelfDial");
    enable->setFocus(Qt::TabFocusReason);
    QTest::keyClick(enable, Qt::Key_Space);
    QVERIFY(enable->isChecked());
    QTest::keyClick(enable, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), harness.Find<QLineEdit>("firstPhone"));
    QTest::keyClicks(QApplication::focusWidget(), "5551234");
    QCOMPARE(harness.sheet.self_dial.current.first_phone_number, std::string("5551234"));
  }

  // The header band and the version text are reached by Tab and answer Enter and Space.
  void headerBandAndVersionTextAnswerTheKeyboard() {
    Harness harness;
    auto* version = harness.Find<QLabel>("versionText");
    QVERIFY(version->focusPolicy() & Qt::TabFocus);
    bool skins_shown = false;
    QTimer::singleShot(0, [&skins_shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      skins_shown = dialog != nullptr && dialog->windowTitle() == QStringLiteral("Skin Selection");
      if (dialog != nullptr) {
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    version->setFocus(Qt::TabFocusReason);
    QTest::keyClick(version, Qt::Key_Space);
    QVERIFY(skins_shown);
    QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));

    int detections = 0;
    harness.sheet.SetDetectModemDialog([&detections] { ++detections; });
    harness.WalkTo(PageId::GeneralModem, GeneralPurpose);
    auto* band = harness.window->View(PageId::GeneralModem)->HeaderBand();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), band);
    QTest::keyClick(band, Qt::Key_Return);
    QTest::keyClick(band, Qt::Key_Space);
    QCOMPARE(detections, 2);
  }

  // A value typed into a number field of the self-dial page goes through the page's checks
  // before the wizard leaves the page, however it is left; a refused value keeps the page with
  // the focus back in the field.
  void leavingThePageTakesTheFieldFirst_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    const QString range = QStringLiteral("Please enter an integer between 0 and 255.");
    const QString australia = QStringLiteral("Please enter an integer between 0 and 2.");
    QTest::newRow("300, Alt+N") << QString() << "300" << int(Leave::AltN) << range << 2;
    QTest::newRow("300, Enter") << QString() << "300" << int(Leave::Enter) << range << 2;
    QTest::newRow("300, Next") << QString() << "300" << int(Leave::NextClick) << range << 2;
    QTest::newRow("300, Back") << QString() << "300" << int(Leave::BackClick) << range << 2;
    QTest::newRow("Australia 5, Alt+N") << "Australia"
                                        << "5" << int(Leave::AltN) << australia << 5;
    QTest::newRow("Australia 5, Enter") << "Australia"
                                        << "5" << int(Leave::Enter) << australia << 5;
    QTest::newRow("Australia 1, Alt+N") << "Australia"
                                        << "1" << int(Leave::AltN) << QString() << 1;
    QTest::newRow("7, Enter") << QString() << "7" << int(Leave::Enter) << QString() << 7;
  }

  void leavingThePageTakesTheFieldFirst() {
    QFETCH(QString, country);
    QFETCH(QString, typed);
    QFETCH(int, how);
    QFETCH(QString, message);
    QFETCH(int, stored);
    Harness harness;
    harness.WalkTo(PageId::SelfDial, SelfDialing, country);
    auto* enable = harness.Find<QCheckBox>("enableSelfDial");
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
    QTest::keyClicks(harness.Find<QLineEdit>("firstPhone"), "5551234");
    auto* retry_count = harness.Find<QLineEdit>("retryCount");
    retry_count->setFocus(Qt::TabFocusReason);
    retry_count->selectAll();
    QTest::keyClicks(retry_count, typed);
    harness.ui.events.clear();

    LeavePage(harness, static_cast<Leave>(how));
    QCOMPARE(harness.sheet.self_dial.current.retry_count, stored);
    if (message.isEmpty()) {
      QVERIFY(harness.ui.Messages().empty());
      QVERIFY(harness.sheet.ActivePage() != PageId::SelfDial);
      return;
    }
    QCOMPARE(harness.ui.Messages(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(harness.sheet.ActivePage(), PageId::SelfDial);
    QVERIFY(retry_count->isVisible());
    QVERIFY(retry_count->hasFocus());
    // Nothing more comes up once the person has seen the message.
    QTest::qWait(50);
    QCOMPARE(harness.ui.Messages().size(), std::size_t{1});
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::KeyboardTest)
#include "keyboard_test.moc"
