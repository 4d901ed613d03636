/*
 * Offers the modem write only while the sheet's identity reports a detected modem.
 */
#include "wizard/write_page.h"

#include "wizard/wizard_sheet.h"

namespace orvant {

bool CWritePage::WriteEnabled() const {
  return sheet_.identity.detected != 0;
}

}  // namespace orvant
