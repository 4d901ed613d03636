#pragma once

#include <QWidget>

#include "pages/page_ids.h"

namespace orvant {
class CModemWizardSheet;
}

namespace orvant::gui {

class HeaderBandLabel;

// The view of one page: draws what the page model says and forwards what the person did.
class PageView : public QWidget {
  Q_OBJECT

 public:
  PageView(CModemWizardSheet& sheet, PageId page, QWidget* parent = nullptr);
  PageId Page() const { return page_; }
  // Copies the page model's state onto the widgets.
  virtual void Refresh();
  // The page's look: applied at its first activation and at the first one after the look
  // changed (ApplyPendingSkin), or at once (ApplySkin).
  void ApplyPendingSkin();
  void ApplySkin();

 signals:
  // Something changed that the window must redraw (a detection moved the wizard, say).
  void changed();

 protected:
  // Adds the clickable header band at the top of the page.
  void AddHeaderBand();
  CModemWizardSheet& sheet_;

 private:
  PageId page_;
  HeaderBandLabel* band_ = nullptr;
};

// Until a page's own view exists it is an empty frame with the header band.
class ConfigPageFrame : public PageView {
  Q_OBJECT

 public:
  ConfigPageFrame(CModemWizardSheet& sheet, PageId page, QWidget* parent = nullptr);
};

}  // namespace orvant::gui
