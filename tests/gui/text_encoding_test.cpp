#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/clock.h"
#include "file/configuration_file.h"
#include "gui/page_view.h"
#include "gui/qt_text.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

// The window's two kinds of text: configuration values in Windows-1252, paths in UTF-8.
class TextEncodingTest : public QObject {
  Q_OBJECT

 private:
  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private slots:
  void configurationTextIsWindows1252() {
    QCOMPARE(ToQt("M\xFCller \x80 \x9F"), QStringLiteral("Müller € Ÿ"));
    QCOMPARE(FromQt(QStringLiteral("Grüße € – ok")), std::string("Gr\xFC\xDF"
                                                                 "e \x80 \x96 ok"));
    // Every byte comes back as it was, the five the code page leaves unused too.
    std::string every_byte;
    for (int byte = 1; byte < 256; ++byte) {
      every_byte.push_back(static_cast<char>(byte));
    }
    QCOMPARE(FromQt(ToQt(every_byte)), every_byte);
    // What the code page cannot hold becomes "?".
    QCOMPARE(FromQt(QStringLiteral("Łódź 日")), std::string("?\xF3"
                                                            "d? ?"));
  }

  void systemTextIsUtf8() {
    QCOMPARE(SystemTextToQt("/tmp/Gr\xC3\xBC\xC3\x9F"
                            "e.qmx"),
             QStringLiteral("/tmp/Grüße.qmx"));
    QCOMPARE(SystemTextFromQt(QStringLiteral("/dev/ttyÜSB0")), std::string("/dev/tty\xC3\x9CSB0"));
  }

  // A file the Windows wizard wrote (Windows-1252 values) in a folder and under a name with
  // UTF-8 letters: the fields show the values, the save button the name, and a save that
  // changed nothing writes the same bytes.
  void windowsFileUnderAUtf8NameShowsAndSavesUnchanged() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Müller")));
    const QString qt_path = folder.filePath(QStringLiteral("Müller/Grüße.qmx"));
    const std::string path = qt_path.toStdString();

    testing::RecordingUi ui;
    VirtualClock clock;
    testing::NoLines lines;
    WizardSheet sheet{ui, clock, lines};
    sheet.LoadFactoryDefaults();
    Configuration config = sheet.FactoryConfiguration();
    config.modem_type = ModelDisplayName(Advanced56K);
    config.description = "Station M\xFCller\r\nC:\\Anlagen\\Nord";
    config.modem.user_command = "AT S0=2 ;\x80 Geb\xFChr";
    config.advanced.callback_phone_number = "0049 \xB7 555";
    // Saved twice: a save over a file puts the sections it clears at the end, once.
    QVERIFY(!SaveConfigurationFile(path, config).has_value());
    QVERIFY(!SaveConfigurationFile(path, config).has_value());
    const QByteArray before = ReadBytes(qt_path);
    QVERIFY(before.contains("User String=AT S0=2 ;\x80 Geb\xFChr\r\n"));

    auto window = std::make_unique<WizardWindow>(sheet, "C");
    window->show();
    sheet.Start();
    window->ShowActivePage();
    ui.file_choices = {FileChoice{path, ""}};
    QTest::mouseClick(window->View(PageId::Open)->findChild<QToolButton*>("openButton"),
                      Qt::LeftButton);
    QCOMPARE(sheet.app.current_file_path, path);

    sheet.SetActivePage(PageId::Advanced);
    window->ShowActivePage();
    QCOMPARE(window->View(PageId::Advanced)->findChild<QLineEdit*>("callbackPhone")->text(),
             QStringLiteral("0049 · 555"));
    sheet.SetActivePage(PageId::GeneralModem);
    window->ShowActivePage();
    QCOMPARE(window->View(PageId::GeneralModem)->findChild<QLineEdit*>("userCommand")->text(),
             QStringLiteral("AT S0=2 ;€ Gebühr"));
    // An edit on the page commits every field of it; twice gives the value back.
    auto* echo = window->View(PageId::GeneralModem)->findChild<QCheckBox*>("disableCommandEcho");
    echo->click();
    echo->click();
    QCOMPARE(sheet.modem.current.user_command, config.modem.user_command);

    sheet.SetActivePage(PageId::Write);
    window->ShowActivePage();
    auto* save = window->View(PageId::Write)->findChild<QToolButton*>("saveButton");
    QCOMPARE(save->text(), QStringLiteral("Save Configuration File\n (Grüße.qmx)"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(ui.Messages(), std::vector<std::string>{});
    QCOMPARE(ReadBytes(qt_path), before);
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::TextEncodingTest)
#include "text_encoding_test.moc"
