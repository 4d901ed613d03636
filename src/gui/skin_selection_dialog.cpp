/*
 * Builds the skin selection window and keeps it in step with a SkinSelectionDialog model. Each
 * widget's user signal calls one model handler and then Refresh. Refresh reads model_.Controls()
 * and copies it back onto every widget, blocking signals where a programmatic change would
 * otherwise call the model again. The preview frame is redrawn only when the model's preview
 * generation changes, using the same SkinPainter and ApplyButtonLook as the real windows.
 * RunSkinSelectionDialog owns both model and view for one modal run.
 */
#include "gui/skin_selection_dialog.h"
#include "gui/keyboard_access.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/check_graphics.h"
#include "gui/file_preview_dialog.h"
#include "gui/icons.h"
#include "gui/qt_text.h"
#include "gui/skin_painter.h"
#include "pages/file_preview.h"
#include "res/messages.h"
#include "wizard/skin_selection.h"

namespace orvant::gui {

namespace {

QColor ToColour(int32_t value) {
  const Rgb rgb = ColourFromValue(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

int32_t FromColour(const QColor& colour) {
  // Alpha is dropped; only red, green and blue go into the stored value.
  return ColourValue(Rgb{static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                         static_cast<uint8_t>(colour.blue())});
}

// A small swatch of the colour for the colour buttons.
QIcon Swatch(const QColor& colour) {
  QPixmap swatch(28, 14);
  swatch.fill(colour);
  QPainter painter(&swatch);
  painter.setPen(QColor(60, 60, 60));
  // The rectangle is shrunk by one so the one-pixel pen lands on the last row and column: a 28x14
  // pixmap gets its border at x 0 and 27, y 0 and 13.
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();
  return QIcon(swatch);
}

// The browse filter as Qt's type list wants it: "All Files (*.*)".
QString BrowseFilter() {
  QStringList filters;
  // Each parsed entry's label becomes one filter, and ";;" is the separator QFileDialog splits the
  // list on.
  for (const FileFilterEntry& entry : ParseFileFilter(msg::kSkinBrowseFilter)) {
    filters << ToQt(entry.label);
  }
  return filters.join(QStringLiteral(";;"));
}

// The three arrays share one index, the CheckUse value cast to a number, so entry i of each
// belongs to the same check use.
constexpr std::array<std::string_view, kCheckUseCount> kPreviewCaptions = {
    msg::kSkinPreviewOn, msg::kSkinPreviewOff, msg::kSkinPreviewSelected,
    msg::kSkinPreviewUnselected, msg::kSkinPreviewDisabled};
constexpr std::array<const char*, kCheckUseCount> kGraphicListNames = {
    "onGraphic", "offGraphic", "selectedGraphic", "unselectedGraphic", "disabledGraphic"};
constexpr std::array<const char*, kCheckUseCount> kPreviewNames = {
    "onPreview", "offPreview", "selectedPreview", "unselectedPreview", "disabledPreview"};

}  // namespace

SkinSelectionDialogView::SkinSelectionDialogView(SkinSelectionDialog& model, QWidget* parent)
    : KeyboardDialog(parent), model_(model) {
  setWindowTitle(ToQt(msg::kSkinSelectionTitle));
  setObjectName(QStringLiteral("skinSelectionDialog"));
  // The settings scroll when the screen is too small for them; OK and Cancel stay in view.
  auto* content = new QWidget(this);
  // This must run before pages_ is added to its group below.
  BuildPageList();

  auto* settings = new QVBoxLayout;
  settings->addWidget(BuildBackgroundGroup());
  settings->addWidget(BuildButtonsGroup());
  auto* top = new QHBoxLayout;
  auto* pages_group = new QGroupBox(ToQt(msg::kSkinPagesGroup), this);
  (new QVBoxLayout(pages_group))->addWidget(pages_);
  top->addWidget(pages_group, 1);
  top->addLayout(settings, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuildGraphicsGroup(), 1);
  bottom->addWidget(BuildPreview(), 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* content_layout = new QVBoxLayout(content);
  content_layout->setContentsMargins(0, 0, 0, 0);
  content_layout->addLayout(top);
  content_layout->addLayout(bottom);
  // Every option, check box and labelled field gets a letter for Alt (O and C are the buttons').
  PrepareKeyboardAccess(content, QStringLiteral("OC"));
  auto* layout = new QVBoxLayout(this);
  // Only content scrolls; the button box is added outside it.
  layout->addWidget(ScrollingContent(content, this), 1);
  layout->addWidget(buttons);
  // The first Refresh also fills the style list, which starts empty. It draws the first preview,
  // because drawn_generation_ starts at -1.
  Refresh();
}

void SkinSelectionDialogView::BuildPageList() {
  pages_ = new QListWidget(this);
  pages_->setObjectName(QStringLiteral("pageList"));
  for (const std::string& entry : model_.Controls().pages.entries) {
    pages_->addItem(ToQt(entry));
  }
  // The list is made wide enough for the longest entry, with 24 pixels to spare for the frame and
  // scroll bar.
  pages_->setMinimumWidth(pages_->sizeHintForColumn(0) + 24);
  // Items are added before this connection, so filling the list calls no handler; Refresh sets the
  // row under a blocker for the same reason.
  connect(pages_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.OnPageSelected(row);
    Refresh();
  });
}

QWidget* SkinSelectionDialogView::BuildBackgroundGroup() {
  auto* group = new QGroupBox(ToQt(msg::kSkinBackgroundGroup), this);
  background_types_ = new QButtonGroup(this);
  auto* types = new QHBoxLayout;
  const std::array<std::pair<std::string_view, const char*>, 3> choices = {
      {{msg::kSkinNoGraphic, "noGraphic"},
       {msg::kSkinStoneGraphic, "stoneGraphic"},
       {msg::kSkinWizardGraphic, "wizardGraphic"}}};
  // Button ids are the background type + 1 (a button group keeps -1 for itself).
  for (int index = 0; index < 3; ++index) {
    auto* option = new QRadioButton(ToQt(choices[static_cast<std::size_t>(index)].first), group);
    option->setObjectName(QLatin1String(choices[static_cast<std::size_t>(index)].second));
    // The ids here are 0 to 2, and the handler and Refresh shift them by one. Clicking the third
    // option (id 2) passes type 1, and type 1 in Refresh checks id 2.
    background_types_->addButton(option, index);
    types->addWidget(option);
  }
  connect(background_types_, &QButtonGroup::idClicked, this, [this](int id) {
    model_.OnBackgroundTypeChosen(id - 1);
    Refresh();
  });

  path_ = new QLineEdit(group);
  path_->setObjectName(QStringLiteral("backgroundPath"));
  path_->setMaxLength(1023);
  auto* browse = new QPushButton(ToQt(msg::kSkinBrowseButton), group);
  browse->setObjectName(QStringLiteral("browseButton"));
  browse->setAutoDefault(false);
  auto* path_row = new QHBoxLayout;
  path_row->addWidget(path_, 1);
  path_row->addWidget(browse);
  // textEdited fires only on the person's typing, not on setText, so Refresh can write the field
  // without calling the model back.
  connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.OnBackgroundPathChanged(PathFromQt(text));
    Refresh();
  });
  // A chosen file goes through the same model handler as typing.
  connect(browse, &QPushButton::clicked, this, [this] { BrowseForPicture(); });

