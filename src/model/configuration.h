#pragma once

#include <string>

#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "model/leased_line_settings.h"
#include "model/modem_settings.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"

namespace orvant {

// One complete wizard configuration, as a configuration file stores it: the model's display
// name, the description, the open page's country and every configuration page's values.
struct Configuration {
  std::string modem_type;  // display name of the model; empty for none
  std::string description;
  std::string country;
  ComSettings com;
  ModemSettings modem;
  SelfDialSettings self_dial;
  Rs485Settings rs485;
  LeasedLineSettings leased_line;
  AdvancedSettings advanced;

  bool operator==(const Configuration&) const = default;
};

}  // namespace orvant
