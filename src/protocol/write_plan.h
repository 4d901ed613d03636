#pragma once

#include <string>

#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "model/command_slots.h"
#include "model/configuration.h"
#include "model/leased_line_settings.h"
#include "model/modem_model.h"

namespace orvant {

// What a write of one configuration sends to one modem: the modem it is meant for, the COM
// settings the AT passes talk at, the command texts, and the settings of the leased-line and
// advanced 56K passes that are sent as they stand. A plan is a plain value: each port of a
// many-port write gets its own copy.
struct WritePlan {
  ModemIdentity identity;
  ComSettings com;
  CommandSlots slots;
  LeasedLineSettings leased_line;
  AdvancedSettings advanced;
  bool operator==(const WritePlan&) const = default;
};

// The plan for a configuration on the modem of this identity: the configuration tidied as the
// pages show it (see TidyConfiguration), then the command texts built from it.
WritePlan MakeWritePlan(const Configuration& config, const ModemIdentity& identity);

// The report of the first page whose checks the tidied configuration fails (see
// ConfigurationProblems); empty when the plan may be written.
std::string WritePlanProblems(const Configuration& config, const ModemIdentity& identity);

}  // namespace orvant