  style_ = new QComboBox(group);
  style_->setObjectName(QStringLiteral("backgroundStyle"));
  // The list is still empty here; Refresh fills it under a blocker so the filling reports no index
  // changes.
  connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.OnBackgroundStyleSelected(index);
    Refresh();
  });

  auto* form = new QFormLayout(group);
  form->addRow(types);
  form->addRow(ToQt(msg::kSkinPictureLabel), path_row);
  form->addRow(ToQt(msg::kSkinStyleLabel), style_);
  return group;
}

QWidget* SkinSelectionDialogView::BuildButtonsGroup() {
  auto* group = new QGroupBox(ToQt(msg::kSkinButtonsGroup), this);
  text_colour_ = new QPushButton(ToQt(msg::kSkinTextColor), group);
  text_colour_->setObjectName(QStringLiteral("textColourButton"));
  disabled_text_colour_ = new QPushButton(ToQt(msg::kSkinDisabledTextColor), group);
  disabled_text_colour_->setObjectName(QStringLiteral("disabledTextColourButton"));
  track_look_ = new QCheckBox(ToQt(msg::kSkinTrackLook), group);
  track_look_->setObjectName(QStringLiteral("trackLook"));
  hyper_look_ = new QCheckBox(ToQt(msg::kSkinHyperLook), group);
  hyper_look_->setObjectName(QStringLiteral("hyperLook"));
  // With auto-default off, these buttons do not take over Enter when focused, and Enter keeps
  // going to the dialog's default button.
  for (QPushButton* button : {text_colour_, disabled_text_colour_}) {
    button->setAutoDefault(false);
  }
  connect(text_colour_, &QPushButton::clicked, this, [this] { ChooseColour(false); });
  connect(disabled_text_colour_, &QPushButton::clicked, this, [this] { ChooseColour(true); });
  // This uses clicked rather than toggled, so setChecked in Refresh does not reach the model.
  connect(track_look_, &QCheckBox::clicked, this, [this](bool on) {
    model_.OnTrackLookClicked(on);
    Refresh();
  });
  connect(hyper_look_, &QCheckBox::clicked, this, [this](bool on) {
    model_.OnHyperLookClicked(on);
    Refresh();
  });
  auto* grid = new QGridLayout(group);
  grid->addWidget(text_colour_, 0, 0);
  grid->addWidget(disabled_text_colour_, 0, 1);
  grid->addWidget(track_look_, 1, 0);
  grid->addWidget(hyper_look_, 1, 1);
  return group;
}

