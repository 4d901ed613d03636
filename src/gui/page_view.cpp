#include "gui/page_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <optional>

#include "gui/header_band_label.h"
#include "gui/skin_painter.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

PageView::PageView(WizardSheet& sheet, PageId page, QWidget* parent)
    : QWidget(parent), sheet_(sheet), page_(page) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  // The page's window exists now: its look is applied when it is first shown.
  sheet_.skins.MarkApplyPending(SkinOwnerOf(page_));
}

void PageView::ApplyPendingSkin() {
  if (sheet_.skins.TakeApplyPending(SkinOwnerOf(page_))) {
    ApplySkin();
  }
}

void PageView::ApplySkin() {
  gui::ApplySkin(this, sheet_.skins, SkinOwnerOf(page_));
}

void PageView::AddHeaderBand() {
  band_ = new HeaderBandLabel(this);
  layout()->addWidget(band_);
  connect(band_, &HeaderBandLabel::clicked, this, &PageView::headerBandClicked);
}

void PageView::TakeWhenLeft(QLineEdit* field, std::function<bool()> take) {
  // Enter in the field is left to the window's default button, which takes the field on its
  // way off the page; here only the focus moving elsewhere takes it.
  connect(field, &QLineEdit::editingFinished, this, [this, field, take] {
    if (!field->hasFocus()) {
      TakeField(field, take);
    }
  });
  fields_taken_when_left_.emplace_back(field, std::move(take));
}

bool PageView::TakeField(QLineEdit* field, const std::function<bool()>& take) {
  if (!field->isModified()) {
    return true;
  }
  field->setModified(false);
  if (take()) {
    return true;
  }
  // The message may concern another field than the one left (a limit of the page).
  if (FocusNamedField() == nullptr) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }
  return false;
}

QWidget* PageView::FocusNamedField() {
  const std::optional<SettingsField> named = sheet_.TakeFieldToFocus();
  QWidget* control = named ? ControlOf(*named) : nullptr;
  if (control == nullptr || !control->isVisibleTo(this) || !control->isEnabled()) {
    return nullptr;
  }
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->selectAll();
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
    text->selectAll();
  }
  return control;
}

bool PageView::TakeFocusedField() {
  const QWidget* focus = QApplication::focusWidget();
  for (const auto& [field, take] : fields_taken_when_left_) {
    if (field == focus) {
      return TakeField(field, take);
    }
  }
  return true;
}

void PageView::Refresh() {
  if (band_ != nullptr) {
    band_->Show(UpdateHeaderBand(sheet_.identity));
  }
}

}  // namespace orvant::gui
