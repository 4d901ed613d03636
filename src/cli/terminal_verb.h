#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli terminal [--com N | --port DEVICE] [--baud RATE] [--parity P] [--data-bits 7|8]
// [--stop-bits 1|2] [--flow F] [--model N] [--raw] [--log FILE]: the terminal emulator on
// standard input and output. The port runs at the COM page's factory settings unless the options
// name others (the COM page's texts); --model applies the leased-line and advanced 56K port
// rule. After the opening "+++" it waits the escape guard time; then each input line is sent as
// if typed into the terminal's command field (upper case); each line the modem sends back is
// printed as soon as it is complete, its control bytes shown as \xHH unless --raw asks for them
// unchanged on a file or a pipe; --log writes every byte on the line into FILE. At the end of
// the input the terminal listens until the line has been quiet for a second (three seconds at
// most, however much the modem still sends), prints a line left unfinished, closes the port and
// answers 0; 1 when the port (or the log) could not be opened, the modem could not be put into
// command mode or the line failed during the run, 2 for a wrong command line.
int RunTerminalVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
