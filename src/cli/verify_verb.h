#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli verify FILE [--com N | --port DEVICE]... [--choose leased|56k] [--json]
// [--log FILE]: tells whether the modems still hold what the configuration file says, without
// writing anything. Each port detects its modem, makes the plan a write of the file would send
// to it, reads back what the modem can tell and compares it field by field (see VerifyWrite).
//
// Answers 0 when every port verified; 1 when the file cannot be read, a modem was not detected
// or is of another model, the file fails its checks, a field differs or the read-back failed; 2
// for a wrong command line.
int RunVerifyVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
