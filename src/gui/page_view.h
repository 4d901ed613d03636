#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "pages/page_ids.h"
#include "protocol/settings_field.h"

class QLineEdit;

namespace orvant {
class WizardSheet;
}

namespace orvant::gui {

class HeaderBandLabel;

// The view of one page: draws what the page model says and forwards what the person did.
class PageView : public QWidget {
  Q_OBJECT

 public:
  PageView(WizardSheet& sheet, PageId page, QWidget* parent = nullptr);
  PageId Page() const { return page_; }
  // Copies the page model's state onto the widgets.
  virtual void Refresh();
  // The page's look: applied at its first activation and at the first one after the look
  // changed (ApplyPendingSkin), or at once (ApplySkin).
  void ApplyPendingSkin();
  void ApplySkin();
  // Before the wizard leaves the page: takes the value of the field the person is in when it
  // has not been taken yet. False when the page refused it (it has said why); the focus is
  // then back in the field.
  bool TakeFocusedField();
  // The page's own header band, if it has one.
  HeaderBandLabel* HeaderBand() const { return band_; }
  // After a message that named a setting (see WizardPages::TakeFieldToFocus): the focus goes
  // to that setting's control, its text selected; that control. None when no setting was named
  // or this page shows no control for it that takes the focus now; the focus then stays.
  QWidget* FocusNamedField();

 signals:
  // Something changed that the window must redraw (a detection moved the wizard, say).
  void changed();
  // The person asked for a detection from the header band; the window runs it, since the
  // wizard may move on afterwards.
  void headerBandClicked();

 protected:
  // Adds the clickable header band at the top of the page.
  void AddHeaderBand();
  // A field whose value the page takes when the person leaves it (or the wizard leaves the
  // page), not as it is typed. `take` hands the shown value to the page model and answers
  // whether the model took it.
  void TakeWhenLeft(QLineEdit* field, std::function<bool()> take);
  // The control that shows a setting on this page; none when the page has no control for it.
  virtual QWidget* ControlOf(SettingsField /*field*/) const { return nullptr; }
  WizardSheet& sheet_;

 private:
  bool TakeField(QLineEdit* field, const std::function<bool()>& take);

  PageId page_;
  HeaderBandLabel* band_ = nullptr;
  std::vector<std::pair<QLineEdit*, std::function<bool()>>> fields_taken_when_left_;
};

}  // namespace orvant::gui
