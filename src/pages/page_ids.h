#pragma once

#include <array>

namespace orvant {

// The eight pages of the sheet, in sheet order.
enum class PageId : int {
  Open = 0,
  Com = 1,
  SelfDial = 2,
  Rs485 = 3,
  LeasedLine = 4,
  Advanced = 5,
  GeneralModem = 6,
  Write = 7,
};
inline constexpr int kPageCount = 8;

// The six configuration pages, in the order of their shown flags and of every validation run.
enum class ConfigPageId : int {
  Com = 0,
  GeneralModem = 1,
  SelfDial = 2,
  Rs485 = 3,
  LeasedLine = 4,
  Advanced = 5,
};
inline constexpr int kConfigPageCount = 6;
inline constexpr std::array<ConfigPageId, kConfigPageCount> kValidationOrder = {
    ConfigPageId::Com,   ConfigPageId::GeneralModem, ConfigPageId::SelfDial,
    ConfigPageId::Rs485, ConfigPageId::LeasedLine,   ConfigPageId::Advanced};

PageId PageOf(ConfigPageId page);

// Dialog template ids, by which pages jump to each other (167 open ... 171 write).
int TemplateId(PageId page);
// The page of a template id; the open page for an unknown id.
PageId PageFromTemplate(int template_id);

// String ids of each page's header title and subtitle.
int HeaderTitleId(PageId page);
int HeaderSubtitleId(PageId page);

}  // namespace orvant
