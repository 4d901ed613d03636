#include "gui/file_preview_dialog.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "gui/qt_text.h"
#include "res/messages.h"

namespace orvant::gui {

namespace {

// "Industrial Modem Files (*.qmx)" as Qt's type list wants it: the label with its patterns in
// brackets at the end.
QStringList NameFilters(const std::string& filter) {
  QStringList filters;
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    QStringList patterns;
    for (const std::string& pattern : entry.patterns) {
      patterns << ToQt(pattern);
    }
    const QString bracketed = QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
    QString label = ToQt(entry.label);
    if (!label.endsWith(bracketed)) {
      label += QLatin1Char(' ') + bracketed;
    }
    filters << label;
  }
  return filters;
}

bool IsPattern(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

}  // namespace

std::string PathFromQt(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

FilePreviewDialog::FilePreviewDialog(const FileDialogRequest& request, QWidget* parent)
    : QFileDialog(parent), model_(request) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Opening takes only a file that is there; saving asks before replacing one.
  setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setOption(QFileDialog::DontConfirmOverwrite, false);
  setDefaultSuffix(ToQt(request.default_extension));
  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    setNameFilters(filters);
  }

  const InitialLocation location = SplitInitialName(request.initial_name);
  if (!location.folder.empty() && QDir(PathToQt(location.folder)).exists()) {
    setDirectory(PathToQt(location.folder));
  }
  if (!location.file_name.empty() && !IsPattern(location.file_name)) {
    selectFile(PathToQt(location.file_name));
    // The file list fills in the background; the preset file's description shows at once.
    model_.OnSelectionChanged(request.initial_name);
  }

  description_ = new QPlainTextEdit(this);
  description_->setObjectName(QStringLiteral("description"));
  description_->setReadOnly(model_.DescriptionReadOnly());
  description_->setTabChangesFocus(true);
  description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 12);
  auto* label = new QLabel(ToQt(msg::kFileDialogDescriptionLabel), this);
  label->setBuddy(description_);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0, Qt::AlignTop);
    grid->addWidget(description_, row, 1, 1, grid->columnCount() - 1);
  } else {
    layout()->addWidget(label);
    layout()->addWidget(description_);
  }
  ShowDescription();

  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    model_.OnSelectionChanged(PathFromQt(path));
    ShowDescription();
  });
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    model_.OnDescriptionEdited(DescriptionFromEditText(FromQt(description_->toPlainText())));
  });
}

void FilePreviewDialog::ShowDescription() {
  const QSignalBlocker block(description_);
  description_->setPlainText(ToQt(DescriptionToEditText(model_.Description())));
}

std::optional<FileChoice> FilePreviewDialog::Choice() const {
  const QStringList files = selectedFiles();
  if (result() != QDialog::Accepted || files.isEmpty()) {
    return std::nullopt;
  }
  const std::string path = PathFromQt(files.front());
  if (!model_.Acceptable(path)) {
    return std::nullopt;
  }
  return model_.Choice(path);
}

std::optional<FileChoice> RunFilePreviewDialog(const FileDialogRequest& request, QWidget* parent) {
  FilePreviewDialog dialog(request, parent);
  dialog.setWindowTitle(ToQt(
      std::string(request.open ? msg::kOpenConfigurationFile : msg::kSaveConfigurationFileAs)));
  dialog.exec();
  return dialog.Choice();
}

}  // namespace orvant::gui
