#pragma once

#include <cstdint>
#include <string>

#include "res/messages.h"

namespace orvant {

// Password and callback security settings of the advanced 56K modem (advanced features page).
// A default-constructed record holds the factory values. The texts are free: no length or
// character rules apply here; the modem judges them when they are written.
struct AdvancedSettings {
  int32_t block_com_port = 0;     // hold the COM port blocked until a connection stands
  int32_t callback_security = 0;  // remote callback security on
  // The password the modem has now, sent to unlock its configuration.
  std::string validation_password{msg::kFactoryConfigPassword};
  std::string new_password;           // the password to give the modem on "Write Password"
  std::string location_password;      // the callback location password
  std::string callback_phone_number;  // the number the modem calls back

  bool operator==(const AdvancedSettings&) const = default;
};

}  // namespace orvant
