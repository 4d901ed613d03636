#include "gui/page_view.h"

#include <QVBoxLayout>

#include "gui/header_band_label.h"
#include "gui/skin_painter.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

PageView::PageView(CModemWizardSheet& sheet, PageId page, QWidget* parent)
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
  connect(band_, &HeaderBandLabel::clicked, this, [this] {
    sheet_.Page(page_).OnHeaderBandClicked();
    emit changed();
  });
}

void PageView::Refresh() {
  if (band_ != nullptr) {
    band_->Show(UpdateHeaderBand(sheet_.identity));
  }
}

ConfigPageFrame::ConfigPageFrame(CModemWizardSheet& sheet, PageId page, QWidget* parent)
    : PageView(sheet, page, parent) {
  AddHeaderBand();
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
}

}  // namespace orvant::gui
