#include "gui/file_preview_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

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

// The columns of the detail view: the name takes the room left, size and date take what their
// texts need, so no name or date is cut short at the dialog's first size. The type column is
// left out: the list holds only folders and configuration files, and a folder shows by its icon.
constexpr int kTypeColumn = 2;

void SizeColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) {
    return;
  }
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  header->setSectionHidden(kTypeColumn, true);
}

// Room for a long project name ("Pump station 7 north field 2026-12-28.qmx") beside the size
// and date columns and the places bar, as far as the screen allows.
void SizeForWholeNames(QFileDialog& dialog) {
  const QFontMetrics metrics = dialog.fontMetrics();
  const QString longest_date =
      QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
  const int columns = metrics.horizontalAdvance(QLatin1Char('x')) * 48 +
                      metrics.horizontalAdvance(QStringLiteral("1023.9 KiB")) +
                      metrics.horizontalAdvance(longest_date) + metrics.height() * 8;
  QSize wanted(std::max(dialog.sizeHint().width(), columns + metrics.height() * 10),
               std::max(dialog.sizeHint().height(), metrics.height() * 28));
  if (const QScreen* screen =
          dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen()) {
    wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
  }
  dialog.resize(wanted);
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

  // The folder the request names, or the nearest one above it that exists; never the folder
  // some earlier dialog was left in.
  const InitialLocation location = SplitInitialName(request.initial_name);
  const std::string folder = NearestExistingFolder(location.folder);
  if (!folder.empty()) {
    setDirectory(PathToQt(folder));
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
  // Alt+D reaches the description.
  auto* label = new QLabel(QLatin1Char('&') + ToQt(msg::kFileDialogDescriptionLabel), this);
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
  SizeColumns(*this);
  SizeForWholeNames(*this);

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
