#include <QCheckBox>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "file/profile_file.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "sim/simulated_faults.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// "Verify after writing" under the write button, in the real window: off at first, its choice
// remembered in the wizard's settings file, and with it on a write to a modem that does not keep
// a number shows the difference and marks no page written.
class VerifyAfterWritingTest : public QObject {
  Q_OBJECT

 private:
  // A self-dialing modem on COM1 that answers "OK" to its first stored number but keeps none,
  // already detected, with the window on the write page.
  struct Harness : testing::WizardHarness {
    explicit Harness(SimulatedFaults faults) : WizardHarness(SelfDialing, std::move(faults)) {
      StartAndShow();
      sheet.identity = {SelfDialing, 1, "Rev 2", kNewestSelfDialFirmware};
      sheet.self_dial.current.self_dial_enabled = 1;
      sheet.self_dial.current.first_phone_number = "5551234";
      ShowPage(PageId::Write);
    }
    QCheckBox* Box() { return Find<QCheckBox>(PageId::Write, "verifyAfterWriting"); }
  };

  static SimulatedFaults NumberDropped() {
    SimulatedFaults faults;
    AddFault("drop-number:0", faults);
    return faults;
  }

  std::unique_ptr<QTemporaryDir> settings_;

 private slots:
  // Each test starts with a settings folder of its own, without "modemwiz.ini".
  void init() {
    settings_ = std::make_unique<QTemporaryDir>();
    QVERIFY(settings_->isValid());
    qputenv("XDG_CONFIG_HOME", settings_->path().toUtf8());
  }

  void isOffAtFirstAndRememberedOnceTicked() {
    {
      Harness harness(NumberDropped());
      QCheckBox* box = harness.Box();
      QVERIFY(box->isVisible());
      QCOMPARE(box->text(), QStringLiteral("&Verify after writing"));
      QVERIFY(!box->isChecked());
      Harness::Tick(box);
      QVERIFY(harness.sheet.write_page.Controls().verify_after_writing);
    }
    const ProfileFile saved = ProfileFile::Load(ConfigFilePath(kWizardSettingsFileName));
    QCOMPARE(saved.GetString("Write Page", "Verify After Writing", ""), std::string("1"));
    Harness again(NumberDropped());
    QVERIFY(again.Box()->isChecked());
  }

  // No other control of the page, nor a button of the wizard, answers to the box's letter.
  void itsLetterIsNoOtherControls() {
    Harness harness(NumberDropped());
    const QKeySequence letter = QKeySequence::mnemonic(harness.Box()->text());
    QCOMPARE(letter, QKeySequence(Qt::ALT | Qt::Key_V));
    for (QAbstractButton* button : harness.window->findChildren<QAbstractButton*>()) {
      if (button != harness.Box() && button->isVisible()) {
        QVERIFY2(QKeySequence::mnemonic(button->text()) != letter, qPrintable(button->text()));
      }
    }
  }

  void aNumberTheModemDidNotKeepIsShownAndNoPageCountsAsWritten() {
    Harness harness(NumberDropped());
    Harness::Tick(harness.Box());
    harness.sheet.modem.written = 0;
    harness.sheet.self_dial.written = 0;
    harness.sheet.com.written = 0;
    harness.ui.events.clear();
    QTest::mouseClick(harness.Find<QToolButton>(PageId::Write, "writeButton"), Qt::LeftButton);
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{
                 "Verify after writing: the modem does not hold what was written.\n\n"
                 "First Phone #: sent \"5551234\", read \"\""});
    QCOMPARE(harness.sheet.modem.written, 0);
    QCOMPARE(harness.sheet.self_dial.written, 0);
    QCOMPARE(harness.sheet.com.written, 0);
  }

  void aModemThatKeepsEverythingIsWrittenAsBefore() {
    Harness harness(SimulatedFaults{});
    Harness::Tick(harness.Box());
    harness.sheet.self_dial.written = 0;
    harness.ui.events.clear();
    QTest::mouseClick(harness.Find<QToolButton>(PageId::Write, "writeButton"), Qt::LeftButton);
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{"Self-Dialing Modem Configuration Loaded"});
    QCOMPARE(harness.sheet.self_dial.written, 1);
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::VerifyAfterWritingTest)
#include "verify_after_writing_test.moc"
