#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <future>
#include <memory>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "app/single_instance.h"
#include "gui/file_hand_over.h"
#include "gui/qt_ui.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// A later copy of the wizard hands its file to the running window over the real socket; the
// window opens it when nothing else is in the way.
class FileHandOverTest : public QObject {
  Q_OBJECT

 private:
  struct Harness : testing::WizardHarness {
    app_test::TempDir runtime;
    app_test::TempDir files;
    std::unique_ptr<SingleInstance> first = SingleInstance::Acquire(runtime.path());
    std::unique_ptr<SingleInstance> later = SingleInstance::Acquire(runtime.path());
    FileHandOver* hand_over = nullptr;

    Harness() { Show(); }
    // A simulated modem of `model` on COM1.
    explicit Harness(int32_t model) : WizardHarness(model) { Show(); }
    void Show() {
      sheet.Start();
      MakeWindow();
      hand_over = new FileHandOver(*first, *window);
      window->show();
      app_test::WriteFile(files / "plant.qmx",
                          "[Modem Settings]\r\nModem Type=ORVANT-4 (Leased Line Industrial "
                          "Modem)\r\nCountry=Canada\r\n");
    }
    // The window's hand-over listens on the first copy's socket: the window goes first.
    ~Harness() { window.reset(); }
    // The later copy's request, answered while the window's events run (only those a modem
    // job lets through, when `flags` say so).
    bool HandOver(const std::string& file,
                  QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
      auto asked =
          std::async(std::launch::async, [&] { return later->RequestActivation(file, 3000); });
      while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(flags, 20);
      }
      return asked.get();
    }
    void GoToWritePage() {
      sheet.open_page.OnModemTypeSelected(ModelDisplayName(GeneralPurpose));
      while (sheet.Next()) {
      }
      window->ShowActivePage();
    }
  };

 private slots:
  void handedOverFileOpensOnTheOpenPage() {
    Harness harness;
    QVERIFY(harness.first && harness.first->IsPrimary() && harness.first->ListenFd() >= 0);
    harness.GoToWritePage();
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Save/Write Your Configuration"));

    QVERIFY(harness.HandOver(harness.files / "plant.qmx"));
    QTRY_COMPARE(harness.sheet.app.current_file_path, harness.files / "plant.qmx");
    QCOMPARE(harness.sheet.identity.model, LeasedLine);
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Welcome to the Modem Wizard"));
    QVERIFY(harness.ui.events.empty());
  }

  void unsavedSettingsAreGivenUpOnlyAfterYes() {
    Harness harness;
    harness.GoToWritePage();
    harness.sheet.modem.MarkEdited();
    harness.ui.answers = {false};
    QVERIFY(harness.HandOver(harness.files / "plant.qmx"));
    QTRY_COMPARE(harness.ui.events.size(), std::size_t{1});
    QCOMPARE(harness.ui.events[0].title, std::string("Open Configuration File"));
    QCOMPARE(harness.sheet.identity.model, GeneralPurpose);
    QCOMPARE(harness.HeaderTitle(), QStringLiteral("Save/Write Your Configuration"));

    harness.ui.answers = {true};
    QVERIFY(harness.HandOver(harness.files / "plant.qmx"));
    QTRY_COMPARE(harness.sheet.identity.model, LeasedLine);
    QCOMPARE(harness.ui.events.size(), std::size_t{2});
  }

  // A file handed over while the write's progress window is up (its painting turns the event
  // loop) waits until the write has returned: what the success box names and the written
  // flags belong to the configuration that was written. Then the usual question comes, and
  // Yes opens the file.
  void fileHandedOverDuringAWriteOpensAfterTheWrite() {
    Harness harness(GeneralPurpose);
    harness.GoToWritePage();
    harness.sheet.identity = {GeneralPurpose, 1, "Rev 2", 0};
    harness.sheet.write_page.RefreshWritePage();
    harness.window->ShowActivePage();
    harness.sheet.modem.MarkEdited();
    harness.ui.answers = {true};
    QtUi qt_ui;
    bool handed_over = false;
    harness.ui.progress_windows = [&] {
      auto shown = qt_ui.OpenProgressWindow();
      if (!handed_over) {
        handed_over =
            harness.HandOver(harness.files / "plant.qmx", QEventLoop::ExcludeUserInputEvents);
      }
      return shown;
    };
    QTest::mouseClick(harness.Find<QToolButton>(PageId::Write, "writeButton"), Qt::LeftButton);
    QVERIFY(handed_over);
    QCOMPARE(harness.hand_over->PendingFile(), harness.files / "plant.qmx");
    QCOMPARE(harness.sheet.app.current_file_path, std::string());
    QCOMPARE(harness.ui.Messages(),
             std::vector<std::string>{"General Purpose Modem Configuration Loaded"});
    QCOMPARE(harness.sheet.identity.model, GeneralPurpose);
    QCOMPARE(harness.sheet.com.written, 1);
    QCOMPARE(harness.sheet.modem.written, 1);
    QCOMPARE(harness.modem->Log().back().bytes, std::string("AT&W0\r\n"));

    QTRY_COMPARE(harness.sheet.app.current_file_path, harness.files / "plant.qmx");
    QCOMPARE(harness.sheet.identity.model, LeasedLine);
    QCOMPARE(harness.ui.events.back(),
             (testing::RecordingUi::Event{"question", "Open Configuration File",
                                          "Settings have not been saved. Do you wish to open " +
                                              harness.files / "plant.qmx" + "?"}));
  }

  // A file that comes while a dialog is open waits for it to close; the latest one counts.
  void fileWaitsWhileAnotherDialogIsOpen() {
    Harness harness;
    QDialog dialog(harness.window.get());
    dialog.setModal(true);
    dialog.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&dialog));

    QVERIFY(harness.HandOver(harness.files / "missing.qmx"));
    QVERIFY(harness.HandOver(harness.files / "plant.qmx"));
    QTest::qWait(500);
    QCOMPARE(harness.hand_over->PendingFile(), harness.files / "plant.qmx");
    QCOMPARE(harness.sheet.app.current_file_path, std::string());

    dialog.close();
    QTRY_COMPARE(harness.sheet.app.current_file_path, harness.files / "plant.qmx");
    // The missing file was replaced before it was tried: no "File not found" came up.
    QVERIFY(harness.ui.events.empty());
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::FileHandOverTest)
#include "file_hand_over_test.moc"