QWidget* SkinSelectionDialogView::BuildGraphicsGroup() {
  auto* group = new QGroupBox(ToQt(msg::kSkinGraphicsGroup), this);
  auto* grid = new QGridLayout(group);
  for (int use = 0; use < kCheckUseCount; ++use) {
    const auto index = static_cast<std::size_t>(use);
    auto* list = new QComboBox(group);
    list->setObjectName(QLatin1String(kGraphicListNames[index]));
    list->setIconSize(QSize(kCheckGraphicSize, kCheckGraphicSize));
    const ListControl& entries = model_.Controls().graphics[index];
    for (std::size_t position = 0; position < entries.entries.size(); ++position) {
      // Each entry shows the graphic at its own position, drawn at the dialog's pixel ratio.
      list->addItem(QIcon(CheckGraphicPixmap(static_cast<int>(position), devicePixelRatioF())),
                    ToQt(entries.entries[position]));
    }
    auto* preview = new QToolButton(group);
    preview->setObjectName(QLatin1String(kPreviewNames[index]));
    preview->setText(ToQt(kPreviewCaptions[index]));
    preview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    preview->setIconSize(QSize(kCheckGraphicSize, kCheckGraphicSize));
    preview->setAutoRaise(true);
    // The preview buttons take no focus; they only show the graphic each use draws with.
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setMinimumWidth(96);
    graphics_[index] = list;
    graphic_previews_[index] = preview;
    grid->addWidget(list, use, 0);
    grid->addWidget(preview, use, 1);
    // use is captured by value so each list reports its own CheckUse. The connection comes after
    // the items are added, so filling reports nothing.
    connect(list, &QComboBox::currentIndexChanged, this, [this, use](int position) {
      model_.OnGraphicSelected(static_cast<CheckUse>(use), position);
      Refresh();
    });
  }
  // Only the list column stretches; the previews keep their width.
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* SkinSelectionDialogView::BuildPreview() {
  auto* group = new QGroupBox(ToQt(msg::kSkinPreviewGroup), this);
  preview_ = new QFrame(group);
  preview_->setObjectName(QStringLiteral("skinPreview"));
  preview_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  preview_->setMinimumSize(260, 150);
  // These samples carry the names of the wizard's restore and write buttons, so ButtonImageFor
  // gives them the same pictures. The second is disabled to show the disabled text colour.
  preview_enabled_ = new QPushButton(ToQt(msg::kRestoreLeasedLineDefaults), preview_);
  preview_enabled_->setObjectName(QStringLiteral("restoreButton"));
  preview_disabled_ = new QPushButton(ToQt(msg::kWriteConfiguration), preview_);
  preview_disabled_->setObjectName(QStringLiteral("writeButton"));
  preview_disabled_->setEnabled(false);
  for (QPushButton* sample : {preview_enabled_, preview_disabled_}) {
    sample->setAutoDefault(false);
    // The samples take no focus and are not auto-default, so the keyboard cannot press them.
    sample->setFocusPolicy(Qt::NoFocus);
  }
  auto* inside = new QVBoxLayout(preview_);
  inside->addStretch(1);
  inside->addWidget(preview_enabled_, 0, Qt::AlignHCenter);
  inside->addWidget(preview_disabled_, 0, Qt::AlignHCenter);
  inside->addStretch(1);
  preview_note_ = new QLabel(group);
  preview_note_->setObjectName(QStringLiteral("previewNote"));
  preview_note_->setWordWrap(true);
  // DrawPreview shows this note only when the picture file cannot be read.
  preview_note_->hide();
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(preview_, 1);
  layout->addWidget(preview_note_);
  return group;
}

void SkinSelectionDialogView::Refresh() {
  const SkinSelectionDialogControls& controls = model_.Controls();
  {
    // The signal is blocked so that setting the row does not call OnPageSelected and Refresh
    // again.
    const QSignalBlocker block(pages_);
    pages_->setCurrentRow(controls.pages.selected);
  }
  // A type with no matching button leaves the check where it was.
  if (QAbstractButton* type = background_types_->button(controls.background_type + 1)) {
    type->setChecked(true);
  }
  // The text is written only when it differs, so the person's typing is not disturbed by a reset
  // cursor.
  if (path_->text() != PathToQt(controls.background_path)) {
    path_->setText(PathToQt(controls.background_path));
  }
  {
    const QSignalBlocker block(style_);
    // The list is filled once; later refreshes only move the selection.
    if (style_->count() == 0) {
      for (const std::string& entry : controls.styles.entries) {
        style_->addItem(ToQt(entry));
      }
    }
    style_->setCurrentIndex(controls.styles.selected);
  }
  text_colour_->setIcon(Swatch(ToColour(controls.text_colour)));
  disabled_text_colour_->setIcon(Swatch(ToColour(controls.disabled_text_colour)));
  text_colour_->setEnabled(controls.colours_enabled);
  disabled_text_colour_->setEnabled(controls.colours_enabled);
  track_look_->setChecked(controls.track_look);
  hyper_look_->setChecked(controls.hyper_look);
  track_look_->setEnabled(controls.looks_enabled);
  hyper_look_->setEnabled(controls.looks_enabled);
  // Each list is blocked on its own so that setCurrentIndex does not call OnGraphicSelected.
  for (std::size_t use = 0; use < graphics_.size(); ++use) {
    const QSignalBlocker block(graphics_[use]);
    graphics_[use]->setCurrentIndex(controls.graphics[use].selected);
  }
  ShowGraphicPreviews();
  // The preview is redrawn only on a new generation, so the picture is not loaded again on
  // refreshes that leave the look as it was.
  if (controls.preview_generation != drawn_generation_) {
    drawn_generation_ = controls.preview_generation;
    DrawPreview();
  }
}

void SkinSelectionDialogView::ShowGraphicPreviews() {
  const CheckGraphics& graphics = model_.Working().graphics;
  for (std::size_t use = 0; use < graphic_previews_.size(); ++use) {
    // The icon follows the working graphics, the position that use is drawn with.
    const int position = graphics.DrawingPosition(static_cast<CheckUse>(use));
    graphic_previews_[use]->setIcon(QIcon(CheckGraphicPixmap(position, devicePixelRatioF())));
  }
}

void SkinSelectionDialogView::DrawPreview() {
  // The shown record is applied to the frame in the same way ApplySkin applies a record to a real
  // window.
  const SkinRecord& record = model_.ShownRecord();
  SkinPainter* painter = SkinPainter::Of(preview_);
  painter->SetSkin(record, model_.Working().display_depth);
  for (QPushButton* sample : {preview_enabled_, preview_disabled_}) {
    // This is 20 pixels, the size ApplySkin uses outside the open and write pages.
    ApplyButtonLook(sample, record, 20);
  }
  preview_note_->setText(ToQt(msg::kSkinPictureUnreadable));
  // The flag comes from the painter's SetSkin just above, so it matches the picture just loaded.
  preview_note_->setVisible(painter->PictureUnreadable());
}

void SkinSelectionDialogView::ChooseColour(bool disabled_text) {
  const SkinSelectionDialogControls& controls = model_.Controls();
  const QColor initial =
      ToColour(disabled_text ? controls.disabled_text_colour : controls.text_colour);
  const QString title = ToQt(disabled_text ? msg::kSkinDisabledTextColor : msg::kSkinTextColor);
  const QColor chosen = QColorDialog::getColor(initial, this, title);
  // An invalid colour means the colour dialog was cancelled, and the model is left unchanged.
  if (!chosen.isValid()) {
    return;
  }
  if (disabled_text) {
    model_.OnDisabledTextColourChosen(FromColour(chosen));
  } else {
    model_.OnTextColourChosen(FromColour(chosen));
  }
  Refresh();
}

void SkinSelectionDialogView::BrowseForPicture() {
  const QString chosen = QFileDialog::getOpenFileName(this, ToQt(msg::kSkinBrowseCaption),
                                                      path_->text(), BrowseFilter());
  // The name is empty when the file dialog was cancelled.
  if (chosen.isEmpty()) {
    return;
  }
  model_.OnBackgroundPathChanged(PathFromQt(chosen));
  Refresh();
}

bool RunSkinSelectionDialog(WizardSheet& sheet, QWidget* parent) {
  SkinSelectionDialog model(sheet);
  // The view holds a reference to the model, so the model is declared first and outlives the view.
  SkinSelectionDialogView view(model, parent);
  if (view.exec() != QDialog::Accepted) {
    return false;
  }
  // OnOk runs only after OK; Cancel or closing the window returns false without it.
  model.OnOk();
  return true;
}

}  // namespace orvant::gui
