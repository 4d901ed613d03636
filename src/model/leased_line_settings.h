#pragma once

#include <cstdint>

namespace orvant {

// Modes of a leased-line modem; the value is the number of its "AT&L" command.
inline constexpr int32_t kStandardDialupMode = 0;
inline constexpr int32_t kLeasedLineMasterMode = 1;
inline constexpr int32_t kLeasedLineSlaveMode = 2;

// The settings of a leased-line modem (leased-line page). A default-constructed record holds
// the factory values: ordinary dial-up, COM port not blocked.
struct LeasedLineSettings {
  int32_t block_com_port = 0;  // hold the COM port blocked until a connection stands
  int32_t leased_line_mode = kStandardDialupMode;  // one of the three modes above

  bool operator==(const LeasedLineSettings&) const = default;
};

}  // namespace orvant
