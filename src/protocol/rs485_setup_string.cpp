#include "protocol/rs485_setup_string.h"

#include "model/text_format.h"
#include "protocol/command_encoders.h"
#include "res/commands.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

constexpr int32_t kOptionTermination = 0x01;
constexpr int32_t kOptionBiasing = 0x02;
// The third field of every setup string.
constexpr int32_t kSetupConstant = 0x16;

int32_t OptionBits(const Rs485Settings& rs485) {
  return (rs485.termination != 0 ? kOptionTermination : 0) |
         (rs485.biasing != 0 ? kOptionBiasing : 0);
}

}  // namespace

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

std::string BuildRs485SetupString(const Rs485Settings& rs485, const ComSettings& com,
                                  const ModemIdentity& identity, bool with_block) {
  const int32_t mode = Rs485ModeCode(rs485.mode);
  const int32_t options = OptionBits(rs485);
  const int32_t baud = BaudCode(com.baud_rate);
  const int32_t format = FormatCode(com);
  std::string text;
  if (identity.firmware >= kFirmwareRs485BlockByte) {
    const int32_t block = with_block && rs485.block_com_port != 0 ? kRs485BlockByte : 0;
    text = FormatText(cmd::kRs485SetupFormat, mode, options, kSetupConstant, baud, format, block);
  } else {
    text = FormatText(cmd::kRs485SetupFormatNoBlock, mode, options, kSetupConstant, baud, format);
  }
  AppendChecksum(text, false);
  return text;
}

}  // namespace orvant
