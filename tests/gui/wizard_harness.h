#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/clock.h"
#include "gui/page_view.h"
#include "gui/wizard_window.h"
#include "link/no_lines.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::testing {

// The wizard window over a sheet with factory values, a recording Ui and a virtual clock. The
// sheet's ports lead nowhere, or to one simulated modem on COM1.
class WizardHarness {
 public:
  // No modem on any port.
  WizardHarness() : lines(std::make_unique<NoLines>()) { sheet.LoadFactoryDefaults(); }
  // A simulated modem of `model` ("Rev 2", the model's own firmware) on COM1, with the faults
  // it shows on request.
  explicit WizardHarness(int32_t model, SimulatedFaults faults = {})
      : modem(std::make_unique<SimulatedModem>(SimulatedModemVariant{model, "Rev 2", 0},
                                               std::move(faults))),
        lines(std::make_unique<SimulatedLines>(*modem, clock)) {
    sheet.LoadFactoryDefaults();
  }

  // Makes the window (not shown yet), for the locale's look of dates and lists.
  gui::WizardWindow& MakeWindow(const std::string& locale_name = "C") {
    window = std::make_unique<gui::WizardWindow>(sheet, locale_name);
    return *window;
  }
  // The sheet on its first page, then the window over it.
  void StartAndShow() {
    sheet.Start();
    MakeWindow();
    window->show();
  }
  // As the application does: the window made first is shown, then the sheet starts on its
  // first page and the window shows it.
  void ShowAndStart() {
    window->show();
    sheet.Start();
    window->ShowActivePage();
  }
  // Moves the sheet to `page` and shows it; its view.
  gui::PageView* ShowPage(PageId page) {
    sheet.SetActivePage(page);
    window->ShowActivePage();
    return window->View(page);
  }

  // A widget of the window by its object name; a missing one ends the test run.
  template <class Widget>
  Widget* Find(const char* name) {
    return Found<Widget>(window->findChild<Widget*>(QLatin1String(name)), name);
  }
  // A control of one page's view.
  template <class Widget>
  Widget* Find(PageId page, const char* name) {
    return Found<Widget>(window->View(page)->template findChild<Widget*>(QLatin1String(name)),
                         name);
  }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  // Clicks a check box on its check mark, where a person clicks it (a wide box takes clicks
  // only there and on its text).
  static void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  QString HeaderTitle() { return Find<QLabel>("headerTitle")->text(); }
  // Chooses the entry of the open page's model list (0 is auto-detection).
  void ChooseModel(int index) { Find<QComboBox>("modemType")->setCurrentIndex(index); }

  RecordingUi ui;
  VirtualClock clock;
  std::unique_ptr<SimulatedModem> modem;  // none: no modem on any port
  std::unique_ptr<LineProvider> lines;
  WizardSheet sheet{ui, clock, *lines};
  std::unique_ptr<gui::WizardWindow> window;

 private:
  template <class Widget>
  static Widget* Found(Widget* widget, const char* name) {
    if (widget == nullptr) {
      qFatal("no widget %s", name);
    }
    return widget;
  }
};

}  // namespace orvant::testing
