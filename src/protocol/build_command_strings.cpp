/*
 * Fills every changing command slot from one Configuration and the modem identity, one encoder
 * call per slot. The self-dial setup is built twice, with and without the block bit, and the
 * RS485/RS422 setup twice, for the final and the first pass. This lets a write sequence pick the
 * variant it needs.
 */
#include "protocol/build_command_strings.h"

#include "protocol/command_encoders.h"
#include "protocol/rs485_setup_string.h"

namespace orvant {

void BuildCommandStrings(const Configuration& config, const ModemIdentity& identity,
                         CommandSlots& slots) {
  const ModemSettings& modem = config.modem;
  const SelfDialSettings& self_dial = config.self_dial;
  const ComSettings& com = config.com;

  slots.setup = BuildModemSetupString(modem, com, identity.model);
  slots.serial_rate = BuildSerialRateString(com, identity.model);
  // The speed line takes the whole identity, because the revision selects the speed table.
  slots.speed = BuildSpeedString(modem, identity);
  slots.phone_number_0 = BuildPhoneString(self_dial, 0);
  slots.phone_number_1 = BuildPhoneString(self_dial, 1);
  slots.user_command = BuildUserCommandString(modem);
  slots.self_dial_ack = BuildSelfDialAckString(self_dial);
  slots.self_dial_id = BuildSelfDialIdString(self_dial);
  slots.self_dial_setup_blocking = BuildSelfDialSetupString(self_dial, com, identity, true);
  slots.self_dial_setup_non_blocking = BuildSelfDialSetupString(self_dial, com, identity, false);
  slots.rs485_setup_final_pass = BuildRs485SetupString(config.rs485, com, identity, true);
  slots.rs485_setup_first_pass = BuildRs485SetupString(config.rs485, com, identity, false);
}

}  // namespace orvant
