/*
 * Builds what a page's validation box needs from the problems, in the order they were added: the
 * settings they concern, the first of them for the focus, and the box text (the heading followed
 * by each line as given).
 */
#include "protocol/validation_report.h"

#include <algorithm>
#include <string>

#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

std::vector<SettingsField> ValidationReport::Fields() const {
  std::vector<SettingsField> fields;
  fields.reserve(problems_.size());
  for (const Problem& problem : problems_) {
    fields.push_back(problem.field);
  }
  return fields;
}

std::optional<SettingsField> ValidationReport::FirstField() const {
  if (problems_.empty()) {
    return std::nullopt;
  }
  return problems_.front().field;
}

std::string ValidationReport::Text() const {
  if (problems_.empty()) {
    return {};
  }
  std::string text(msg::kValidationHeading);
  for (const Problem& problem : problems_) {
    text += problem.line;
  }
  return text;
}

void ValidationReport::AddIfControlCharacters(SettingsField field, std::string_view name,
                                              std::string_view value) {
  // Bytes are read as unsigned so that characters above 0x7F, which are negative as a signed char,
  // are not taken for control characters. Only 0x00-0x1F and 0x7F match.
  const bool holds_control = std::any_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (holds_control) {
    Add(field, FormatText(msg::kFieldHoldsControlCharacters, std::string(name).c_str()));
  }
}

}  // namespace orvant
