/*
 * Opens the wizard window with a help router whose guide viewer shows pages in a HelpWindow. It
 * then checks that F1 opens the active page's section beside the wizard and that back and forward
 * retrace followed anchors. TopLine reads the text block at the browser's top-left corner, which
 * tells the tests which section is scrolled into view.
 */
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>

#include "app/clock.h"
#include "app/help.h"
#include "app/paths.h"
#include "gui/help_window.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The help window's way back after following links, its place beside the wizard, and F1 on a
// page. The guide is the one the build copies into its share/doc/orvant-wizard.
class HelpWindowHistoryTest : public QObject {
  Q_OBJECT

 private:
  struct Wizard {
    Wizard() : help(ExecutablePath, [](const std::string&, const HtmlHelpCall&) { return false; }) {
      sheet.LoadFactoryDefaults();
      // ShowHelpWindow fills help_window on first use; keeping it in the struct lets the slots
      // reach its browser and buttons.
      help.SetGuideViewer(
          [this](const HelpPage& page) { return ShowHelpWindow(help_window, page); });
      sheet.open_page.SetHelpRouter(&help);
      window = std::make_unique<WizardWindow>(sheet, "C");
      window->SetHelpRouter(&help);
      // A small fixed window at the origin leaves screen room for the help window beside it.
      window->resize(420, 400);
      window->move(0, 0);
      window->show();
      window->activateWindow();
      // Waits until the window is active, so that F1 goes to its focus widget.
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
      sheet.Start();
      window->ShowActivePage();
    }
    QTextBrowser* Browser() { return help_window->Browser(); }
    QString TopLine() {
      // Lets pending scrolling and layout take effect before the top block is read.
      QApplication::processEvents();
      // The point (8, 8) of the viewport lies inside the first visible block.
      return Browser()->cursorForPosition(QPoint(8, 8)).block().text();
    }
    void Follow(const char* anchor) {
      // Emits the signal directly, as a click on the link would.
      emit Browser()->anchorClicked(QUrl(QString::fromLatin1(anchor)));
    }

    testing::RecordingUi ui;
    VirtualClock clock;
    testing::NoLines lines;
    WizardSheet sheet{ui, clock, lines};
    // Members are destroyed in reverse order, so window goes first, then help, and help_window
    // last.
    std::unique_ptr<HelpWindow> help_window;
    HelpRouter help;
    std::unique_ptr<WizardWindow> window;
  };

 private slots:
  void f1OpensTheActivePagesSectionBesideTheWizard() {
    Wizard wizard;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(wizard.help_window != nullptr);
    QVERIFY(wizard.help_window->isVisible());
    QCOMPARE(wizard.TopLine(), QStringLiteral("The welcome page"));
    // Beside the wizard, not over it.
    QVERIFY(!wizard.help_window->frameGeometry().intersects(wizard.window->frameGeometry()));
  }

  void backAndForwardRetraceTheLinksFollowed() {
    Wizard wizard;
    wizard.help.ShowHelpIndex();
    auto* back = wizard.help_window->findChild<QPushButton*>(QStringLiteral("helpBack"));
    auto* forward = wizard.help_window->findChild<QPushButton*>(QStringLiteral("helpForward"));
    // Back is disabled until a link has been followed.
    QVERIFY(!back->isEnabled());
    const QString start = wizard.TopLine();
    wizard.Follow("#the-terminal");
    wizard.Follow("#ports-dialog-com1-to-com9");
    QCOMPARE(wizard.TopLine(), QStringLiteral("Ports dialog: COM1 to COM9"));

    // Alt+Left and Backspace each step back one page; Alt+Right steps forward.
    QTest::keyClick(wizard.Browser(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(wizard.TopLine(), QStringLiteral("The terminal"));
    QTest::keyClick(wizard.Browser(), Qt::Key_Backspace);
    QCOMPARE(wizard.TopLine(), start);
    QVERIFY(!back->isEnabled());
    QTest::keyClick(wizard.Browser(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(wizard.TopLine(), QStringLiteral("The terminal"));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(wizard.TopLine(), QStringLiteral("Ports dialog: COM1 to COM9"));
    // Forward is disabled once the newest page in the history is shown again.
    QVERIFY(!forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(wizard.TopLine(), QStringLiteral("The terminal"));
  }
};

}  // namespace orvant::gui

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(orvant::gui::HelpWindowHistoryTest)
#include "help_window_history_test.moc"
