#pragma once

#include <string>

namespace orvant {

// The write page's remembered choice "Verify after writing", kept in the wizard's settings
// file "modemwiz.ini" beside the looks of the pages (section "Write Page", key "Verify After
// Writing", 1 or 0). Off when the file or the key is missing.
bool ReadVerifyAfterWriting();

// Saves the choice, creating the settings folder when needed. Answers what went wrong, or ""
// when it was saved.
std::string SaveVerifyAfterWriting(bool on);

}  // namespace orvant
