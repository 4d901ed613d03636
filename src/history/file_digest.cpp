/*
 * Hashes bytes with libcrypto's SHA-256 and writes the digest as two lower-case hex digits per
 * byte; FileSha256 reads the file, up to kLargestProfileFile bytes, before hashing it.
 */
#include "history/file_digest.h"

#include <openssl/evp.h>

#include <array>

#include "file/profile_file.h"
#include "model/text_format.h"

namespace orvant {

std::string Sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    // A failed digest gives an empty string, not nothing.
    return {};
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += FormatText("%02x", static_cast<unsigned>(digest[i]));
  }
  return hex;
}

std::optional<std::string> FileSha256(const std::string& path) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestProfileFile);
  if (!bytes) {
    return std::nullopt;
  }
  return Sha256Hex(*bytes);
}

}  // namespace orvant
