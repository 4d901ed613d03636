/*
 * Base page behaviour: activation sets the wizard buttons, a header-band click re-detects the
 * modem, and a model page accepts or redirects by the identified model.
 */
#include "pages/wizard_page.h"

#include "pages/wizard_pages.h"

namespace orvant {

void WizardPage::OnActivate() {
  sheet_.SetWizardButtons(Buttons());
}

void WizardPage::OnHeaderBandClicked() {
  sheet_.RunDetectModemDialog();
  // The page reacts before the display notice, so the view redraws its updated state.
  AfterDetection();
  sheet_.NotifyDisplayChanged();
}

bool ModelPage::AcceptsActivation() const {
  const int32_t model = sheet_.identity.model;
  return model == NoModel || model == own_model_;
}

void ModelPage::AfterDetection() {
  if (sheet_.identity.detected != 0 && sheet_.identity.model != own_model_) {
    sheet_.SetActivePage(other_model_page_);
  }
}

}  // namespace orvant
