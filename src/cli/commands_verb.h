#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli commands FILE [--model N] [--revision TEXT] [--firmware MAJOR.MINOR]
// Loads a configuration file, builds the command slots as a write would, and prints each slot
// on one line: its name, a tab, and its text as VisibleBytes shows it. --model overrides the
// file's model; --revision and --firmware describe the modem the commands are meant for (the
// revision chooses the speed line, the firmware which fields and bits the microcontroller
// strings carry). Exit status 0 done, 1 the file cannot be read or the output
// cannot be written, 2 the command line was wrong.
int RunCommandsVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
