#include "pages/page_ids.h"

#include <cstddef>

namespace orvant {

namespace {

struct PageResources {
  int template_id;
  int title_id;
  int subtitle_id;
};

// Indexed by PageId.
constexpr std::array<PageResources, kPageCount> kPageResources = {{
    {167, 10, 11},  // open
    {168, 2, 3},    // COM
    {170, 6, 7},    // self-dial
    {106, 8, 9},    // RS485/RS422
    {212, 18, 19},  // leased line
    {213, 20, 21},  // advanced
    {169, 4, 5},    // general modem
    {171, 12, 13},  // write
}};

const PageResources& ResourcesOf(PageId page) {
  return kPageResources[static_cast<std::size_t>(page)];
}

}  // namespace

PageId PageOf(ConfigPageId page) {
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
  return PageId::Com;
}

int TemplateId(PageId page) {
  return ResourcesOf(page).template_id;
}

PageId PageFromTemplate(int template_id) {
  for (int index = 0; index < kPageCount; ++index) {
    if (kPageResources[static_cast<std::size_t>(index)].template_id == template_id) {
      return static_cast<PageId>(index);
    }
  }
  return PageId::Open;
}

int HeaderTitleId(PageId page) {
  return ResourcesOf(page).title_id;
}
int HeaderSubtitleId(PageId page) {
  return ResourcesOf(page).subtitle_id;
}

}  // namespace orvant
