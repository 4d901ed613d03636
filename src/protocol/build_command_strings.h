#pragma once

namespace orvant {

class CModemWizardSheet;

// Rebuilds the command slots from the current configurations of the general modem, self-dial
// and RS485/RS422 pages, the COM settings and the modem identity, just before a write: setup,
// serial rate, speed, phone numbers 0 and 1, user command, self-dial acknowledge, ID, setup
// with and without the block bit, then the RS485/RS422 setup of the final and the first pass.
// The initialisation and save-profile slots never change.
void BuildCommandStrings(CModemWizardSheet& sheet);

}  // namespace orvant
