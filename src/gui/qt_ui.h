#pragma once

#include <QPointer>
#include <QWidget>

#include "app/ui.h"

namespace orvant::gui {

// Message boxes, the exit question, the progress window and the file dialog as Qt widgets.
class QtUi : public Ui {
 public:
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override;
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override;

 private:
  // The window the message or progress window belongs to: the dialog the person is working in
  // (the detection, the terminal ...) when one is open, else the wizard. It stays above it.
  QWidget* Owner() const;

  QPointer<QWidget> parent_;
};

}  // namespace orvant::gui
