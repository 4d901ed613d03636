#include "protocol/write_plan.h"

#include "protocol/build_command_strings.h"

namespace orvant {

WritePlan MakeWritePlan(const Configuration& config, const ModemIdentity& identity) {
  WritePlan plan;
  plan.identity = identity;
  plan.com = config.com;
  BuildCommandStrings(config, identity, plan.slots);
  plan.leased_line = config.leased_line;
  plan.advanced = config.advanced;
  return plan;
}

}  // namespace orvant
