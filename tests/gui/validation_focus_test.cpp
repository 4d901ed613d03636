/*
 * A table-driven test. Each case writes a bad value into the sheet's records, walks with Next to a
 * page, and performs an action that leaves the focus on some other control. It then presses Next
 * and checks four things: exactly one message, the page shown, the focused control's name, and
 * that this control lies inside that page's view. The harness starts the sheet before making the
 * window and waits until the window is active, so focus checks are meaningful. The case table is
 * built once and indexed by the row number the data slot supplies. A second test covers a message
 * that names no control of the page.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// After a page's checks refuse the way on, the focus goes to the control of the setting the
// first line of the message names, not back to the control the person used last.
class ValidationFocusTest : public QObject {
  Q_OBJECT

 private:
  struct Harness : testing::WizardHarness {
    Harness() {
      sheet.Start();
      MakeWindow();
      window->show();
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Walks with the mouse from the open page to `page` of `model`.
    void WalkTo(PageId page, int model) {
      // Each Next press must change the page. If one does not, QVERIFY returns from WalkTo, so a
      // refused page ends the walk instead of looping forever.
      ChooseModel(model);
      while (sheet.ActivePage() != page) {
        const PageId before = sheet.ActivePage();
        Click("nextButton");
        QVERIFY(sheet.ActivePage() != before);
      }
    }
  };

  struct Case {
    // Used as the data row's tag.
    const char* name;
    int model;
    PageId page;  // where the person presses Next
    // The bad value, as a file or a read-back leaves it in the records.
    std::function<void(WizardSheet&)> bad_value;
    // What the person does on the page before Next; the control used last has the focus.
    std::function<void(Harness&)> act;
    PageId shown_after;   // the page the wizard shows with the message
    const char* focused;  // the control that has the focus once the message is closed
  };

  static const std::vector<Case>& Cases() {
    // Builds an action that ticks the named check box, which also leaves the focus on it.
    const auto tick = [](const char* name) {
      return [name](Harness& harness) { Harness::Tick(harness.Find<QCheckBox>(name)); };
    };
    const auto nothing = [](Harness&) {};
    // A function-local static is built on the first call, so the data slot and the test body index
    // the same vector.
    static const std::vector<Case> cases = {
        {"self-dial on without a number, continuous connection ticked last", SelfDialing,
         PageId::SelfDial, [](WizardSheet&) {},
         [](Harness& harness) {
           // Continuous connection is ticked last, so the focus is away from the expected
           // "firstPhone".
           Harness::Tick(harness.Find<QCheckBox>("enableSelfDial"));
           Harness::Tick(harness.Find<QCheckBox>("continuousConnection"));
         },
         PageId::SelfDial, "firstPhone"},
        {"no retries from a file before an edit", SelfDialing, PageId::SelfDial,
         [](WizardSheet& sheet) {
           sheet.self_dial.current.self_dial_enabled = 1;
           sheet.self_dial.current.first_phone_number = "5551234";
           // With no action, the focus stays wherever the walk left it.
           sheet.self_dial.current.retry_count = 0;
         },
         nothing, PageId::SelfDial, "retryCount"},
        {"an ID message longer than the field", SelfDialing, PageId::SelfDial,
         [](WizardSheet& sheet) {
           sheet.self_dial.current.self_dial_enabled = 1;
           sheet.self_dial.current.first_phone_number = "5551234";
           sheet.self_dial.current.transmit_id = 1;
           // Forty characters, longer than the ID message field.
           sheet.self_dial.current.id_message = std::string(40, 'I');
         },
         tick("blockComPort"), PageId::SelfDial, "idMessage"},
        {"the phone number cleared on the modem page leaves the self-dial page without one",
         SelfDialing, PageId::GeneralModem,
         [](WizardSheet& sheet) {
           sheet.self_dial.current.self_dial_enabled = 1;
           sheet.self_dial.current.first_phone_number = "5551234";
         },
         [](Harness& harness) {
           // The number is cleared on the modem page, yet the message and the focus land on the
           // self-dial page.
           auto* phone = harness.Find<QLineEdit>(PageId::GeneralModem, "phoneNumber1");
           phone->setFocus(Qt::MouseFocusReason);
           phone->selectAll();
           QTest::keyClick(phone, Qt::Key_Backspace);
           Harness::Tick(harness.Find<QCheckBox>(PageId::GeneralModem, "ignoreDtr"));
         },
         PageId::SelfDial, "firstPhone"},
        {"a baud rate the microcontroller cannot take", SelfDialing, PageId::Com,
         [](WizardSheet& sheet) { sheet.com.current.baud_rate = "115200"; }, nothing, PageId::Com,
         "baudRate"},
        {"7N1 on a leased-line modem", LeasedLine, PageId::Com,
         [](WizardSheet& sheet) {
           sheet.com.current.data_bits = "7";
           sheet.com.current.parity = "None";
           sheet.com.current.stop_bits = "1";
         },
         nothing, PageId::Com, "parity"},
        {"no rings from a file", GeneralPurpose, PageId::GeneralModem,
         [](WizardSheet& sheet) { sheet.modem.current.rings = 0; }, tick("ignoreDtr"),
         PageId::GeneralModem, "rings"},
        {"an escape in the user command", GeneralPurpose, PageId::GeneralModem,
         [](WizardSheet& sheet) { sheet.modem.current.user_command = "ATS0=1\x1B"; },
         tick("ignoreCarrierDetect"), PageId::GeneralModem, "userCommand"},
        {"a leased-line mode outside the three", LeasedLine, PageId::LeasedLine,
         [](WizardSheet& sheet) { sheet.leased_line.current.leased_line_mode = 7; },
         tick("blockComPort"), PageId::LeasedLine, "standardDialupMode"},
        {"callback security without a location password", Advanced56K, PageId::Advanced,
         [](WizardSheet& sheet) {
           sheet.advanced.current.validation_password = "KELPWORT";
           sheet.advanced.current.callback_security = 1;
           sheet.advanced.current.callback_phone_number = "5551234";
         },
         tick("blockComPort"), PageId::Advanced, "locationPassword"},
    };
    return cases;
  }

 private slots:
  // One column holds the row index; each row's tag is the case name.
  void focusGoesToTheFieldTheMessageNames_data() {
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < Cases().size(); ++row) {
      QTest::newRow(Cases()[row].name) << static_cast<int>(row);
    }
  }

  void focusGoesToTheFieldTheMessageNames() {
    QFETCH(int, row);
    const Case& c = Cases()[static_cast<std::size_t>(row)];
    Harness harness;
    // The bad value is set before the walk, the way a loaded file would leave it.
    c.bad_value(harness.sheet);
    harness.WalkTo(c.page, c.model);
    c.act(harness);
    // Checks that the focus is not already on the expected control, so the final comparison proves
    // a move.
    QVERIFY(QApplication::focusWidget()->objectName() != QLatin1String(c.focused));
    // Clears the recorded events so Messages counts only what this Next press produced.
    harness.ui.events.clear();
    harness.Click("nextButton");

    QCOMPARE(harness.ui.Messages().size(), std::size_t{1});
    QCOMPARE(harness.sheet.ActivePage(), c.shown_after);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QCOMPARE(focus->objectName(), QLatin1String(c.focused));
    // The control must belong to the shown page's view, not to some other part of the window.
    QVERIFY(harness.window->View(c.shown_after)->isAncestorOf(focus));
  }

  // A message that names no control of the page leaves the focus where the person was.
  void aMessageWithoutAControlOnThePageKeepsTheFocus() {
    Harness harness;
    // The bad value sits in the second phone number on the self-dial records, so the message
    // raised on the general modem page names none of its controls.
    harness.sheet.self_dial.current.second_phone_number = "555\x1B";
    harness.WalkTo(PageId::GeneralModem, GeneralPurpose);
    auto* dtr = harness.Find<QCheckBox>(PageId::GeneralModem, "ignoreDtr");
    Harness::Tick(dtr);
    harness.Click("nextButton");
    QCOMPARE(harness.ui.Messages().size(), std::size_t{1});
    QCOMPARE(harness.sheet.ActivePage(), PageId::GeneralModem);
    // The focus stays on the check box ticked last.
    QCOMPARE(QApplication::focusWidget(), dtr);
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::ValidationFocusTest)
#include "validation_focus_test.moc"
