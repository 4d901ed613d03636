#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvant {

// The SHA-256 of bytes in lower-case hex (64 characters), computed by the system's libcrypto.
std::string Sha256Hex(std::string_view bytes);

// The SHA-256 of a configuration file's bytes, as Sha256Hex; nothing when the file cannot be
// read as a regular file.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace orvant
