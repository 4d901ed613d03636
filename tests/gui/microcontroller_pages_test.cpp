#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/clock.h"
#include "gui/dip_switch_painter.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The self-dial and RS485/RS422 pages in the real window: the views show what the page models
// say and hand the person's changes to them; the DIP-switch picture is drawn from the switch
// table.
class MicrocontrollerPagesTest : public QObject {
  Q_OBJECT

 private:
  struct Harness : testing::WizardHarness {
    PageId page;

    // Opens the window and walks to the page of the model (2 or 3).
    explicit Harness(int model) : page(model == SelfDialing ? PageId::SelfDial : PageId::Rs485) {
      StartAndShow();
      ChooseModel(model);
      Click("nextButton");
      Click("nextButton");
    }
    // A control of the model's page.
    template <class Widget>
    Widget* Control(const char* name) {
      return Find<Widget>(page, name);
    }
  };

  // The colour at the middle of the upper and the lower half of a switch's slot.
  static std::pair<QColor, QColor> LeverHalves(const QImage& image, const QRect& slot) {
    const int x = slot.center().x();
    return {image.pixelColor(x, slot.top() + slot.height() / 4),
            image.pixelColor(x, slot.bottom() - slot.height() / 4)};
  }

 private slots:
  void selfDialPageTakesEditsAndRefusesAnOutOfRangeCount() {
    Harness harness(SelfDialing);
    QCOMPARE(harness.sheet.ActivePage(), PageId::SelfDial);
    QVERIFY(harness.Control<QCheckBox>("enableSelfDial")->isVisible());
    auto* first_phone = harness.Control<QLineEdit>("firstPhone");
    QVERIFY(!first_phone->isEnabled());
    Harness::Tick(harness.Control<QCheckBox>("enableSelfDial"));
    QCOMPARE(harness.sheet.self_dial.current.self_dial_enabled, 1);
    QVERIFY(first_phone->isEnabled());
    QTest::keyClicks(first_phone, "9w555");
    QCOMPARE(harness.sheet.self_dial.current.first_phone_number, std::string("9W555"));
    QCOMPARE(first_phone->text(), QStringLiteral("9W555"));

    auto* retry_count = harness.Control<QLineEdit>("retryCount");
    retry_count->selectAll();
    QTest::keyClicks(retry_count, "300");
    QTest::keyClick(retry_count, Qt::Key_Return);
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{"Please enter an integer between 0 and 255."});
    QCOMPARE(harness.sheet.self_dial.current.retry_count, 2);
    QCOMPARE(retry_count->text(), QStringLiteral("2"));

    auto* retry_delay = harness.Control<QLineEdit>("retryDelay");
    retry_delay->selectAll();
    QTest::keyClicks(retry_delay, "1.55");
    QTest::keyClick(retry_delay, Qt::Key_Return);
    QCOMPARE(harness.sheet.self_dial.current.retry_delay, 930);
  }

  // The ID and acknowledgement messages stop taking characters at 32, as the phone numbers stop
  // at theirs: typing on gives no message box.
  void messageFieldsStopTypingAtTheirLimit() {
    Harness harness(SelfDialing);
    Harness::Tick(harness.Control<QCheckBox>("enableSelfDial"));
    Harness::Tick(harness.Control<QCheckBox>("transmitId"));
    const QString typed(40, QLatin1Char('a'));
    auto* id_message = harness.Control<QPlainTextEdit>("idMessage");
    QVERIFY(id_message->isEnabled());
    QTest::keyClicks(id_message, typed);
    auto* ack = harness.Control<QComboBox>("ackMessage");
    QVERIFY(ack->isEnabled());
    QTest::keyClicks(ack->lineEdit(), typed);
    QCOMPARE(harness.ui.Messages(), std::vector<std::string>());
    QCOMPARE(harness.sheet.self_dial.current.id_message, std::string(32, 'a'));
    QCOMPARE(id_message->toPlainText(), QString(32, QLatin1Char('a')));
    QCOMPARE(harness.sheet.self_dial.current.ack_message, std::string(32, 'a'));
    QCOMPARE(ack->currentText(), QString(32, QLatin1Char('a')));
    // A line break counts as the two characters the modem gets (CR LF).
    id_message->clear();
    QTest::keyClicks(id_message, QString(30, QLatin1Char('b')));
    QTest::keyClick(id_message, Qt::Key_Return);
    QTest::keyClicks(id_message, QStringLiteral("cc"));
    QCOMPARE(harness.sheet.self_dial.current.id_message, std::string(30, 'b') + "\r\n");
    QCOMPARE(harness.ui.Messages(), std::vector<std::string>());
  }

  void rs485PageShowsTheDipSwitchesForTheModeAndBoxes() {
    Harness harness(Rs485Port);
    auto* dip = harness.Control<DipSwitchView>("dipSwitches");
    QVERIFY(dip->Picture().dont_care);
    QVERIFY(!harness.Control<QCheckBox>("endStation")->isEnabled());
    harness.Control<QComboBox>("rs485Mode")->setCurrentIndex(1);  // "2 Wire RS485 Half Duplex"
    QCOMPARE(harness.sheet.rs485.current.mode, std::string("2 Wire RS485 Half Duplex"));
    Harness::Tick(harness.Control<QCheckBox>("endStation"));
    QCOMPARE(harness.sheet.rs485.current.termination, 1);
    QCOMPARE(dip->Picture(), Rs485DipSwitches("2 Wire RS485 Half Duplex", true, false));
    QCOMPARE(harness.Control<QLabel>("portLine")->text(),
             QStringLiteral("Baud Rate = 9600, Data Bits = 8, Stop Bits = 1"));
    QVERIFY(!harness.Control<QPushButton>("readBackButton")->isEnabled());
  }

  void painterPutsEachLeverWhereTheSwitchTableSays() {
    const DipSwitchPicture picture = Rs485DipSwitches("2 Wire RS485 Half Duplex", true, false);
    QImage image(96, 45, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDipSwitches(painter, image.rect(), picture);
    painter.end();
    for (int index = 0; index < 8; ++index) {
      const auto [upper, lower] = LeverHalves(image, DipSwitchSlot(image.rect(), index));
      const bool closed = picture.closed[static_cast<std::size_t>(index)];
      QCOMPARE(lower, closed ? kDipSwitchLever : kDipSwitchSlot);
      QCOMPARE(upper, closed ? kDipSwitchSlot : kDipSwitchLever);
    }
  }

  void painterDrawsNoSwitchesWhenTheyDoNotMatter() {
    DipSwitchPicture dont_care;
    dont_care.dont_care = true;
    QImage image(96, 45, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDipSwitches(painter, image.rect(), dont_care);
    painter.end();
    // The numbers and the words are drawn, but no switch body, slot or lever.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        QVERIFY(image.pixelColor(x, y) != kDipSwitchBody);
      }
    }
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::MicrocontrollerPagesTest)
#include "microcontroller_pages_test.moc"
