#include "cli/output_options.h"

#include <array>
#include <ostream>

#include "link/line_log.h"

namespace orvant::cli {

namespace {

// Windows-1252's bytes 0x80 ... 0x9F (0 where the code page has no character); the rest of the
// upper half is Latin-1.
constexpr std::array<char16_t, 32> kUpperControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::unique_ptr<LineLog> OpenLineLog(std::string_view verb, const OutputOptions& output,
                                     std::ostream& err, bool* failed) {
  *failed = false;
  if (output.log.empty()) {
    return nullptr;
  }
  std::string error;
  std::unique_ptr<LineLog> log = LineLog::Create(output.log, &error);
  if (log == nullptr) {
    err << "orvant-cli " << verb << ": " << error << "\n";
    *failed = true;
  }
  return log;
}

std::string ConfigurationTextAsUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    char32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) {
      code = kUpperControls[byte - 0x80] != 0 ? kUpperControls[byte - 0x80] : byte;
    }
    AppendUtf8(code, text);
  }
  return text;
}

void PrintJson(const nlohmann::json& document, std::ostream& out) {
  out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace orvant::cli
