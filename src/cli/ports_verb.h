#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli ports [--json]: COM1 ... COM9 with the device each stands for and where that
// comes from, then every serial device with its by-id name, driver, USB identity and whether
// another program holds it.
int RunPortsVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
