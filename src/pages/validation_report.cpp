/*
 * Builds the report's message, heading then lines, and shows it only when some problem was added.
 */
#include "pages/validation_report.h"

#include "app/ui.h"
#include "res/messages.h"

namespace orvant {

std::string ValidationReport::Text() const {
  return std::string(msg::kValidationHeading) + lines_;
}

bool ValidationReport::ShowIfFailed(Ui& ui) const {
  if (Empty()) {
    return true;
  }
  ui.ShowMessage(Text());
  return false;
}

}  // namespace orvant
