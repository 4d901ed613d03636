#pragma once

#include <QPointer>
#include <QWidget>

#include "app/ui.h"

namespace orvant::gui {

// Message boxes, the exit question and the progress window as Qt widgets.
class QtUi : public Ui {
 public:
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override;
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace orvant::gui
