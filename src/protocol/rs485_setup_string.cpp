/*
 * Turns the RS485/RS422 page's settings into the port microcontroller's "C" setup string, and maps
 * mode texts to and from their codes. The mode, option bits, baud code and format code are
 * gathered first. The firmware then decides which of two formats is filled, and the checksum is
 * appended last.
 */
#include "protocol/rs485_setup_string.h"

#include "model/text_format.h"
#include "protocol/command_encoders.h"
#include "res/commands.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

// Termination and biasing become bits 0 and 1, and any nonzero setting counts as on. Termination 1
// with biasing 0 gives 0x01; both on give 0x03.
int32_t OptionBits(const Rs485Settings& rs485) {
  return (rs485.termination != 0 ? kRs485OptionTermination : 0) |
         (rs485.biasing != 0 ? kRs485OptionBiasing : 0);
}

}  // namespace

// The text must equal the string table's text exactly; any other wording falls through to 0, the
// disabled port.
int32_t Rs485ModeCode(const std::string& mode) {
  if (mode == res::Text(ids::kRs485Mode4WireRs422Full)) {
    return 3;
  }
  if (mode == res::Text(ids::kRs485Mode2WireRs485Half)) {
    return 1;
  }
  if (mode == res::Text(ids::kRs485Mode4WireRs485Half)) {
    return 2;
  }
  return 0;
}

// Negative codes and codes above 2 all give the four-wire RS422 text, so this cannot tell an
// unknown code from 3.
std::string Rs485ModeOfCode(int32_t mode_code) {
  switch (mode_code) {
    case 0:
      return res::Text(ids::kRs485ModeDisabled);
    case 1:
      return res::Text(ids::kRs485Mode2WireRs485Half);
    case 2:
      return res::Text(ids::kRs485Mode4WireRs485Half);
    default:
      return res::Text(ids::kRs485Mode4WireRs422Full);
  }
}

std::string BuildRs485SetupString(const Rs485Settings& rs485, const ComSettings& com,
                                  const ModemIdentity& identity, bool with_block) {
  const int32_t mode = Rs485ModeCode(rs485.mode);
  const int32_t options = OptionBits(rs485);
  const int32_t baud = BaudCode(com.baud_rate);
  const int32_t format = FormatCode(com);
  std::string text;
  // Older firmware gets the format without a block field. On newer firmware the field is always
  // present, and is 0 when with_block is false or block COM port is off.
  if (identity.firmware >= kFirmwareRs485BlockByte) {
    const int32_t block = with_block && rs485.block_com_port != 0 ? kRs485BlockByte : 0;
    text =
        FormatText(cmd::kRs485SetupFormat, mode, options, kRs485SetupConstant, baud, format, block);
  } else {
    text =
        FormatText(cmd::kRs485SetupFormatNoBlock, mode, options, kRs485SetupConstant, baud, format);
  }
  AppendChecksum(text, false);
  return text;
}

}  // namespace orvant
