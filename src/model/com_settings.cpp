/*
 * Turns the COM page's list texts into serial-port codes. Each function compares the text against
 * the string table's entries in turn, returns the code of the first exact match, and falls back to
 * a default for any other text.
 */
#include "model/com_settings.h"

#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

uint8_t ParityCode(const std::string& parity) {
  if (parity == res::Text(ids::kParityNone))
    return 0;
  if (parity == res::Text(ids::kParityOdd))
    return 1;
  if (parity == res::Text(ids::kParityEven))
    return 2;
  if (parity == res::Text(ids::kParityMark))
    return 3;
  if (parity == res::Text(ids::kParitySpace))
    return 4;
  // An unmatched parity text gives 2, the even code, not 0 for none.
  return 2;
}

uint8_t StopBitsCode(const std::string& stop_bits) {
  if (stop_bits == res::Text(ids::kStopBits1))
    return 0;
  // Two stop bits map to code 2; code 1 is never returned here.
  if (stop_bits == res::Text(ids::kStopBits2))
    return 2;
  return 0;
}

int32_t FlowControlCode(const std::string& flow_control) {
  if (flow_control == res::Text(ids::kFlowNone))
    return 0;
  if (flow_control == res::Text(ids::kFlowHardware))
    return 1;
  if (flow_control == res::Text(ids::kFlowSoftware))
    return 2;
  return 0;
}

}  // namespace orvant
