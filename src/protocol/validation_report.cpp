#include "protocol/validation_report.h"

#include <algorithm>
#include <string>

#include "app/ui.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

std::string ValidationReport::Text() const {
  return std::string(msg::kValidationHeading) + lines_;
}

void ValidationReport::AddIfControlCharacters(std::string_view field, std::string_view value) {
  const bool holds_control = std::any_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (holds_control) {
    Add(FormatText(msg::kFieldHoldsControlCharacters, std::string(field).c_str()));
  }
}

bool ValidationReport::ShowIfFailed(Ui& ui) const {
  if (Empty()) {
    return true;
  }
  ui.ShowMessage(Text());
  return false;
}

}  // namespace orvant
