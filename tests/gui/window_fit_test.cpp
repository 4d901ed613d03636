#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "gui/skin_style.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The window on a screen too small for its pages (a high scale factor on a laptop): where a page
// opens, where Tab stops, how the focused button looks and what the title bar names.
class WindowFitTest : public QObject {
  Q_OBJECT

 private:
  struct Harness {
    testing::RecordingUi ui;
    VirtualClock clock;
    testing::NoLines lines;
    WizardSheet sheet{ui, clock, lines};
    std::unique_ptr<WizardWindow> window;

    Harness() {
      sheet.LoadFactoryDefaults();
      sheet.Start();
      QApplication::setStyle(new SkinStyle(sheet.skins));
      window = std::make_unique<WizardWindow>(sheet, "C");
      // Shorter than the pages: they scroll.
      window->resize(640, 320);
      window->show();
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ~Harness() {
      window.reset();
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    template <class Widget>
    Widget* Find(const char* name) {
      return window->findChild<Widget*>(QLatin1String(name));
    }
    QScrollArea* PageArea() { return Find<QScrollArea>("pageArea"); }
    // Whether the widget lies wholly inside the visible part of the page.
    bool ShownInPageArea(const QWidget* widget) {
      QWidget* viewport = PageArea()->viewport();
      const QRect place(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
      return viewport->rect().contains(place);
    }
    // Whether the widget's top and bottom lie inside the visible part of the page.
    bool ShownDownThePageArea(const QWidget* widget) {
      const int top = widget->mapTo(PageArea()->viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + widget->height() <= PageArea()->viewport()->height();
    }
    void ChooseCountry() {
      auto* country = Find<QComboBox>("country");
      country->setCurrentIndex(country->findText(QStringLiteral("Germany")));
    }
    void AltN() {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
      QTest::qWait(250);  // the shortcut presses the button after its animation
    }
    void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  };

 private slots:
  void aPageOpensAtItsTopWithItsFocusedControlInView() {
    Harness harness;
    harness.ChooseCountry();
    harness.Find<QComboBox>("modemType")->setCurrentIndex(2);
    QScrollBar* scroll = harness.PageArea()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    // Tab down to the end of the open page: the page scrolls with the focus.
    for (int step = 0; step < 20 && scroll->value() < scroll->maximum(); ++step) {
      harness.Tab();
    }
    QVERIFY(scroll->value() > 0);

    harness.AltN();
    QCOMPARE(harness.sheet.ActivePage(), PageId::Com);
    QCOMPARE(scroll->value(), 0);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QVERIFY(harness.ShownInPageArea(focused));
  }

  // On a page that scrolls, the field a validation message names comes into view with the
  // focus ("User-Defined "AT" String" lies at the bottom of the modem page).
  void theFieldAMessageNamesScrollsIntoView() {
    Harness harness;
    harness.ChooseCountry();
    harness.Find<QComboBox>("modemType")->setCurrentIndex(1);  // the general-purpose modem
    harness.AltN();
    harness.AltN();
    QCOMPARE(harness.sheet.ActivePage(), PageId::GeneralModem);
    harness.window->resize(720, 260);
    QApplication::processEvents();
    auto* user_command = harness.Find<QLineEdit>("userCommand");
    QVERIFY(!harness.ShownDownThePageArea(user_command));
    harness.sheet.modem.current.user_command = "ATS0=1\x1B";
    harness.AltN();
    QCOMPARE(harness.sheet.ActivePage(), PageId::GeneralModem);
    QCOMPARE(harness.ui.Messages().size(), std::size_t{1});
    QCOMPARE(QApplication::focusWidget(), user_command);
    QVERIFY(harness.ShownDownThePageArea(user_command));
  }

  void aListIsAsWideAsItsLongestEntry() {
    Harness harness;
    harness.window->resize(720, 600);
    harness.ChooseCountry();
    harness.Find<QComboBox>("modemType")->setCurrentIndex(2);  // the self-dialing modem
    harness.AltN();
    harness.AltN();
    QCOMPARE(harness.sheet.ActivePage(), PageId::SelfDial);
    auto* dial_order = harness.Find<QComboBox>("dialOrder");
    QVERIFY(dial_order != nullptr);
    int longest = 0;
    for (int entry = 0; entry < dial_order->count(); ++entry) {
      longest = std::max(longest,
                         dial_order->fontMetrics().horizontalAdvance(dial_order->itemText(entry)));
    }
    QStyleOptionComboBox option;
    option.initFrom(dial_order);
    const QRect text_area = dial_order->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, dial_order);
    QVERIFY2(text_area.width() >= longest,
             qPrintable(QStringLiteral("%1 < %2").arg(text_area.width()).arg(longest)));
  }

  void everyTabStopIsAControlThatShowsItHasTheFocus() {
    Harness harness;
    QWidget* area = harness.PageArea();
    QWidget* first = QApplication::focusWidget();
    for (int step = 0; step < 40; ++step) {
      harness.Tab();
      QWidget* focused = QApplication::focusWidget();
      QVERIFY(focused != nullptr);
      QVERIFY2(focused != area && focused != harness.PageArea()->viewport(),
               "the page area took the focus");
      if (focused == first) {
        return;
      }
    }
    QFAIL("Tab never came back to the first control");
  }

  void aFocusedDefaultButtonLooksDifferentFromAnUnfocusedOne() {
    Harness harness;
    auto* next = harness.Find<QPushButton>("nextButton");
    QVERIFY(next->isDefault());
    harness.Find<QComboBox>("modemType")->setFocus(Qt::TabFocusReason);
    QVERIFY(!next->hasFocus());
    const QImage unfocused = next->grab().toImage();
    next->setFocus(Qt::TabFocusReason);
    QVERIFY(next->hasFocus());
    const QImage focused = next->grab().toImage();
    QVERIFY(focused != unfocused);
  }

  void theTitleNamesTheOpenFileAndMarksUnsavedChanges() {
    app_test::TempDir dir;
    const std::string path = dir / "site.qmx";
    std::ofstream(path) << "[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\n";
    Harness harness;
    QCOMPARE(harness.window->windowTitle(), QStringLiteral("VELNOR ORVANT Wizard"));
    harness.ChooseCountry();
    harness.window->OpenHandedOverFile(path);
    QCOMPARE(harness.window->windowTitle(), QStringLiteral("site.qmx \u2013 VELNOR ORVANT Wizard"));
    // An edit on the COM page: the title says the file is no longer what the window shows.
    harness.AltN();
    QCOMPARE(harness.sheet.ActivePage(), PageId::Com);
    auto* parity = harness.Find<QComboBox>("parity");
    QVERIFY(parity != nullptr);
    parity->setFocus(Qt::TabFocusReason);
    QTest::keyClick(parity, parity->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::qWait(10);
    QCOMPARE(harness.window->windowTitle(),
             QStringLiteral("site.qmx* \u2013 VELNOR ORVANT Wizard"));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::WindowFitTest)
#include "window_fit_test.moc"
