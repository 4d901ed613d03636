#pragma once

#include <string>
#include <vector>

namespace orvant {

// The file a path ends at once every link is followed (a by-id name leads to its ttyUSB0), or
// "" when it leads nowhere.
std::string CanonicalPath(const std::string& path);

// The names in a folder (/dev, /proc, a sysfs folder), sorted; none when it cannot be read.
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace orvant
