#pragma once

#include <array>
#include "gui/keyboard_dialog.h"

#include "wizard/skins.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace orvant {
class WizardSheet;
class SkinSelectionDialog;
}  // namespace orvant

namespace orvant::gui {

// The "Skin Selection" window: the part of the wizard to dress, its background (none, stone,
// wizard or a picture file, and where the picture goes), its image buttons' text colours and
// looks, the five check graphics, and a preview of the look. What each choice changes is the
// dialog model's business; the window copies the model's controls onto its widgets.
class SkinSelectionDialogView : public KeyboardDialog {
  Q_OBJECT

 public:
  SkinSelectionDialogView(SkinSelectionDialog& model, QWidget* parent = nullptr);
  // Copies the model's controls onto the widgets; redraws the preview when the model asks.
  void Refresh();

 private:
  void BuildPageList();
  QWidget* BuildBackgroundGroup();
  QWidget* BuildButtonsGroup();
  QWidget* BuildGraphicsGroup();
  QWidget* BuildPreview();
  void ChooseColour(bool disabled_text);
  void BrowseForPicture();
  void DrawPreview();
  void ShowGraphicPreviews();

  SkinSelectionDialog& model_;
  QListWidget* pages_ = nullptr;
  QButtonGroup* background_types_ = nullptr;
  QLineEdit* path_ = nullptr;
  QComboBox* style_ = nullptr;
  QPushButton* text_colour_ = nullptr;
  QPushButton* disabled_text_colour_ = nullptr;
  QCheckBox* track_look_ = nullptr;
  QCheckBox* hyper_look_ = nullptr;
  std::array<QComboBox*, kCheckUseCount> graphics_{};
  std::array<QToolButton*, kCheckUseCount> graphic_previews_{};
  QFrame* preview_ = nullptr;
  QPushButton* preview_enabled_ = nullptr;
  QPushButton* preview_disabled_ = nullptr;
  QLabel* preview_note_ = nullptr;
  int drawn_generation_ = -1;
};

// Runs the dialog modally over `parent`. Answers true when it ended with OK, after the new looks
// were stored in the sheet (and saved, or the failed save reported).
bool RunSkinSelectionDialog(WizardSheet& sheet, QWidget* parent = nullptr);

}  // namespace orvant::gui
