#pragma once

#include <string>

#include "pages/page_ids.h"

namespace orvant {

// The anchor of the user guide's section about a page ("the-welcome-page"): F1 on the page
// shows that section.
std::string PageGuideAnchor(PageId page);

}  // namespace orvant
