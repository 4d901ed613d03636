#pragma once

#include <string>
#include <string_view>

namespace orvant {

class Ui;

// Collects the problems a page's validation finds and shows them in one box:
// "The following errors were found:\n\n" followed by one "* ...\n" line per problem.
class ValidationReport {
 public:
  // Adds a line; the line is given complete, with its "* " and "\n".
  void Add(std::string_view line) { lines_.append(line); }
  // Adds "* FIELD cannot contain control characters." when value holds a byte below 0x20 or
  // 0x7F: a text that goes to the modem as it is must not carry a NUL that cuts the command, a
  // line end that starts another one, or an escape.
  void AddIfControlCharacters(std::string_view field, std::string_view value);
  bool Empty() const { return lines_.empty(); }
  std::string Text() const;
  // Shows the report when there is something in it; answers whether the page passed.
  bool ShowIfFailed(Ui& ui) const;

 private:
  std::string lines_;
};

}  // namespace orvant
