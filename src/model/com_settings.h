#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The PC-side serial settings that the COM page edits and every AT job uses. The texts are the
// list texts exactly as shown, which are also the values stored in configuration files.
struct ComSettings {
  int32_t device = 0;  // 0 = COM1 ... 8 = COM9
  std::string baud_rate = "9600";
  std::string parity = "None";
  std::string data_bits = "8";
  std::string stop_bits = "1";
  std::string flow_control = "Hardware (RTS/CTS)";

  bool operator==(const ComSettings&) const = default;
};

// Serial-port codes of the texts: parity 0 none, 1 odd, 2 even, 3 mark, 4 space (an unknown
// text gives even); stop bits 0 one, 2 two (unknown gives one); flow control 0 none,
// 1 hardware, 2 software (unknown gives none).
uint8_t ParityCode(const std::string& parity);
uint8_t StopBitsCode(const std::string& stop_bits);
int32_t FlowControlCode(const std::string& flow_control);

}  // namespace orvant
