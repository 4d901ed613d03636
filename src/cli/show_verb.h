#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli show FILE [--raw] [--json]: loads a configuration file the way the wizard does and
// prints every value the load gives, one per line in the file's key order, in the file's own forms:
//   [Modem Settings] Baud Rate = 9600
// Keys the file lacks show their factory values. Values are printed in UTF-8 on a UTF-8
// console; control bytes (and, on any other console, every byte above 0x7E) are shown as \xHH
// unless --raw asks for the bytes unchanged on a file or a pipe. --json prints them as one JSON
// document instead, every text in UTF-8. Answers 0; 1 when the file does
// not exist or cannot be read, or the output cannot be written (said on standard error); 2 for
// a wrong command line.
int RunShowVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
