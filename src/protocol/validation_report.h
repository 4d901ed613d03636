#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/settings_field.h"

namespace orvant {

class Ui;

// Collects the problems a page's validation finds, each with the setting it concerns, and
// shows them in one box: "The following errors were found:\n\n" followed by one "* ...\n" line
// per problem.
class ValidationReport {
 public:
  struct Problem {
    SettingsField field;
    std::string line;  // with its "* " and "\n"
    bool operator==(const Problem&) const = default;
  };

  // Adds a line about `field`; the line is given complete, with its "* " and "\n".
  void Add(SettingsField field, std::string_view line) {
    problems_.push_back({field, std::string(line)});
  }
  // Adds "* NAME cannot contain control characters." when value holds a byte below 0x20 or
  // 0x7F: a text that goes to the modem as it is must not carry a NUL that cuts the command, a
  // line end that starts another one, or an escape.
  void AddIfControlCharacters(SettingsField field, std::string_view name, std::string_view value);

  bool Empty() const { return problems_.empty(); }
  const std::vector<Problem>& Problems() const { return problems_; }
  // The settings the lines concern, in the report's order.
  std::vector<SettingsField> Fields() const;
  // The setting of the first line, where the focus goes after the report; none when empty.
  std::optional<SettingsField> FirstField() const;
  // The text of the box; empty when there is no problem.
  std::string Text() const;

 private:
  std::vector<Problem> problems_;
};

}  // namespace orvant
