#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli show FILE: loads a configuration file the way the wizard does and prints every
// value the load gives, one per line in the file's key order, in the file's own forms:
//   [Modem Settings] Baud Rate = 9600
// Keys the file lacks show their factory values. Values are printed in UTF-8 on a UTF-8
// console, as stored (Windows-1252) on any other. Answers 0; 1 when the file does not exist or
// cannot be read (said on standard error); 2 for a wrong command line.
int RunShowVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
