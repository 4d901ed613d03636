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
  bool Empty() const { return lines_.empty(); }
  std::string Text() const;
  // Shows the report when there is something in it; answers whether the page passed.
  bool ShowIfFailed(Ui& ui) const;

 private:
  std::string lines_;
};

}  // namespace orvant
