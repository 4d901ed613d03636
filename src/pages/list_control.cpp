/*
 * Selection helpers for the drop-down model: prefix lookup ignoring case, the selected text with
 * range checks, and filling from the string table.
 */
#include "pages/list_control.h"

#include "model/text_tools.h"

#include <algorithm>
#include <cctype>

#include "res/string_table.h"

namespace orvant {

std::string ListControl::SelectedText() const {
  // A negative or past-the-end position both count as no selection.
  if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size()) {
    return {};
  }
  return entries[static_cast<std::size_t>(selected)];
}

void ListControl::SelectByText(const std::string& text) {
  // Cleared first, so an empty or unmatched text ends with -1.
  selected = -1;
  if (text.empty()) {
    return;
  }
  // First prefix match wins: with entries "1", "10", "100", the text "10" selects position 1 and
  // "1" selects position 0.
  const auto match = std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) {
    return StartsWithIgnoringCase(entry, text);
  });
  if (match != entries.end()) {
    selected = static_cast<int>(match - entries.begin());
  }
}

void ListControl::SelectByTextOrKeep(const std::string& text) {
  const int kept = selected;
  SelectByText(text);
  // An empty text still clears the selection; only a non-empty unmatched text restores the old
  // one.
  if (selected < 0 && !text.empty()) {
    selected = kept;
  }
}

ListControl ListFromIds(const std::vector<int>& ids) {
  ListControl list;
  for (int id : ids) {
    list.entries.push_back(res::Text(id));
  }
  return list;
}

}  // namespace orvant
