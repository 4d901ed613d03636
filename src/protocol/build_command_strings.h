#pragma once

#include "model/command_slots.h"
#include "model/configuration.h"
#include "model/modem_model.h"

namespace orvant {

// Rebuilds the command slots from a configuration's general modem, self-dial, RS485/RS422 and
// COM settings and the modem identity, just before a write: setup, serial rate, speed, phone
// numbers 0 and 1, user command, self-dial acknowledge, ID, setup with and without the block
// bit, then the RS485/RS422 setup of the final and the first pass. The initialisation and
// save-profile slots never change.
void BuildCommandStrings(const Configuration& config, const ModemIdentity& identity,
                         CommandSlots& slots);

}  // namespace orvant
