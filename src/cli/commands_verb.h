#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli commands FILE [--model N] [--revision TEXT] [--firmware MAJOR.MINOR]
// Loads a configuration file, builds the command slots as a write would, and prints each slot
// on one line: its name, a tab, and its text as ShowCommandText shows it. --model overrides the
// file's model; --revision and --firmware describe the modem the commands are meant for (the
// revision chooses the speed line, the firmware which fields and bits the microcontroller
// strings carry). Exit status 0 done, 1 the file cannot be read, 2 the command line was wrong.
int RunCommandsVerb(const std::vector<std::string>& args, CliStreams& io);

// A command text on one line: carriage return and line feed as \r and \n, every other control
// byte and every byte above 0x7E as \xHH (upper-case hexadecimal); other bytes as they are.
std::string ShowCommandText(const std::string& text);

}  // namespace orvant::cli
