#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ui.h"

namespace orvant {

// One entry of a file dialog's type list: the label it shows and the patterns it lets through.
struct FileFilterEntry {
  std::string label;                  // "Industrial Modem Files (*.qmx)"
  std::vector<std::string> patterns;  // "*.qmx"
  bool operator==(const FileFilterEntry&) const = default;
};

// The entries of a filter written as label and patterns in turn, each followed by "|", the
// patterns of one entry split by ";": "Industrial Modem Files (*.qmx)|*.qmx||". A label
// without its patterns is dropped.
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter);

// Where a file dialog opens: its folder, and the name (or pattern) preset in its name box.
struct InitialLocation {
  std::string folder;     // empty: the dialog's own choice
  std::string file_name;  // "*.qmx", "plant.qmx" or empty
  bool operator==(const InitialLocation&) const = default;
};

// "/home/ann/VELNOR Tools/Projects/*.qmx" opens in ".../Projects" with "*.qmx" preset; a name
// without a separator has no folder; "/plant.qmx" opens in "/".
InitialLocation SplitInitialName(const std::string& initial_name);

// The folder a file dialog opens in for a folder that may be missing: the folder itself when
// it exists, else the nearest folder above it that does ("~/VELNOR Tools" when its Projects
// folder has not been made yet), so the dialog opens close to where the person's files belong
// instead of wherever a dialog was last. "" for "" or a relative path with no folder left.
std::string NearestExistingFolder(const std::string& folder);

// The part of a path after its last separator ("plant.qmx" of "/data/plant.qmx").
std::string FileNameOf(const std::string& path);

// The path with "." and the extension added when its file name has none ("plant" becomes
// "plant.qmx"; "plant.old" stays). An empty extension or file name leaves the path as it is.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

// Whether path names an existing file (after links) that is not a folder or a device.
bool RegularFileExists(const std::string& path);

// The dialogs of "Open Configuration File" and "Save Configuration File As": "*.qmx" files,
// ".qmx" added to a name without extension.
FileDialogRequest OpenConfigurationRequest(const std::string& initial_name);
FileDialogRequest SaveConfigurationRequest(const std::string& initial_name,
                                           const std::string& description);

// A configuration's description keeps its line breaks as CR LF, as the Windows wizard typed
// them; the description box works with plain line feeds.
std::string DescriptionToEditText(std::string_view description);
std::string DescriptionFromEditText(std::string_view text);

// The configuration file dialog with its "Description:" box under the file list. While
// opening, the box is read-only and shows the description stored in the selected file; while
// saving, it starts with the configuration's description and takes what the person types.
class FilePreview {
 public:
  explicit FilePreview(FileDialogRequest request);

  const FileDialogRequest& Request() const { return request_; }
  bool OpenMode() const { return request_.open; }
  bool DescriptionReadOnly() const { return request_.open; }
  // What the description box shows.
  const std::string& Description() const { return description_; }

  // The selection moved to path. While opening, the box shows that file's description; empty
  // when the file has none, or when path is a folder or names no file.
  void OnSelectionChanged(const std::string& path);
  // The description box lost the focus: while saving, its text becomes the description.
  void OnDescriptionEdited(const std::string& text);

  // Whether the dialog may close on this path: while opening only an existing file will do
  // (a typed name of a missing file must not pass for a configuration); any name while saving.
  bool Acceptable(const std::string& path) const;
  // What the dialog answers when it closes on path: while saving, the path with the default
  // extension and the description as typed.
  FileChoice Choice(const std::string& path) const;

 private:
  FileDialogRequest request_;
  std::string description_;
};

}  // namespace orvant
