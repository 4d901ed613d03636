#pragma once

#include <string>
#include <vector>

namespace orvant::res {

// The countries of the open page's country list, in list order (not sorted: the list keeps
// this order, and the locale pre-selection picks the first entry that matches).
const std::vector<std::string>& CountryList();

}  // namespace orvant::res
