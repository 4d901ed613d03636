#pragma once

#include <string>
#include <vector>

namespace orvant {

// A drop-down list as a page model sees it: its entries in the order they were added, and the
// selected position (-1 for none).
struct ListControl {
  std::vector<std::string> entries;
  int selected = -1;

  // The selected entry's text; empty when nothing is selected.
  std::string SelectedText() const;
  // Selects the first entry that begins with text, ignoring case, as a list control's own
  // search does; nothing is selected when no entry matches or the text is empty.
  void SelectByText(const std::string& text);
  // The same, except that a text no entry begins with leaves the selection as it was.
  void SelectByTextOrKeep(const std::string& text);
  bool operator==(const ListControl&) const = default;
};

// Fills a list from string-table ids, in the given order.
ListControl ListFromIds(const std::vector<int>& ids);

}  // namespace orvant
