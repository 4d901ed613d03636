/*
 * Walks the wizard window for each modem model from the first page to the write page, grabbing
 * each page and failing when a page made the window grow past its default size, then takes the
 * write page through detection and a save. Further tests grab the file preview dialogs, the
 * terminal, Ports and Skin Selection dialogs, message boxes, the progress window and the help
 * window. Tour installs the skin style, builds the window and records its size, and hooks up
 * detection in that order. SaveShot writes files only when ORVANT_SCREENSHOT_DIR is set, so
 * without it the tests check sizes and behaviour alone. Modal dialogs are answered by zero-delay
 * timers queued before the call that opens them.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/clock.h"
#include "app/help.h"
#include "file/configuration_file.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/file_preview_dialog.h"
#include "gui/header_band_label.h"
#include "gui/help_window.h"
#include "gui/page_view.h"
#include "gui/ports_dialog.h"
#include "gui/qt_text.h"
#include "gui/qt_ui.h"
#include "gui/skin_selection_dialog.h"
#include "gui/skin_style.h"
#include "gui/terminal_dialog.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "link/device_lines.h"
#include "link/no_lines.h"
#include "pages/file_preview.h"
#include "pages/page_ids.h"
#include "protocol/configuration_rules.h"
#include "res/messages.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/page_help.h"
#include "wizard/skin_selection.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// Every page of every model at the window's default size: no page may need a larger window
// (its controls would not fit). With ORVANT_SCREENSHOT_DIR set, each page is also saved there
// as a PNG (scripts/screenshots.sh), for a person to look over.
class PageScreenshotsTest : public QObject {
  Q_OBJECT

 private:
  // The style goes in before MakeWindow so the widgets are created under it; default_size is read
  // right after the window is made and before ShowAndStart, and is the yardstick Capture compares
  // against.
  struct Tour : testing::WizardHarness {
    explicit Tour(int32_t model) : WizardHarness(model) {
      // The pictures show the wizard as it runs: with its skin style (check graphics, greys).
      QApplication::setStyle(new SkinStyle(sheet.skins));
      MakeWindow("English_Canada.UTF-8");
      default_size = window->size();
      // The lambda captures this, so the Tour must outlive any detection run started from the
      // window.
      sheet.SetDetectModemDialog([this] { RunDetectModemDialog(sheet, window.get()); });
      ShowAndStart();
    }

    QSize default_size;
  };

  // Saves the picture of the shown page and checks the window kept its default size.
  static void Capture(Tour& tour, const QString& name) {
    // Lets pending layouts and paints finish so the grab and the size reflect the page just shown.
    QApplication::processEvents();
    SaveShot(tour.window->grab(), name);
    // A failure reads, for example, "model1-3-com needs 700x520, more than the default 640x480",
    // naming the page and both sizes.
    QVERIFY2(tour.window->size() == tour.default_size,
             qPrintable(QStringLiteral("%1 needs %2x%3, more than the default %4x%5")
                            .arg(name)
                            .arg(tour.window->width())
                            .arg(tour.window->height())
                            .arg(tour.default_size.width())
                            .arg(tour.default_size.height())));
  }

  // Does nothing when the variable is unset or empty; otherwise creates the folder with its
  // parents and fails the test if the PNG cannot be written.
  static void SaveShot(const QPixmap& picture, const QString& name) {
    const QString folder = qEnvironmentVariable("ORVANT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      QDir().mkpath(folder);
      QVERIFY(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
  }

  // Lower-cases the title and turns each run of characters other than a–z and 0–9 into one hyphen:
  // "COM Port: Setup" becomes "com-port-setup", and "(Write)" becomes "-write-".
  static QString FileName(const QString& title) {
    QString name = title.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return name;
  }

  // The click that opens the detection dialog blocks until it closes, so the work is queued on a
  // zero-delay timer that fires inside the dialog's own event loop: grab, press detect, then grab
  // and pick the choice button (leased-line for LeasedLine, advanced for the others) if one is
  // offered.
  static void AnswerDetection(int32_t model) {
    QTimer::singleShot(0, [model] {
      auto* dialog = qobject_cast<DetectModemDialogView*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      SaveShot(dialog->grab(), QStringLiteral("model%1-detect-modem").arg(model));
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("detectButton")),
                        Qt::LeftButton);
      const char* choice = model == LeasedLine ? "leasedLineButton" : "advancedButton";
      auto* button = dialog->findChild<QPushButton*>(QLatin1String(choice));
      // The choice step is optional: when detection closed the dialog or the choice button stays
      // hidden, there is nothing to pick.
      if (dialog->isVisible() && button->isVisible()) {
        SaveShot(dialog->grab(), QStringLiteral("model%1-detect-modem-choice").arg(model));
        QTest::mouseClick(button, Qt::LeftButton);
      }
    });
  }

 private slots:
  // One row per model from GeneralPurpose to Advanced56K inclusive, stepping by one, so every int
  // in that range is taken as a model.
  void everyPageFitsTheDefaultWindow_data() {
    QTest::addColumn<int>("model");
    for (int model = GeneralPurpose; model <= Advanced56K; ++model) {
      QTest::newRow(qPrintable(QStringLiteral("model %1").arg(model))) << model;
    }
  }

  void everyPageFitsTheDefaultWindow() {
    QFETCH(int, model);
    QTemporaryDir folder;
    Tour tour(model);
    // Selecting the combo entry whose index equals the model relies on the list order matching the
    // model numbers.
    tour.window->findChild<QComboBox*>(QStringLiteral("modemType"))->setCurrentIndex(model);
    int index = 0;
    // At most eight pages are visited; the loop breaks once the write page is captured, and the
    // QCOMPARE below fails if eight pages pass without reaching it; index keeps counting for the
    // final picture's number.
    for (; index < 8; ++index) {
      Capture(
          tour,
          QStringLiteral("model%1-%2-%3").arg(model).arg(index).arg(FileName(tour.HeaderTitle())));
      if (tour.sheet.ActivePage() == PageId::Write) {
        break;
      }
      QTest::mouseClick(tour.window->findChild<QPushButton*>(QStringLiteral("nextButton")),
                        Qt::LeftButton);
    }
    QCOMPARE(tour.sheet.ActivePage(), PageId::Write);

    // The write page once the modem is detected and the configuration has a file.
    AnswerDetection(model);
    QTest::mouseClick(tour.window->View(PageId::Write)->findChild<HeaderBandLabel*>(),
                      Qt::LeftButton);
    // Scripts the recording UI's reply to the save dialog: a file inside the temporary folder and
    // a description, so the save completes without a person.
    tour.ui.file_choices = {
        FileChoice{folder.filePath(QStringLiteral("Pump station %1").arg(model)).toStdString(),
                   "North field"}};
    QTest::mouseClick(
        tour.window->View(PageId::Write)->findChild<QToolButton*>(QStringLiteral("saveButton")),
        Qt::LeftButton);
    // ++index numbers this picture one past the last page captured.
    Capture(tour,
            QStringLiteral("model%1-%2-write-page-detected-and-saved").arg(model).arg(++index));
  }

  void fileDialogsShowTheDescriptionUnderTheFiles() {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("plant.qmx")).toStdString();
    {
      // The sheet and its helpers live in this inner block, so the file is written and they are
      // destroyed before the dialogs read it.
      testing::RecordingUi ui;
      VirtualClock clock;
      NoLines lines;
      WizardSheet sheet(ui, clock, lines);
      sheet.LoadFactoryDefaults();
      // Stored with CRLF; the open dialog is expected to show it with a plain line feed.
      sheet.app.description = "Pump station 7\r\nNorth field";
      QVERIFY(SaveConfiguration(sheet, path));
    }
    // The open request shows the description read-only, while the save request's description box
    // is editable.
    FilePreviewDialog open(OpenConfigurationRequest(path));
    open.show();
    QApplication::processEvents();
    QCOMPARE(open.DescriptionEdit()->toPlainText(), QStringLiteral("Pump station 7\nNorth field"));
    QVERIFY(open.DescriptionEdit()->isReadOnly());
    SaveShot(open.grab(), QStringLiteral("file-dialog-open"));

    FilePreviewDialog save(SaveConfigurationRequest(path, "Pump station 8"));
    save.show();
    QApplication::processEvents();
    QVERIFY(!save.DescriptionEdit()->isReadOnly());
    SaveShot(save.grab(), QStringLiteral("file-dialog-save"));
  }

  // The dialogs without a page of their own, as the user guide shows them: the terminal after
  // two commands, the Ports dialog with a saved and an environment's device, and the Skin
  // Selection dialog.
  void dialogsOfTheGuide() {
    Tour tour(GeneralPurpose);
    HelpRouter help;
    // The terminal shares the tour's UI, clock, lines and the sheet's terminal line; Open must
    // succeed on the current COM settings before commands are sent.
    TerminalDialog terminal(tour.ui, tour.clock, *tour.lines, tour.sheet.terminal_line, help);
    QVERIFY(terminal.Open(tour.sheet.com.current, GeneralPurpose));
    terminal.show();
    auto* entry = terminal.findChild<QComboBox*>(QStringLiteral("commandEntry"));
    for (const char* command : {"ATI3", "AT&V"}) {
      entry->setEditText(QLatin1String(command));
      QTest::mouseClick(terminal.findChild<QPushButton*>(QStringLiteral("sendButton")),
                        Qt::LeftButton);
      // Each command gets 150 ms of event processing before the next is sent and before the grab.
      QTest::qWait(150);
    }
    SaveShot(terminal.grab(), QStringLiteral("dialog-terminal"));
    terminal.reject();

    QTemporaryDir config;
    // XDG_CONFIG_HOME is pointed at a temporary folder so SavePortMapping writes there; afterwards
    // the old value is put back, or the variable removed when it was empty.
    const QByteArray config_home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    PortMapping saved;
    saved[0] = "/dev/ttyUSB0";
    saved[1] = "/dev/serial/by-id/usb-FTDI_FT232R_A502-if00-port0";
    QVERIFY(SavePortMapping(saved).ok);
    // COM3 then comes from the environment, so the picture shows saved rows and an environment row
    // together.
    qputenv("ORVANT_COM3", "/dev/ttyS0");
    {
      // The dialog sits in its own block so it is destroyed before the variables it read are
      // removed.
      PortsDialog ports;
      ports.show();
      QApplication::processEvents();
      SaveShot(ports.grab(), QStringLiteral("dialog-ports"));
    }
    qunsetenv("ORVANT_COM3");
    if (config_home.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", config_home);
    }

    SkinSelectionDialog skins_model(tour.sheet);
    SkinSelectionDialogView skins(skins_model);
    skins.show();
    QApplication::processEvents();
    SaveShot(skins.grab(), QStringLiteral("dialog-skin-selection"));
  }

  // The boxes the wizard speaks through, with the longest texts they show (a page's report of
  // every problem, the exit question), the "Accessing Modem..." window, and the help window at
  // a page's section.
  void messageBoxesProgressAndHelp() {
    Tour tour(SelfDialing);
    QtUi ui;
    ui.SetParentWindow(tour.window.get());
    // Each call queues a timer before the blocking call that shows a modal box; the timer grabs
    // whatever widget is modal then and presses Escape, which lets the blocking call return.
    const auto shoot_box = [](const QString& name) {
      QTimer::singleShot(0, [name] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        SaveShot(box->grab(), name);
        QTest::keyClick(box, Qt::Key_Escape);
      });
    };
    // These settings and the modem description passed below produce the report text of the first
    // box.
    SelfDialSettings settings;
    settings.self_dial_enabled = 1;
    settings.continuous_connection = 1;
    settings.block_com_port = 1;
    settings.id_message = std::string(40, 'I');
    settings.retry_count = 9;
    shoot_box(QStringLiteral("box-validation-report"));
    ui.ShowMessage(
        SelfDialSettingsProblems(settings, {SelfDialing, 1, "Rev 3", 0x0104}, "Australia").Text());
    shoot_box(QStringLiteral("box-error"));
    ui.ShowError(
        "ERROR: Problems encountered while sending Self-Dial Acknowledge String K21\n"
        "Return Value: ERRORSD");
    shoot_box(QStringLiteral("box-exit-question"));
    // com.saved is cleared before the question is built; ExitQuestion returns an optional, and an
    // empty text is asked when it holds none.
    tour.sheet.com.saved = 0;
    ui.AskYesNo(std::string(msg::kExitQuestionTitle), tour.sheet.ExitQuestion().value_or(""));

    {
      // The window lives only in this block; it is found among the top-level widgets by its
      // caption, since OpenProgressWindow returns an interface, not the widget.
      const std::unique_ptr<ProgressWindow> progress = ui.OpenProgressWindow();
      progress->SetCaption(std::string(msg::kAccessingModemCaption));
      progress->SetStatus("Sending Self-Dial Setup String");
      progress->SetProgress(0, 10, 4);
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == ToQt(msg::kAccessingModemCaption)) {
          SaveShot(window->grab(), QStringLiteral("dialog-accessing-modem"));
        }
      }
    }

    // The help window opens beside the window the person works in, within the screen.
    tour.window->activateWindow();
    // The wizard window must be active before help opens, because the help window is placed beside
    // the window in use.
    QVERIFY(QTest::qWaitForWindowActive(tour.window.get()));
    HelpRouter help;
    std::unique_ptr<HelpWindow> help_window;
    // The viewer stores the window in help_window, declared outside the call so the test can grab
    // it afterwards.
    help.SetGuideViewer(
        [&help_window](const HelpPage& page) { return ShowHelpWindow(help_window, page); });
    QVERIFY(help.ShowGuideSection(PageGuideAnchor(PageId::SelfDial)));
    QVERIFY(help_window != nullptr);
    QApplication::processEvents();
    SaveShot(help_window->grab(), QStringLiteral("dialog-help-window"));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::PageScreenshotsTest)
#include "page_screenshots_test.moc"
