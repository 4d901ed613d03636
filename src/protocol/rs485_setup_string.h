#pragma once

#include <cstdint>
#include <string>

#include "model/com_settings.h"
#include "model/modem_model.h"
#include "model/rs485_settings.h"

namespace orvant {

// The block byte of the RS485/RS422 setup string when the COM port is to stay blocked until a
// connection stands.
inline constexpr int32_t kRs485BlockByte = 0x0B;
// The option bits of the setup string.
inline constexpr int32_t kRs485OptionTermination = 0x01;
inline constexpr int32_t kRs485OptionBiasing = 0x02;
// The third field of every setup string.
inline constexpr int32_t kRs485SetupConstant = 0x16;

// The port microcontroller's code of a mode text (exact text): "4 Wire RS422 Full Duplex" 3,
// "2 Wire RS485 Half Duplex" 1, "4 Wire RS485 Half Duplex" 2, anything else 0 (port disabled).
int32_t Rs485ModeCode(const std::string& mode);

// The mode text of a mode code read back: 0 disabled, 1 two-wire RS485, 2 four-wire RS485, any
// other four-wire RS422.
std::string Rs485ModeOfCode(int32_t mode_code);

// The "C" setup string of the RS485/RS422 port: mode code, option bits (bit 0 termination,
// bit 1 biasing), the constant 0x16, baud code and format code of the COM settings, and, on
// firmware V1.03 and later, the block byte (0x0B when with_block is set and block COM port is
// on, else 0x00); then the checksum, without line end. The first write pass sends it without
// the block byte's value (with_block false), the final pass with it.
std::string BuildRs485SetupString(const Rs485Settings& rs485, const ComSettings& com,
                                  const ModemIdentity& identity, bool with_block);

}  // namespace orvant
