#include "gui/file_preview_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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

  // At its first size the detail view shows a long project name and its date whole, and the
  // dialog opens in the folder it was asked for (or the nearest one above it that exists),
  // not in the folder an earlier dialog was left in.
  void opensInTheNamedFolderWithWholeNamesAndDates() {
    QTemporaryDir tools;
    const QString name = QStringLiteral("Pump station 7 north field 2026-12-28.qmx");
    QVERIFY(QDir(tools.path()).mkdir(QStringLiteral("Projects")));
    Write(tools.filePath(QStringLiteral("Projects/") + name));
    QTemporaryDir elsewhere;
    {
      // An earlier dialog left in another folder.
      FilePreviewDialog earlier(
          OpenConfigurationRequest(elsewhere.path().toStdString() + "/*.qmx"));
      earlier.show();
    }

    const std::string projects = tools.path().toStdString() + "/Projects";
    FilePreviewDialog dialog(OpenConfigurationRequest(projects + "/*.qmx"));
    dialog.show();
    QCOMPARE(dialog.directory().path().toStdString(), projects);
    // The detail view; what a column needs is what its widest text takes.
    QAbstractItemView* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view != nullptr);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    QApplication::processEvents();
    const QHeaderView* header = static_cast<QTreeView*>(view)->header();
    for (int column : {0, 3}) {  // name, date modified
      QVERIFY2(view->sizeHintForColumn(column) <= header->sectionSize(column),
               qPrintable(QStringLiteral("column %1 needs %2, has %3")
                              .arg(column)
                              .arg(view->sizeHintForColumn(column))
                              .arg(header->sectionSize(column))));
    }
    QVERIFY(header->sectionViewportPosition(3) + header->sectionSize(3) <=
            view->viewport()->width());

    // A fresh installation without its Projects folder: the tools folder above it.
    FilePreviewDialog fresh(SaveConfigurationRequest(
        elsewhere.path().toStdString() + "/VELNOR Tools/Projects/*.qmx", ""));
    QCOMPARE(fresh.directory().path(), elsewhere.path());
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
