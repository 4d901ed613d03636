#pragma once

#include <string>

namespace orvant {

// The fourteen command texts that the write sequences send. The first two never change; the
// others are rebuilt from the pages' current configurations before every write.
struct CommandSlots {
  std::string initialisation = "AT&F0W0\r\n";
  std::string save_profile = "AT&W0\r\n";
  std::string setup = "AT\r\n";
  std::string serial_rate;
  std::string speed = "AT\r\n";
  std::string phone_number_0 = "AT\r\n";
  std::string phone_number_1 = "AT\r\n";
  std::string user_command = "AT\r\n";
  std::string self_dial_id;
  std::string self_dial_ack;
  std::string self_dial_setup_blocking;
  std::string self_dial_setup_non_blocking;
  std::string rs485_setup_final_pass;
  std::string rs485_setup_first_pass;

  bool operator==(const CommandSlots&) const = default;
};

}  // namespace orvant
