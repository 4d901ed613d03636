#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orvant {

// printf-style formatting of the system's message patterns ("%s, %s", "Firmware V%d.%2.2d")
// into a string of any length.
template <class... Args>
std::string FormatText(std::string_view pattern, Args... args) {
  const std::string format(pattern);
  const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
  if (size <= 0) {
    return {};
  }
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), args...);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

}  // namespace orvant
