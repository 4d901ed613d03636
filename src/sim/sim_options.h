#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/simulated_faults.h"
#include "sim/simulated_modem_variant.h"

namespace orvant {

// What orvant-modem-sim was asked to do.
struct SimProgramOptions {
  SimulatedModemVariant variant;
  SimulatedFaults faults;
  std::string link_path;  // a symbolic link to the pseudo-terminal, removed at the end
  std::string log_path;   // the byte log of both directions
  bool until_stdin_closes = false;
  bool show_help = false;
};

struct ParsedSimOptions {
  SimProgramOptions options;
  std::string error;  // non-empty: the command line is wrong, this says why
};

// --model N (required) [--revision "Rev 2"] [--firmware 1.06] [--link PATH] [--log FILE]
// [--fault FAULT]... [--until-stdin-closes] [--help]; every option also as --name=value.
ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args);

// A firmware version as technicians write it, "1.06" (major, a dot, two digits of minor), as
// major * 256 + minor; nothing when the text is not such a version.
std::optional<int32_t> ParseFirmwareText(std::string_view text);

// The program's help text.
std::string SimUsage();

}  // namespace orvant
