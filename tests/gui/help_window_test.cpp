#include "gui/help_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/clock.h"
#include "app/help.h"
#include "app/paths.h"
#include "gui/page_view.h"
#include "gui/terminal_dialog.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The help buttons of the real window open the wizard's own help window at their section when
// no help file lies beside the program. The guide and the licence are the ones the build copies
// into its share/orvant-wizard, found from the test program's own place.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private:
  struct Wizard : testing::WizardHarness {
    explicit Wizard(HelpRouter::ExecutablePathSource executable = ExecutablePath)
        : WizardHarness(GeneralPurpose),
          help(std::move(executable), [](const std::string&, const HtmlHelpCall&) {
            return false;  // no desktop handler for a help file
          }) {
      help.SetGuideViewer(
          [this](const HelpPage& page) { return ShowHelpWindow(help_window, page); });
      sheet.open_page.SetHelpRouter(&help);
      MakeWindow();
      sheet.SetTerminalDialog([this] { RunTerminalDialog(sheet, help, window.get()); });
      // The application runs the wizard as a modal dialog (exec()).
      window->setWindowModality(Qt::ApplicationModal);
      ShowAndStart();
    }
    // The window's help window and the terminal refer to the router: the window goes first.
    ~Wizard() { window.reset(); }
    void ClickOnOpenPage(const char* name) {
      QTest::mouseClick(Find<QAbstractButton>(PageId::Open, name), Qt::LeftButton);
    }
    QTextBrowser* Browser() { return help_window ? help_window->Browser() : nullptr; }
    // The text of the line at the top of the help window's view.
    QString TopLine() {
      QApplication::processEvents();
      return Browser()->cursorForPosition(QPoint(8, 8)).block().text();
    }

    std::unique_ptr<HelpWindow> help_window;
    HelpRouter help;
  };

 private slots:
  void documentationButtonOpensTheGuideAtItsStart() {
    Wizard wizard;
    wizard.ClickOnOpenPage("documentationButton");
    QVERIFY(wizard.help_window != nullptr);
    QVERIFY(wizard.help_window->isVisible());
    QVERIFY(!wizard.help_window->isModal());
    QVERIFY(wizard.help_window->ShownPath().endsWith(
        QStringLiteral("/share/orvant-wizard/user-guide.md")));
    QCOMPARE(wizard.help_window->windowTitle(),
             QStringLiteral("User Guide - VELNOR ORVANT Wizard"));
    QCOMPARE(wizard.Browser()->verticalScrollBar()->value(), 0);
    QVERIFY(wizard.TopLine().contains(QStringLiteral("User Guide")));
    // The guide's pictures are found beside it.
    QVERIFY(wizard.Browser()->toHtml().contains(QStringLiteral("images/")));
    QVERIFY(
        !wizard.Browser()
             ->document()
             ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/open-page.png")))
             .isNull());
    // The wizard goes on working beside it, and the window rides on the wizard, whose modal
    // loop would otherwise keep its input away.
    QVERIFY(wizard.window->isVisible());
    QCOMPARE(wizard.help_window->windowHandle()->transientParent(), wizard.window->windowHandle());
    QVERIFY(QApplication::activeModalWidget() != wizard.help_window.get());
    // Escape puts it away again.
    QTest::keyClick(wizard.Browser(), Qt::Key_Escape);
    QVERIFY(!wizard.help_window->isVisible());
  }

  // Beside the wizard the window may be narrow: each picture then shows whole, as wide as the
  // text, and takes its own width again in a wide window.
  void picturesFitTheWindowsWidth() {
    Wizard wizard;
    wizard.ClickOnOpenPage("documentationButton");
    const auto picture_widths = [&wizard] {
      QApplication::processEvents();
      std::vector<qreal> widths;
      QTextDocument* document = wizard.Browser()->document();
      for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
          const QTextImageFormat image = part.fragment().charFormat().toImageFormat();
          if (image.isValid()) {
            widths.push_back(image.width());
          }
        }
      }
      return widths;
    };
    wizard.help_window->resize(320, 600);
    const std::vector<qreal> narrow = picture_widths();
    QVERIFY(!narrow.empty());
    const qreal room =
        wizard.Browser()->viewport()->width() - 2 * wizard.Browser()->document()->documentMargin();
    for (const qreal width : narrow) {
      QVERIFY(width > 0 && width <= room);
    }

    wizard.help_window->resize(1600, 600);
    const QImage open_page(wizard.help_window->ShownPath().section(QLatin1Char('/'), 0, -2) +
                           QStringLiteral("/images/open-page.png"));
    QVERIFY(!open_page.isNull());
    const std::vector<qreal> wide = picture_widths();
    QVERIFY(std::find(wide.begin(), wide.end(), qreal(open_page.width())) != wide.end());
  }

  void linksBetweenSectionsMoveWithinTheWindow() {
    Wizard wizard;
    wizard.ClickOnOpenPage("documentationButton");
    emit wizard.Browser()->anchorClicked(QUrl(QStringLiteral("#the-terminal")));
    QCOMPARE(wizard.TopLine(), QStringLiteral("The terminal"));
    emit wizard.Browser()->anchorClicked(QUrl(QStringLiteral("#ports-dialog-com1-to-com9")));
    QCOMPARE(wizard.TopLine(), QStringLiteral("Ports dialog: COM1 to COM9"));
  }

  void licenceButtonShowsTheLicenceInTheSameWindow() {
    Wizard wizard;
    wizard.ClickOnOpenPage("documentationButton");
    HelpWindow* first = wizard.help_window.get();
    // A link was followed: the text cursor stands in it, with the link's format.
    wizard.Browser()->setTextCursor(wizard.Browser()->document()->find(
        QStringLiteral("The terminal"), 0, QTextDocument::FindCaseSensitively));
    QVERIFY(wizard.Browser()->currentCharFormat().isAnchor());
    QTest::mouseClick(
        wizard.window->View(PageId::Open)->findChild<QPushButton*>(QStringLiteral("licenceButton")),
        Qt::LeftButton);
    QCOMPARE(wizard.help_window.get(), first);
    QCOMPARE(wizard.help_window->windowTitle(),
             QStringLiteral("Software License - VELNOR ORVANT Wizard"));
    QVERIFY(wizard.help_window->ShownPath().endsWith(QStringLiteral("/LICENSE")));
    QVERIFY(wizard.Browser()->toPlainText().contains(QStringLiteral("Apache License")));
    QVERIFY(wizard.Browser()->toPlainText().contains(QStringLiteral("Version 2.0, January 2004")));
    // In the text's own colours, not in those of the guide's last link.
    const QTextCharFormat format =
        wizard.Browser()->document()->firstBlock().begin().fragment().charFormat();
    QVERIFY(!format.isAnchor());
    QCOMPARE(format.foreground().style(), Qt::NoBrush);
  }

  // The terminal's Help while the terminal waits as a modal dialog: the help window shows the
  // terminal's section and rides on the terminal, so it can be used; when the terminal closes,
  // it rides on the wizard again.
  void terminalHelpOpensItsSectionAndTheWindowStaysUsable() {
    Wizard wizard;
    QTest::mouseClick(wizard.window->findChild<QPushButton*>(QStringLiteral("nextButton")),
                      Qt::LeftButton);
    QCOMPARE(wizard.sheet.ActivePage(), PageId::Com);
    QString top_line;
    QWindow* rides_on = nullptr;
    QWindow* terminal_window = nullptr;
    QTimer::singleShot(0, [&] {
      QWidget* terminal = QApplication::activeModalWidget();
      QVERIFY(qobject_cast<TerminalDialog*>(terminal) != nullptr);
      terminal_window = terminal->windowHandle();
      QTest::mouseClick(terminal->findChild<QPushButton*>(QStringLiteral("helpButton")),
                        Qt::LeftButton);
      top_line = wizard.TopLine();
      rides_on = wizard.help_window->windowHandle()->transientParent();
      QTest::mouseClick(terminal->findChild<QPushButton*>(QStringLiteral("closeButton")),
                        Qt::LeftButton);
    });
    QTest::mouseClick(wizard.window->View(PageId::Com)
                          ->findChild<QAbstractButton*>(QStringLiteral("terminalButton")),
                      Qt::LeftButton);
    QCOMPARE(top_line, QStringLiteral("The terminal"));
    QVERIFY(terminal_window != nullptr);
    QCOMPARE(rides_on, terminal_window);
    QApplication::processEvents();
    QVERIFY(wizard.help_window->isVisible());
    QCOMPARE(wizard.help_window->windowHandle()->transientParent(), wizard.window->windowHandle());
  }

  void aMissingGuideSaysWhereItWasLookedFor() {
    QTemporaryDir folder;
    Wizard wizard(
        [&] { return folder.filePath(QStringLiteral("bin/orvant-wizard")).toStdString(); });
    wizard.ClickOnOpenPage("documentationButton");
    QVERIFY(wizard.help_window->isVisible());
    QVERIFY(wizard.help_window->ShownPath().isEmpty());
    const QString text = wizard.Browser()->toPlainText();
    QVERIFY(
        text.startsWith(QStringLiteral("User Guide could not be found: no file user-guide.md")));
    QVERIFY(text.contains(folder.filePath(QStringLiteral("share/orvant-wizard"))));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::HelpWindowTest)
#include "help_window_test.moc"
