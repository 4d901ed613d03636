/*
 * Turns a configuration into what a write sends to one modem; both functions tidy a copy first, so
 * the plan and its problem report judge the same configuration.
 */
#include "protocol/write_plan.h"

#include "protocol/build_command_strings.h"
#include "protocol/configuration_rules.h"

namespace orvant {

WritePlan MakeWritePlan(const Configuration& config, const ModemIdentity& identity) {
  // Tidying works on a copy, so the caller's configuration stays as it was.
  Configuration tidy = config;
  TidyConfiguration(tidy, identity);
  WritePlan plan;
  plan.identity = identity;
  plan.com = tidy.com;
  BuildCommandStrings(tidy, identity, plan.slots);
  plan.leased_line = tidy.leased_line;
  plan.advanced = tidy.advanced;
  return plan;
}

std::string WritePlanProblems(const Configuration& config, const ModemIdentity& identity) {
  // Tidied as in MakeWritePlan, so the checks see the values that would be written.
  Configuration tidy = config;
  TidyConfiguration(tidy, identity);
  return ConfigurationProblems(tidy, identity).Text();
}

}  // namespace orvant
