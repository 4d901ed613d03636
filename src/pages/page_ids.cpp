/*
 * Maps page ids to the string-table ids of their header title and subtitle through a table indexed
 * by PageId, and maps each configuration page to its sheet page.
 */
#include "pages/page_ids.h"

#include <cstddef>

namespace orvant {

namespace {

struct PageResources {
  int title_id;
  int subtitle_id;
};

// Indexed by PageId.
constexpr std::array<PageResources, kPageCount> kPageResources = {{
    {10, 11},  // open
    {2, 3},    // COM
    {6, 7},    // self-dial
    {8, 9},    // RS485/RS422
    {18, 19},  // leased line
    {20, 21},  // advanced
    {4, 5},    // general modem
    {12, 13},  // write
}};

const PageResources& ResourcesOf(PageId page) {
  // No range check: page must be one of the eight PageId values, whose order the table rows
  // follow.
  return kPageResources[static_cast<std::size_t>(page)];
}

}  // namespace

PageId PageOf(ConfigPageId page) {
  // ConfigPageId order differs from PageId order (GeneralModem is 1 there but 6 in PageId), so
  // each case is mapped by name rather than cast.
  switch (page) {
    case ConfigPageId::Com:
      return PageId::Com;
    case ConfigPageId::GeneralModem:
      return PageId::GeneralModem;
    case ConfigPageId::SelfDial:
      return PageId::SelfDial;
    case ConfigPageId::Rs485:
      return PageId::Rs485;
    case ConfigPageId::LeasedLine:
      return PageId::LeasedLine;
    case ConfigPageId::Advanced:
      return PageId::Advanced;
  }
  // Reached only for a value outside the six enumerators, which falls back to the COM page.
  return PageId::Com;
}

int HeaderTitleId(PageId page) {
  return ResourcesOf(page).title_id;
}
int HeaderSubtitleId(PageId page) {
  return ResourcesOf(page).subtitle_id;
}

}  // namespace orvant
