#pragma once

#include <string>

namespace orvant::res {

// The text of string id `id` (see res/string_ids.h), or an empty text when the table holds no
// such id. The reference stays valid for the whole run.
const std::string& Text(int id);

// Whether the table holds a text for `id`.
bool HasText(int id);

}  // namespace orvant::res
