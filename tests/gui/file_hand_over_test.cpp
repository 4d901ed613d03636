#include <QDialog>
#include <QLabel>
#include <QTest>
#include <future>
#include <memory>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "app/single_instance.h"
#include "gui/file_hand_over.h"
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

    Harness() {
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
    // The later copy's request, answered while the window's events run.
    bool HandOver(const std::string& file) {
      auto asked =
          std::async(std::launch::async, [&] { return later->RequestActivation(file, 3000); });
      while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
