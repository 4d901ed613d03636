/*
 * Drives the general modem, leased-line and advanced pages through the real wizard window with
 * simulated clicks and typing. After each action it checks both the page model fields held in the
 * sheet and the widgets' checked, enabled and echo states. Each test builds its own Harness, which
 * starts the sheet, sets the model, builds and shows the window and then switches to one page.
 * Widgets are then found by page id and object name.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/clock.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The general modem, leased-line and advanced pages in the real window: the views forward what
// the person does to the page models and draw what the models decide.
class ModemPagesTest : public QObject {
  Q_OBJECT

 private:
  // The model is assigned after Start and before MakeWindow, so the window and its pages are
  // created with that model already in the sheet; ShowPage runs last, on the shown window.
  struct Harness : testing::WizardHarness {
    explicit Harness(int32_t model, PageId page) {
      sheet.Start();
      sheet.identity.model = model;
      MakeWindow();
      window->show();
      ShowPage(page);
    }
  };

 private slots:
  void modemPageClicksAndTypingCommit() {
    Harness harness(GeneralPurpose, PageId::GeneralModem);
    auto* auto_answer = harness.Find<QCheckBox>(PageId::GeneralModem, "autoAnswer");
    auto* rings = harness.Find<QComboBox>(PageId::GeneralModem, "rings");
    QVERIFY(auto_answer->isChecked());
    QVERIFY(rings->isEnabled());
    // Unticking auto-answer changes the current value at once while written stays 0, so a click
    // commits only to current; the rings list follows auto-answer and turns disabled.
    Harness::Tick(auto_answer);
    QCOMPARE(harness.sheet.modem.current.auto_answer, 0);
    QCOMPARE(harness.sheet.modem.written, 0);
    QVERIFY(!rings->isEnabled());

    auto* phone = harness.Find<QLineEdit>(PageId::GeneralModem, "phoneNumber1");
    // The lower-case w typed is stored and shown as upper-case W, so the page upper-cases the dial
    // string both in the model and back in the box.
    QTest::keyClicks(phone, "9w555");
    QCOMPARE(harness.sheet.self_dial.current.first_phone_number, std::string("9W555"));
    QCOMPARE(phone->text(), QStringLiteral("9W555"));

    auto* flow = harness.Find<QComboBox>(PageId::GeneralModem, "flowControl");
    // The model keeps the list entry's label text, not its index.
    flow->setCurrentIndex(2);
    QCOMPARE(harness.sheet.modem.current.flow_control, std::string("Software (Xon/Xoff)"));
  }

  void speedModeButtonsAreAnExclusivePair() {
    Harness harness(GeneralPurpose, PageId::GeneralModem);
    auto* automatic = harness.Find<QPushButton>(PageId::GeneralModem, "autoSpeedButton");
    auto* fixed = harness.Find<QPushButton>(PageId::GeneralModem, "fixedSpeedButton");
    auto* fixed_list = harness.Find<QComboBox>(PageId::GeneralModem, "fixedSpeed");
    QVERIFY(automatic->isChecked() && !fixed->isChecked());
    QVERIFY(!fixed_list->isEnabled());
    // Clicking fixed twice checks that a second click on the chosen button does not untoggle it:
    // the pair behaves as one exclusive choice.
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(fixed, Qt::LeftButton);
      QVERIFY(fixed->isChecked());
      QVERIFY(!automatic->isChecked());
      QCOMPARE(harness.sheet.modem.current.auto_detect_speed, 0);
      QVERIFY(fixed_list->isEnabled());
    }
    QTest::mouseClick(automatic, Qt::LeftButton);
    QVERIFY(automatic->isChecked() && !fixed->isChecked());
    QCOMPARE(harness.sheet.modem.current.auto_detect_speed, 1);
  }

  void leasedLineModeBoxesAreOneChoice() {
    Harness harness(LeasedLine, PageId::LeasedLine);
    auto* dialup = harness.Find<QCheckBox>(PageId::LeasedLine, "standardDialupMode");
    auto* master = harness.Find<QCheckBox>(PageId::LeasedLine, "masterMode");
    auto* block = harness.Find<QCheckBox>(PageId::LeasedLine, "blockComPort");
    QVERIFY(dialup->isChecked());
    // A second tick on master leaves it checked and dialup cleared; the model records the choice
    // as leased_line_mode 1.
    Harness::Tick(master);
    Harness::Tick(master);
    QVERIFY(master->isChecked());
    QVERIFY(!dialup->isChecked());
    QCOMPARE(harness.sheet.leased_line.current.leased_line_mode, 1);
    Harness::Tick(block);
    QCOMPARE(harness.sheet.leased_line.current.block_com_port, 1);
  }

  void advancedPagePasswordBoxesHideWhatIsTyped() {
    Harness harness(Advanced56K, PageId::Advanced);
    for (const char* name : {"currentPassword", "newPassword", "locationPassword"}) {
      QCOMPARE(harness.Find<QLineEdit>(PageId::Advanced, name)->echoMode(), QLineEdit::Password);
    }
    auto* phone = harness.Find<QLineEdit>(PageId::Advanced, "callbackPhone");
    QCOMPARE(phone->echoMode(), QLineEdit::Normal);
    // The callback phone box stays disabled until callback security is ticked, which both sets the
    // model flag and enables the box.
    QVERIFY(!phone->isEnabled());

    auto* callback = harness.Find<QCheckBox>(PageId::Advanced, "callbackSecurity");
    Harness::Tick(callback);
    QCOMPARE(harness.sheet.advanced.current.callback_security, 1);
    QVERIFY(phone->isEnabled());
    QTest::keyClicks(phone, "5550199");
    QCOMPARE(harness.sheet.advanced.current.callback_phone_number, std::string("5550199"));

    auto* current = harness.Find<QLineEdit>(PageId::Advanced, "currentPassword");
    QCOMPARE(current->text(), QStringLiteral("KELPWORT"));
    // No modem detected: the modem buttons stay disabled.
    QVERIFY(!harness.Find<QPushButton>(PageId::Advanced, "validatePasswordButton")->isEnabled());
  }
};

}  // namespace orvant::gui

// QTEST_MAIN supplies main and the application object the widgets need; the .moc include builds
// the meta code for this Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(orvant::gui::ModemPagesTest)
#include "modem_pages_test.moc"
