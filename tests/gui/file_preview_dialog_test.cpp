#include "gui/file_preview_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "pages/file_preview.h"

namespace orvant::gui {

// The configuration file dialog must never cost the person work: opening takes only a file
// that is there, saving over a file asks first (also when the name was typed without its
// extension), and what is typed in the description comes back with the choice.
class FilePreviewDialogTest : public QObject {
  Q_OBJECT

 private:
  // The dialog's "Open" or "Save" button.
  static QAbstractButton* AcceptButton(FilePreviewDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : buttons->buttons()) {
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        return button;
      }
    }
    return nullptr;
  }

  static void TypeName(FilePreviewDialog& dialog, const QString& name) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
  }

  // Clicks "Open" or "Save"; a question that comes up is answered with `answer`. Gives the
  // question's text, empty when none came.
  static QString ClickAccept(FilePreviewDialog& dialog, QMessageBox::StandardButton answer) {
    QString asked;
    QTimer answering;
    answering.setSingleShot(true);
    connect(&answering, &QTimer::timeout, [&asked, answer] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->text();
        box->button(answer)->click();
      }
    });
    answering.start(0);
    AcceptButton(dialog)->click();
    return asked;
  }

  static void Write(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Modem Settings]\r\nDescription=Pump station 7\r\n");
  }

 private slots:
  void openingRefusesANameOfAMissingFile() {
    QTemporaryDir folder;
    Write(folder.filePath(QStringLiteral("plant.qmx")));
    FilePreviewDialog dialog(OpenConfigurationRequest(folder.path().toStdString() + "/*.qmx"));
    dialog.show();
    TypeName(dialog, QStringLiteral("typo.qmx"));
    QVERIFY(!AcceptButton(dialog)->isEnabled());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.Choice(), std::nullopt);

    TypeName(dialog, QStringLiteral("plant.qmx"));
    QVERIFY(AcceptButton(dialog)->isEnabled());
    QCOMPARE(ClickAccept(dialog, QMessageBox::Ok), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Choice()->path, folder.filePath(QStringLiteral("plant.qmx")).toStdString());
  }

  void savingOverAFileAsksFirstAndAddsTheExtension() {
    QTemporaryDir folder;
    Write(folder.filePath(QStringLiteral("plant.qmx")));
    FilePreviewDialog dialog(
        SaveConfigurationRequest(folder.path().toStdString() + "/*.qmx", "Pump station 7"));
    dialog.show();
    QVERIFY(!dialog.DescriptionEdit()->isReadOnly());
    QCOMPARE(dialog.DescriptionEdit()->toPlainText(), QStringLiteral("Pump station 7"));
    dialog.DescriptionEdit()->setPlainText(QStringLiteral("Pump station 8\nNorth field"));

    TypeName(dialog, QStringLiteral("plant"));
    QCOMPARE(ClickAccept(dialog, QMessageBox::No),
             QStringLiteral("plant.qmx already exists.\nDo you want to replace it?"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(ClickAccept(dialog, QMessageBox::Yes),
             QStringLiteral("plant.qmx already exists.\nDo you want to replace it?"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::optional<FileChoice> choice = dialog.Choice();
    QVERIFY(choice.has_value());
    QCOMPARE(choice->path, folder.filePath(QStringLiteral("plant.qmx")).toStdString());
    QCOMPARE(choice->description, std::string("Pump station 8\r\nNorth field"));
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::FilePreviewDialogTest)
#include "file_preview_dialog_test.moc"
