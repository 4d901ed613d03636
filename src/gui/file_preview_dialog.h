#pragma once

#include <QFileDialog>
#include <optional>

#include "app/ui.h"
#include "pages/file_preview.h"

class QPlainTextEdit;

namespace orvant::gui {

// The configuration file dialog: Qt's own file dialog (not the desktop's, so that the
// description box can sit under the file list) with a "Description:" box. Which files may be
// chosen and what the box shows is the FilePreview model's business.
class FilePreviewDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit FilePreviewDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

  FilePreview& model() { return model_; }
  QPlainTextEdit* DescriptionEdit() const { return description_; }
  // The person's choice, once the dialog has been accepted.
  std::optional<FileChoice> Choice() const;

 private:
  void ShowDescription();

  FilePreview model_;
  QPlainTextEdit* description_ = nullptr;
};

// Runs the dialog modally over parent; nothing when the person cancelled.
std::optional<FileChoice> RunFilePreviewDialog(const FileDialogRequest& request,
                                               QWidget* parent = nullptr);

// Paths are bytes in the system's file name encoding (UTF-8); the description is configuration
// text (ToQt, FromQt).
std::string PathFromQt(const QString& path);
QString PathToQt(const std::string& path);

}  // namespace orvant::gui
