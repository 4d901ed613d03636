#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The field-side RS485/RS422 port of the modem with a port microcontroller (RS485/RS422 page).
// A default-constructed record holds the factory values: the port disabled, no options.
struct Rs485Settings {
  int32_t termination = 0;  // end station on the network: line termination on
  int32_t biasing = 0;      // master station on the network: line biasing on
  // "4 Wire RS422 Full Duplex", "2 Wire RS485 Half Duplex", "4 Wire RS485 Half Duplex" or
  // "RS422/RS485 Port Disabled", compared by exact text.
  std::string mode = "RS422/RS485 Port Disabled";
  int32_t block_com_port = 0;  // hold the COM port blocked until a connection stands

  bool operator==(const Rs485Settings&) const = default;
};

}  // namespace orvant
