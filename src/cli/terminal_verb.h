#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli terminal [--com N | --port DEVICE]: the terminal emulator on standard input and
// output. Each input line is sent as if typed into the terminal's command field (upper case);
// each line the modem sends back is printed as soon as it is complete. At the end of the input
// the terminal listens until the line has been quiet for a second, prints a line left
// unfinished, closes the port and answers 0; 1 when the port could not be opened or the modem
// could not be put into command mode, 2 for a wrong command line.
int RunTerminalVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
