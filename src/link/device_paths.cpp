/*
 * Wraps std::filesystem calls in their error_code forms, so a failure gives an empty result
 * instead of an exception.
 */
#include "link/device_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvant {

namespace fs = std::filesystem;

std::string CanonicalPath(const std::string& path) {
  std::error_code error;
  // A missing file or a dangling link sets error and gives "".
  const fs::path canonical = fs::canonical(path, error);
  return error ? std::string() : canonical.string();
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The listing stops at the first error and keeps the names read so far. Sorting makes the order
  // independent of how the folder is stored.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvant
