#pragma once

#include <cstdint>

#include "pages/page_ids.h"

namespace orvant {

class WizardPages;

// Which wizard buttons a page offers while it is active.
struct WizardButtons {
  bool back = false;
  bool next = false;
  bool finish = false;  // Finish takes the place of Next
  bool operator==(const WizardButtons&) const = default;
};

// The core side of one page of the wizard: whether it accepts activation, what it does when it
// becomes active, its validation and its Next/Back hooks. The Qt view draws what the page model
// says and forwards what the person did.
class WizardPage {
 public:
  explicit WizardPage(WizardPages& sheet) : sheet_(sheet) {}
  virtual ~WizardPage() = default;
  WizardPage(const WizardPage&) = delete;
  WizardPage& operator=(const WizardPage&) = delete;

  // Whether the page applies to the current model; a refused page is skipped.
  virtual bool AcceptsActivation() const { return true; }
  // The first activation creates the page's window.
  virtual void OnFirstActivation() {}
  // Refreshes the page from the current configuration and sets the wizard buttons.
  virtual void OnActivate();
  // The page's own checks; shows its report and answers false when something is wrong.
  virtual bool Validate() { return true; }
  // The page's own step before Next moves on; false keeps the wizard where the step left it.
  virtual bool OnWizardNext() { return true; }
  // A click on the header band: runs the detection, then lets the page follow the result.
  void OnHeaderBandClicked();

 protected:
  virtual WizardButtons Buttons() const { return {true, true, false}; }
  // What the page does after a detection run from its header band.
  virtual void AfterDetection() {}

  WizardPages& sheet_;
};

// A page that belongs to one model (self-dial, RS485/RS422, leased line, advanced): it accepts
// activation only for its model or while no model is known, and after a detection that found
// another model it sends the wizard on toward that model's page.
class ModelPage : public WizardPage {
 public:
  ModelPage(WizardPages& sheet, int32_t own_model, PageId other_model_page)
      : WizardPage(sheet), own_model_(own_model), other_model_page_(other_model_page) {}

  bool AcceptsActivation() const override;

 protected:
  void AfterDetection() override;

 private:
  int32_t own_model_;
  PageId other_model_page_;
};

}  // namespace orvant
