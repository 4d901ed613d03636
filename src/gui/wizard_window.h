#pragma once

#include <QDialog>
#include <array>

#include "pages/page_ids.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace orvant {
class CModemWizardSheet;
}

namespace orvant::gui {

class PageView;

// The wizard's one window: a header with the page's title and subtitle, the active page, and
// the Back, Next, Finish and Cancel buttons. Which page shows and which buttons are offered is
// the sheet's decision; the window only draws it.
class WizardWindow : public QDialog {
  Q_OBJECT

 public:
  WizardWindow(CModemWizardSheet& sheet, const std::string& locale_name, QWidget* parent = nullptr);
  PageView* View(PageId page) const { return views_[static_cast<std::size_t>(page)]; }
  // Brings the window to the front, restoring it when minimised (a second copy asked).
  void Raise();
  // The frame's own look ("Main"): its background behind the header and the footer.
  void ApplyFrameSkin();

 public slots:
  void ShowActivePage();

 private:
  void OnNext();
  void OnBack();
  void OnFinish();
  // The version text on the open page was clicked: after OK the frame and the open page take
  // the new looks at once, the other pages when next shown.
  void RunSkinSelection();

  CModemWizardSheet& sheet_;
  QWidget* header_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::array<PageView*, kPageCount> views_{};
};

}  // namespace orvant::gui
