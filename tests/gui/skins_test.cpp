/*
 * Checks how skins reach the widgets, whether they come from the skin file or from records edited
 * on the sheet. It covers page backgrounds through SkinPainter, button text colours and look
 * properties, check and option graphics drawn by SkinStyle, and the detection and Skin Selection
 * dialogs. Most tests build a Harness and change SkinRecord fields before Open, so the pages are
 * made with them. They then show pages and compare the painted brushes with built-in bitmaps or
 * test pictures. The helpers convert images to one pixel format so they compare exactly, and keep
 * the application style scoped to one test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <memory>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "app/paths.h"
#include "gui/backgrounds.h"
#include "gui/check_graphics.h"
#include "gui/detect_modem_dialog_view.h"
#include "gui/page_view.h"
#include "gui/skin_painter.h"
#include "gui/skin_selection_dialog.h"
#include "gui/skin_style.h"
#include "gui/wizard_harness.h"
#include "gui/wizard_window.h"
#include "support/recording_ui.h"
#include "support/sheet_fixture.h"
#include "wizard/detect_modem_dialog.h"
#include "wizard/skin_selection.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// What a painter fills its window with, as one image (the tile, or the placed picture).
QImage PaintedImage(QWidget* window) {
  // Both sides of each comparison go to RGB32, so images from different sources compare pixel for
  // pixel.
  return SkinPainter::Of(window)->Brush().texture().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Rgb32(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// A small picture file the wizard can read: a red square.
QString RedPicture(const QTemporaryDir& folder) {
  // A 12x8 red image saved as PNG; the result of save is not checked here.
  QImage red(12, 8, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const QString path = folder.filePath(QStringLiteral("red.png"));
  red.save(path);
  return path;
}

// Installs the wizard's style on the application for one test and puts the plain style back
// however the test ends, before the skins the style reads go away.
class ScopedSkinStyle {
 public:
  // QApplication owns each style set and deletes the one replaced; the destructor installs Fusion
  // so the SkinStyle is removed before the skins it reads.
  explicit ScopedSkinStyle(const SkinSet& skins) { QApplication::setStyle(new SkinStyle(skins)); }
  ~ScopedSkinStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  // Copying is deleted so only one object puts the style back.
  ScopedSkinStyle(const ScopedSkinStyle&) = delete;
  ScopedSkinStyle& operator=(const ScopedSkinStyle&) = delete;
};

}  // namespace

// The looks on the real window: backgrounds, button colours and looks, the check graphics drawn
// by the style, the detection dialog's skin and the Skin Selection dialog run from the open page.
class SkinsTest : public QObject {
  Q_OBJECT

 private:
  struct Harness : testing::WizardHarness {
    // Kept apart from construction so tests can edit skin records before the window and pages
    // exist; 640x480 fixes the size the backgrounds are drawn for.
    void Open() {
      sheet.Start();
      MakeWindow();
      window->resize(640, 480);
      window->show();
    }
  };

 private slots:
  // Three skins read from "modemwiz.ini": none at all (every part stone, tiled, with black and
  // grey button text), the wizard graphic with lamps, and a picture with "No Graphic" on the
  // frame and the COM page. With ORVANT_SCREENSHOT_DIR set, every page and the detection
  // dialog are also saved there as pictures for a person to look over.
  void everyPageAndTheDetectionDialogWearTheirSkin_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QColor>("text");
    QTest::newRow("no file") << QStringLiteral("default") << QByteArray() << QColor(0, 0, 0);
    // Every skin gets BackgroundType 1 and one text colour; the QColor at the end of the row is
    // the button colour expected from it.
    QByteArray wizard =
        "[Skin - LEDs]\r\nOn=4\r\nOff=5\r\nSelected=17\r\nUnselected=18\r\n"
        "Disabled=16\r\n";
    for (std::string_view skin : kSkinNames) {
      wizard += "[Skin - " + QByteArray(skin.data(), static_cast<qsizetype>(skin.size())) +
                "]\r\nBackgroundType=1\r\nTextColor=9126400\r\n";
    }
    QTest::newRow("wizard") << QStringLiteral("wizard") << wizard << QColor(0, 66, 139);
    // BackgroundType -1 on Main and Com and 0 elsewhere, each with the placeholder path and
    // ButtonTrackLook 0; the expected button colour again ends the row.
    QByteArray picture = "[Skin - LEDs]\r\nOn=0\r\nOff=1\r\nSelected=14\r\nUnselected=15\r\n";
    for (std::string_view skin : kSkinNames) {
      const bool plain = skin == "Main" || skin == "Com";
      // @PICTURE@ is replaced by the sunset's path when the file is written.
      picture += "[Skin - " + QByteArray(skin.data(), static_cast<qsizetype>(skin.size())) +
                 "]\r\nBackgroundType=" + (plain ? "-1" : "0") +
                 "\r\nBackgroundPath=@PICTURE@\r\nBackgroundStyle=10\r\nTextColor=120\r\n"
                 "ButtonTrackLook=0\r\n";
    }
    QTest::newRow("picture") << QStringLiteral("picture") << picture << QColor(120, 0, 0);
  }

  void everyPageAndTheDetectionDialogWearTheirSkin() {
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QColor, text);
    app_test::TempDir config;
    app_test::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    // A sunset picture, smaller than a page, with a marked bottom-right corner.
    QImage sunset(160, 100, QImage::Format_RGB32);
    sunset.fill(QColor(250, 214, 160));
    sunset.setPixelColor(159, 99, QColor(20, 120, 40));
    const QString picture_path = QString::fromStdString(config / "sunset.png");
    QVERIFY(sunset.save(picture_path));
    // The "no file" row writes nothing, so Load finds no skin file to read.
    if (!file.isEmpty()) {
      QVERIFY(MakeConfigDirectory());
      QFile ini(QString::fromStdString(SkinFilePath()));
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write(file.replace("@PICTURE@", picture_path.toUtf8()));
      ini.close();
    }

    Harness harness;
    harness.sheet.skins.Load(SkinFilePath());
    // Installed after Load and before Open, so widgets are created with the loaded skins.
    const ScopedSkinStyle style(harness.sheet.skins);
    harness.Open();
    const QString shots = qEnvironmentVariable("ORVANT_SCREENSHOT_DIR");
    // For each page the painter must paint a graphic exactly when the page's record says it paints
    // a background.
    for (int index = 0; index < kPageCount; ++index) {
      const auto page = static_cast<PageId>(index);
      PageView* view = harness.ShowPage(page);
      QApplication::processEvents();
      const SkinRecord& record = harness.sheet.skins.Record(SkinOwnerOf(page));
      const QString where = QStringLiteral("%1, page %2").arg(name).arg(index);
      QVERIFY2(SkinPainter::Of(view)->PaintsGraphic() == record.PaintsBackground(),
               qPrintable(where));
      // Without a picture path the brush must match the built-in bitmap the record picks for 24;
      // with a path it must be the sunset, known by its green bottom-right pixel.
      if (record.background_path.empty() && record.PaintsBackground()) {
        QVERIFY2(PaintedImage(view) == Rgb32(BuiltInBackground(record.BackgroundBitmapId(24))),
                 qPrintable(where));
      } else if (record.PaintsBackground()) {
        const QImage painted = PaintedImage(view);
        QVERIFY2(
            painted.pixelColor(painted.width() - 1, painted.height() - 1) == QColor(20, 120, 40),
            qPrintable(where));
      }
      // Check boxes and radio buttons are skipped; every other button must use the row's colour
      // when active and grey 128,128,128 when disabled.
      for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
          continue;
        }
        QVERIFY2(button->palette().color(QPalette::Active, QPalette::ButtonText) == text,
                 qPrintable(where + QLatin1Char(' ') + button->objectName()));
        QVERIFY2(button->palette().color(QPalette::Disabled, QPalette::ButtonText) ==
                     QColor(128, 128, 128),
                 qPrintable(where + QLatin1Char(' ') + button->objectName()));
      }
      if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        harness.window->grab().save(
            QDir(shots).filePath(QStringLiteral("skin-%1-page%2.png").arg(name).arg(index)));
      }
    }
    {
      // In its own block, so the dialog is destroyed before the window it is parented to.
      DetectModemDialog model(harness.sheet);
      DetectModemDialogView detect(model, harness.window.get());
      detect.show();
      QApplication::processEvents();
      QCOMPARE(SkinPainter::Of(&detect)->PaintsGraphic(), true);
      if (!shots.isEmpty()) {
        detect.grab().save(QDir(shots).filePath(QStringLiteral("skin-%1-detect.png").arg(name)));
      }
    }
  }

  void pictureFileOverridesTheGraphicAndAnEmptyPathRestoresIt() {
    QTemporaryDir folder;
    Harness harness;
    SkinRecord& com = harness.sheet.skins.Record(SkinOwner::Com);
    com.background_type = kWizardGraphic;
    com.background_path = folder.filePath(QStringLiteral("red.png")).toStdString();
    // The record points at red.png before it exists; the file is written before Open, so it is
    // there when the page is first skinned.
    RedPicture(folder);
    harness.Open();
    PageView* view = harness.ShowPage(PageId::Com);
    QCOMPARE(PaintedImage(view).pixelColor(3, 3), QColor(255, 0, 0));

    // Clearing the path and calling ApplySkin again returns the page to the built-in wizard bitmap
    // without reopening it.
    com.background_path.clear();
    view->ApplySkin();
    QCOMPARE(PaintedImage(view), Rgb32(BuiltInBackground(kWizardBitmapDeep)));
  }

  void unreadablePictureFallsBackToTheBuiltInGraphic() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    SkinRecord record;
    record.background_path = path.toStdString();
    // A file that cannot be decoded sets file_unreadable and yields the built-in stone bitmap for
    // a default record.
    const SkinPicture picture = LoadSkinPicture(record, 24);
    QVERIFY(picture.file_unreadable);
    QCOMPARE(Rgb32(picture.image), Rgb32(BuiltInBackground(kStoneBitmapDeep)));
  }

  void noGraphicOnOnePageLeavesTheOthers() {
    Harness harness;
    // Only Modem1 gets kNoGraphic: its page paints a solid brush and no graphic, while the COM
    // page keeps a tiled texture.
    harness.sheet.skins.Record(SkinOwner::Modem1).background_type = kNoGraphic;
    harness.Open();
    PageView* modem = harness.ShowPage(PageId::GeneralModem);
    QCOMPARE(SkinPainter::Of(modem)->Brush().style(), Qt::SolidPattern);
    QVERIFY(!SkinPainter::Of(modem)->PaintsGraphic());
    PageView* com = harness.ShowPage(PageId::Com);
    QCOMPARE(SkinPainter::Of(com)->Brush().style(), Qt::TexturePattern);
  }

  void picturePlacementFollowsTheStyle() {
    // A 10x10 red picture on a 40x30 window; each style must cover its anchor pixel and leave the
    // pixel in the other column the plain colour. Centred, the square spans x 15–24 and y 10–19,
    // which holds (20,15) but not (0,0).
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    const QColor plain(200, 200, 200);
    const QSize window(40, 30);
    struct Case {
      BackgroundStyle style;
      QPoint red;    // a pixel the picture covers
      QPoint plain;  // a pixel it does not
    };
    const Case cases[] = {
        {BackgroundStyle::TopLeft, {0, 0}, {39, 29}},
        {BackgroundStyle::TopCenter, {20, 0}, {0, 0}},
        {BackgroundStyle::TopRight, {39, 0}, {0, 0}},
        {BackgroundStyle::LeftCenter, {0, 15}, {0, 0}},
        {BackgroundStyle::Center, {20, 15}, {0, 0}},
        {BackgroundStyle::RightCenter, {39, 15}, {39, 0}},
        {BackgroundStyle::BottomLeft, {0, 29}, {0, 0}},
        {BackgroundStyle::BottomCenter, {20, 29}, {20, 0}},
        {BackgroundStyle::BottomRight, {39, 29}, {0, 29}},
    };
    for (const Case& c : cases) {
      const QImage placed = ComposeBackground(picture, c.style, window, plain);
      const QString name = QString::number(static_cast<int>(c.style));
      QVERIFY2(placed.size() == window, qPrintable(name));
      QVERIFY2(placed.pixelColor(c.red) == QColor(255, 0, 0), qPrintable(name));
      QVERIFY2(placed.pixelColor(c.plain) == plain, qPrintable(name));
    }
    // Stretch fills the whole window, so opposite corners are both red.
    const QImage stretched = ComposeBackground(picture, BackgroundStyle::Stretch, window, plain);
    QCOMPARE(stretched.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(stretched.pixelColor(39, 29), QColor(255, 0, 0));
    // A tile is the picture itself; the painter repeats it.
    QCOMPARE(ComposeBackground(picture, BackgroundStyle::Tile, window, plain), picture);
  }

  void checkBoxesAndOptionButtonsDrawTheChosenGraphics() {
    SkinSet skins;
    // With Off set to 40, outside the table, an unchecked enabled check box is expected to draw
    // graphic 13; every disabled case draws from position 3, ticked and clear told apart by
    // DisabledCheckGraphicImage.
    skins.graphics.positions = {6, 7, 14, 15, 3};
    skins.graphics.Position(CheckUse::Off) = 40;  // out of the table: the default clear box
    SkinStyle style(skins);
    struct Case {
      bool option_button;
      bool checked;
      bool enabled;
      int position;
    };
    const Case cases[] = {{false, true, true, 6},  {false, false, true, 13},
                          {true, true, true, 14},  {true, false, true, 15},
                          {false, true, false, 3}, {false, false, false, 3},
                          {true, true, false, 3},  {true, false, false, 3}};
    // A disabled box keeps its grey and still tells ticked from clear.
    std::map<std::pair<bool, bool>, QImage> disabled;
    for (const Case& c : cases) {
      std::unique_ptr<QAbstractButton> button;
      if (c.option_button) {
        button = std::make_unique<QRadioButton>();
      } else {
        button = std::make_unique<QCheckBox>();
      }
      // A widget does not take ownership of a style set on it; the local style outlives each
      // button, which is destroyed at the end of its loop pass.
      button->setStyle(&style);
      button->setChecked(c.checked);
      button->setEnabled(c.enabled);
      button->resize(16, 16);
      const QImage drawn = Rgb32(button->grab().toImage());
      QImage expected(16, 16, QImage::Format_RGB32);
      expected.fill(button->palette().color(QPalette::Window));
      QPainter painter(&expected);
      painter.drawImage(0, 0,
                        c.enabled ? CheckGraphicImage(c.position)
                                  : DisabledCheckGraphicImage(c.position, c.checked));
      painter.end();
      // Two pixels, centre and lower left, are compared against the graphic drawn over the window
      // colour.
      QVERIFY2(drawn.pixelColor(8, 8) == expected.pixelColor(8, 8),
               qPrintable(QStringLiteral("graphic %1").arg(c.position)));
      QVERIFY2(drawn.pixelColor(5, 10) == expected.pixelColor(5, 10),
               qPrintable(QStringLiteral("graphic %1").arg(c.position)));
      if (!c.enabled) {
        disabled[{c.option_button, c.checked}] = drawn;
      }
    }
    // Ticked and clear disabled graphics must differ somewhere, yet share the grey at (8,2) near
    // the top.
    for (const bool option_button : {false, true}) {
      const QImage& on = disabled[{option_button, true}];
      const QImage& off = disabled[{option_button, false}];
      QVERIFY(on != off);
      // The grey of the disabled graphic stays around the mark.
      QCOMPARE(on.pixelColor(8, 2), off.pixelColor(8, 2));
    }
  }

  void imageButtonsTakeTheLooksAndColours() {
    Harness harness;
    SkinRecord& record = harness.sheet.skins.Record(SkinOwner::Modem1);
    // Colours and hyper look are set before Open so the page is built with them.
    record.text_colour = ColourValue(Rgb{0, 0, 160});
    record.disabled_text_colour = ColourValue(Rgb{200, 150, 150});
    record.button_hyper_look = 0;
    harness.Open();
    PageView* view = harness.ShowPage(PageId::GeneralModem);
    auto* restore = view->findChild<QPushButton*>(QStringLiteral("restoreButton"));
    QVERIFY(restore != nullptr);
    QCOMPARE(restore->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 160));
    QCOMPARE(restore->palette().color(QPalette::Disabled, QPalette::ButtonText),
             QColor(200, 150, 150));
    // Track look is on though the test did not set it, and with hyper look off the cursor stays an
    // arrow.
    QVERIFY(restore->property(kTrackLookProperty).toBool());
    QVERIFY(!restore->property(kHyperLookProperty).toBool());
    QCOMPARE(restore->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!restore->icon().isNull());

    // The look changes at the page's next activation after the change, not before.
    record.button_hyper_look = 1;
    // Marking the change alone leaves the button as it was; leaving the page and coming back
    // applies it, bringing the hand cursor with hyper look.
    harness.sheet.skins.MarkApplyPending(SkinOwner::Modem1);
    QVERIFY(!restore->property(kHyperLookProperty).toBool());
    harness.ShowPage(PageId::Com);
    harness.ShowPage(PageId::GeneralModem);
    QVERIFY(restore->property(kHyperLookProperty).toBool());
    QCOMPARE(restore->cursor().shape(), Qt::PointingHandCursor);
    // The frame's own buttons keep their plain look.
    auto* next = harness.window->findChild<QPushButton*>(QStringLiteral("nextButton"));
    // An invalid property means it was never set on the frame's buttons.
    QVERIFY(!next->property(kTrackLookProperty).isValid());
  }

  void detectionDialogWearsTheDetectSkinWhenItOpens() {
    Harness harness;
    SkinRecord& detect = harness.sheet.skins.Record(SkinOwner::Detect);
    detect.background_type = kWizardGraphic;
    detect.text_colour = ColourValue(Rgb{0, 100, 0});
    const ScopedSkinStyle style(harness.sheet.skins);
    // The Detect record is changed before the model and view exist; the view is shown without a
    // parent.
    DetectModemDialog model(harness.sheet);
    DetectModemDialogView view(model);
    view.show();
    QCOMPARE(PaintedImage(&view), Rgb32(BuiltInBackground(kWizardBitmapDeep)));
    auto* intro = view.findChild<QLabel*>(QStringLiteral("introText"));
    QCOMPARE(intro->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 100, 0));
  }

  void versionTextOpensSkinSelectionAndOkRedressesFrameAndOpenPage() {
    app_test::TempDir config;
    app_test::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    Harness harness;
    harness.Open();
    harness.ShowPage(PageId::Open);
    bool dialog_seen = false;
    // Queued before clicking the version text, which opens the modal dialog; if no modal dialog is
    // up when it fires, dialog_seen stays false and the test fails.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<SkinSelectionDialogView*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return;
      }
      dialog_seen = true;
      // The frame is the first entry: no graphic for it, then the open page's wizard graphic.
      dialog->findChild<QRadioButton*>(QStringLiteral("noGraphic"))->click();
      auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("pageList"));
      // Rows follow SkinOwner order, so the open page's row is its SkinOwner value.
      pages->setCurrentRow(static_cast<int>(SkinOwner::Open));
      dialog->findChild<QRadioButton*>(QStringLiteral("wizardGraphic"))->click();
      dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    auto* version =
        harness.window->View(PageId::Open)->findChild<QLabel*>(QStringLiteral("versionText"));
    QVERIFY(version != nullptr);
    QTest::mouseClick(version, Qt::LeftButton);
    QVERIFY(dialog_seen);
    // After OK the frame paints no graphic, the open page shows the wizard bitmap at once, the
    // skin file exists under the redirected config home and nothing was reported through the UI.
    QVERIFY(!SkinPainter::Of(harness.window.get())->PaintsGraphic());
    QCOMPARE(PaintedImage(harness.window->View(PageId::Open)),
             Rgb32(BuiltInBackground(kWizardBitmapDeep)));
    QVERIFY(QFile::exists(QString::fromStdString(SkinFilePath())));
    QVERIFY(harness.ui.events.empty());
  }

  void skinSelectionWindowFollowsItsModel() {
    testing::RecordingUi ui;
    VirtualClock clock;
    testing::NoLines lines;
    WizardSheet sheet(ui, clock, lines);
    SkinSelectionDialog model(sheet);
    SkinSelectionDialogView view(model);
    auto* text_colour = view.findChild<QPushButton*>(QStringLiteral("textColourButton"));
    auto* track = view.findChild<QCheckBox*>(QStringLiteral("trackLook"));
    // Text colour and track look start disabled and become enabled once row 2 is chosen.
    QVERIFY(!text_colour->isEnabled());
    QVERIFY(!track->isEnabled());
    view.findChild<QListWidget*>(QStringLiteral("pageList"))->setCurrentRow(2);
    QVERIFY(text_colour->isEnabled());
    QVERIFY(track->isEnabled());

    auto* on = view.findChild<QComboBox*>(QStringLiteral("onGraphic"));
    on->setCurrentIndex(4);
    // Choosing entry 4 writes position 4 to the dialog's working copy and the preview icon shows
    // graphic 4.
    QCOMPARE(model.Working().graphics.Position(CheckUse::On), 4);
    const QImage shown = Rgb32(
        view.findChild<QToolButton*>(QStringLiteral("onPreview"))->icon().pixmap(16).toImage());
    QCOMPARE(shown, Rgb32(CheckGraphicImage(4)));

    auto* style = view.findChild<QComboBox*>(QStringLiteral("backgroundStyle"));
    style->setCurrentIndex(static_cast<int>(BackgroundStyle::Center));
    // The style change shows in the dialog's record only; the sheet's Com record stays Tile.
    QCOMPARE(model.ShownRecord().DrawingStyle(), BackgroundStyle::Center);
    QCOMPARE(sheet.skins.Record(SkinOwner::Com).DrawingStyle(), BackgroundStyle::Tile);
  }
};

}  // namespace orvant::gui

QTEST_MAIN(orvant::gui::SkinsTest)
#include "skins_test.moc"
