/*
 * Drives the wizard end to end through its real Qt window, one data row per model, against a
 * simulated modem on COM1 under a virtual clock. Walk extends the shared harness: it makes the
 * window before starting the sheet and sends the sheet's detection requests to the real "Detect
 * Modem" dialog. That dialog is modal and blocks the test, so AnswerDetection must be armed before
 * the click that opens it. Each row sets the country, sometimes the model, steps to the write
 * page, saves, writes and finishes; the other tests cover the help buttons and reopening a saved
 * file.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/clock.h"
#include "app/help.h"
#include "file/configuration_file.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/header_band_label.h"
#include "gui/page_view.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The whole wizard through its real window, for each model, against a simulated modem on
// COM1 under a virtual clock: the open page's choice, the detection through the real "Detect
// Modem" window, every page of the model, a save through the file dialog, the write, Finish.
class WizardWalkTest : public QObject {
  Q_OBJECT

 private:
  struct Walk : testing::WizardHarness {
    explicit Walk(int32_t model) : WizardHarness(model) {
      // As the application does: the window first, then the sheet's first page.
      MakeWindow();
      // The sheet calls this whenever it needs a detection. Running the real dialog over the
      // window makes it the active modal widget, which is how AnswerDetection finds it.
      sheet.SetDetectModemDialog([this] { RunDetectModemDialog(sheet, window.get()); });
      // ShowAndStart shows the existing window, so MakeWindow must come first.
      ShowAndStart();
    }
    void ClickOnPage(PageId page, const char* name) {
      QTest::mouseClick(Find<QToolButton>(page, name), Qt::LeftButton);
    }
    QComboBox* OpenPageList(const char* name) { return Find<QComboBox>(PageId::Open, name); }
    // Next until the write page; the titles of the pages passed on the way.
    QStringList NextToWritePage() {
      QStringList titles;
      // The limit of 8 steps ends a walk that never reaches the write page. The titles then differ
      // from the expected list and the test fails instead of looping. Each title is read after its
      // click, so it names the page arrived at. For example, model 1 from the Com page yields
      // "Modem Parameters" and then "Save/Write Your Configuration".
      for (int step = 0; step < 8 && sheet.ActivePage() != PageId::Write; ++step) {
        Click("nextButton");
        titles << HeaderTitle();
      }
      return titles;
    }
    // Counts the recorded question events, which are the exit questions asked by Finish, Cancel or
    // the close box.
    std::size_t Questions() const {
      return static_cast<std::size_t>(
          std::count_if(ui.events.begin(), ui.events.end(),
                        [](const auto& event) { return event.kind == "question"; }));
    }
  };

  // Answers the "Detect Modem" window, once it is up, as a person would: "Detect Modem", and
  // when it asks which of the two 56K modems it found, the given one.
  static void AnswerDetection(int32_t model) {
    // A zero-delay timer fires inside the modal loop of the dialog opened by the next click. It
    // first presses "Detect Modem". It then clicks the choice button only if the dialog is still
    // up and shows that button. LeasedLine picks "leasedLineButton"; any other model picks
    // "advancedButton".
    QTimer::singleShot(0, [model] {
      auto* dialog = qobject_cast<DetectModemDialogView*>(QApplication::activeModalWidget());
      // A failing QVERIFY here returns only from the lambda.
      QVERIFY(dialog != nullptr);
      auto button = [dialog](const char* name) {
        return dialog->findChild<QPushButton*>(QLatin1String(name));
      };
      QTest::mouseClick(button("detectButton"), Qt::LeftButton);
      const char* choice = model == LeasedLine ? "leasedLineButton" : "advancedButton";
      if (dialog->isVisible() && button(choice)->isVisible()) {
        QTest::mouseClick(button(choice), Qt::LeftButton);
      }
    });
  }

 private slots:
  // True rows leave the model list on auto-detection (entry 0), so leaving the Com page runs
  // detection. False rows pick the model by index and detect later, from the write page's header
  // band. "titles" lists the headers from the Com page to the write page.
  void everyModelFromOpenPageToFinish_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("detectOnComNext");  // else chosen by name, detected on the write page
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("written");
    const QString com = QStringLiteral("Communications Parameters");
    const QString modem = QStringLiteral("Modem Parameters");
    const QString write = QStringLiteral("Save/Write Your Configuration");
    QTest::newRow("model 1") << 1 << true << QStringList{com, modem, write}
                             << "General Purpose Modem Configuration Loaded";
    QTest::newRow("model 2") << 2 << true
                             << QStringList{com, QStringLiteral("Self-Dial Parameters"), modem,
                                            write}
                             << "Self-Dialing Modem Configuration Loaded";
    QTest::newRow("model 3") << 3 << false
                             << QStringList{com, QStringLiteral("RS485/RS232 Modem Parameters"),
                                            modem, write}
                             << "RS485/RS422 Modem Configuration Loaded";
    QTest::newRow("model 4") << 4 << false
                             << QStringList{com, QStringLiteral("Leased Line Configuration"), modem,
                                            write}
                             << "Leased Line Modem Configuration Loaded";
    QTest::newRow("model 5") << 5 << true
                             << QStringList{com, QStringLiteral("Advanced Feature Parameters"),
                                            modem, write}
                             << "Callback Security Configuration Loaded";
  }

  void everyModelFromOpenPageToFinish() {
    QFETCH(int, model);
    QFETCH(bool, detectOnComNext);
    QFETCH(QStringList, titles);
    QFETCH(QString, written);
    QTemporaryDir folder;
    Walk walk(model);

    walk.OpenPageList("country")->setCurrentText(QStringLiteral("Canada"));
    QCOMPARE(walk.sheet.open_page.CountryText(), std::string("Canada"));
    if (!detectOnComNext) {
      // The list index equals the model number, because entry 0 is auto-detection.
      walk.OpenPageList("modemType")->setCurrentIndex(model);
      QCOMPARE(walk.sheet.identity.model, int32_t{model});
    }
    walk.Click("nextButton");
    QCOMPARE(walk.HeaderTitle(), titles.front());
    if (detectOnComNext) {
      // Armed after arriving on the Com page; the first Next inside NextToWritePage opens the
      // dialog this answers.
      AnswerDetection(model);
    }
    QStringList passed{titles.front()};
    passed << walk.NextToWritePage();
    QCOMPARE(passed, titles);

    QToolButton* write_button = walk.Find<QToolButton>(PageId::Write, "writeButton");
    // The write button is enabled only after a detection, so only the rows that detected on the
    // Com page have it enabled here.
    QCOMPARE(write_button->isEnabled(), detectOnComNext);
    if (!detectOnComNext) {
      AnswerDetection(model);
      // A click on the write page's header band runs the detection answered by the timer armed
      // just above.
      QTest::mouseClick(walk.window->View(PageId::Write)->findChild<HeaderBandLabel*>(),
                        Qt::LeftButton);
      QCOMPARE(walk.HeaderTitle(), titles.back());
      QVERIFY(write_button->isEnabled());
    }
    QCOMPARE(walk.sheet.identity.model, int32_t{model});
    QCOMPARE(walk.sheet.identity.detected, 1);

    // For model 3 this gives "plant3". The button then reads "plant3.qmx", so saving appends the
    // extension, and the file keeps the description "North field".
    const std::string path = folder.filePath(QStringLiteral("plant%1").arg(model)).toStdString();
    walk.ui.file_choices = {FileChoice{path, "North field"}};
    walk.ClickOnPage(PageId::Write, "saveButton");
    QCOMPARE(walk.Find<QToolButton>(PageId::Write, "saveButton")->text(),
             QStringLiteral("Save Configuration File\n (plant%1.qmx)").arg(model));
    QCOMPARE(ReadConfigurationDescription(path + ".qmx"), std::string("North field"));

    // Emptying the events and the modem log leaves only what the write itself produces, for the
    // two checks below.
    walk.ui.events.clear();
    walk.modem->ClearLog();
    walk.ClickOnPage(PageId::Write, "writeButton");
    QCOMPARE(walk.ui.Messages(), std::vector<std::string>{written.toStdString()});
    QVERIFY(!walk.modem->Log().empty());

    // After a successful write, Finish accepts the window with no question.
    QSignalSpy accepted(walk.window.get(), &QDialog::accepted);
    walk.Click("finishButton");
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(walk.Questions(), std::size_t{0});
  }

  // The documentation and licence buttons ask the program's one help router.
  void openPageButtonsAskForHelp() {
    QTemporaryDir folder;
    QFile help_file(folder.filePath(QStringLiteral("orvant.chm")));
    QVERIFY(help_file.open(QIODevice::WriteOnly));
    help_file.close();
    std::vector<HtmlHelpCall> calls;
    HelpRouter help([&] { return folder.filePath(QStringLiteral("orvant-wizard")).toStdString(); },
                    [&](const std::string&, const HtmlHelpCall& call) {
                      calls.push_back(call);
                      return true;
                    });
    Walk walk(GeneralPurpose);
    walk.sheet.open_page.SetHelpRouter(&help);
    walk.ClickOnPage(PageId::Open, "documentationButton");
    QTest::mouseClick(walk.Find<QPushButton>(PageId::Open, "licenceButton"), Qt::LeftButton);
    // The recorded calls arrive in click order: documentation first, then licence.
    QCOMPARE(calls, (std::vector<HtmlHelpCall>{{0x00, 0}, {0x0F, 131500}}));
  }

  // A file opened on the open page: its lists show what it holds (choosing them there must not
  // count as a new choice: the retry delay it stores stays), its model's pages follow, and
  // Finish asks about the write.
  void loadedFileWalksItsModelAndFinishAsks() {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("site.qmx")).toStdString();
    {
      Walk before(LeasedLine);
      before.sheet.open_page.OnModemTypeSelected(ModelDisplayName(LeasedLine));
      before.sheet.open_page.OnCountrySelected("Australia");
      before.sheet.self_dial.current.retry_delay = 12000;
      QVERIFY(SaveConfiguration(before.sheet, path));
    }
    Walk walk(LeasedLine);
    walk.ui.file_choices = {FileChoice{path, ""}};
    walk.ClickOnPage(PageId::Open, "openButton");
    QCOMPARE(walk.OpenPageList("modemType")->currentText(),
             QStringLiteral("ORVANT-4 (Leased Line Industrial Modem)"));
    QCOMPARE(walk.OpenPageList("country")->currentText(), QStringLiteral("Australia"));
    // Loading fills the lists without counting as new choices, so the stored delay of 12000
    // survives.
    QCOMPARE(walk.sheet.self_dial.current.retry_delay, 12000);

    QCOMPARE(walk.NextToWritePage(),
             (QStringList{"Communications Parameters", "Leased Line Configuration",
                          "Modem Parameters", "Save/Write Your Configuration"}));
    // Opening a file detects nothing, so writing stays disabled, and the empty log shows the modem
    // saw no traffic.
    QVERIFY(!walk.Find<QToolButton>(PageId::Write, "writeButton")->isEnabled());
    QCOMPARE(walk.Find<QToolButton>(PageId::Write, "saveButton")->text(),
             QStringLiteral("Save Configuration File\n (site.qmx)"));
    QVERIFY(walk.modem->Log().empty());

    // Answering no to the exit question keeps the window open, so no finished signal is expected.
    walk.ui.answers = {false};
    QSignalSpy finished(walk.window.get(), &QDialog::finished);
    walk.Click("finishButton");
    QCOMPARE(finished.count(), 0);
    QCOMPARE(walk.ui.events.back().title, std::string("Exit Dalmore?"));
    QCOMPARE(walk.ui.events.back().text,
             std::string("Settings have not been written. Do you wish to exit?"));
  }
};

}  // namespace orvant::gui

// QTEST_MAIN creates the QApplication and runs each private slot. The moc include supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(orvant::gui::WizardWalkTest)
#include "wizard_walk_test.moc"
