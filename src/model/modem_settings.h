#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The AT-level settings that every modem model has (general modem page). A default-constructed
// record holds the factory values. Switches are non-zero for on; list choices are held as the
// texts the lists show.
struct ModemSettings {
  int32_t auto_answer = 1;
  int32_t rings = 1;  // rings before answering, 1 to 255
  int32_t ignore_dtr = 1;
  int32_t ignore_carrier_detect = 0;
  int32_t disable_error_correction = 0;
  int32_t disable_command_echo = 0;
  int32_t disable_data_compression = 0;  // always on while error correction is disabled
  // Modem-side flow control: "None", "Hardware (RTS/CTS)" or "Software (Xon/Xoff)".
  std::string flow_control = "Hardware (RTS/CTS)";
  int32_t save_power = 0;
  std::string save_power_seconds = "5";  // idle seconds before power saving, "5" to "255"
  int32_t auto_detect_speed = 1;  // on: automatic up to auto_detect_maximum; off: fixed_speed
  std::string auto_detect_maximum = "56000";  // a modem-to-modem speed text, "300" to "56000"
  std::string fixed_speed = "9600";
  std::string user_command;  // free AT command typed by the user

  bool operator==(const ModemSettings&) const = default;
};

}  // namespace orvant
