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

// String ids of each page's header title and subtitle.
int HeaderTitleId(PageId page);
int HeaderSubtitleId(PageId page);

}  // namespace orvant
