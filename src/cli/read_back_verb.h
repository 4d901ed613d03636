#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli read-back FILE [--com N | --port DEVICE] [--out FILE]: loads a configuration file
// of a self-dialing (ORVANT-2) or RS485/RS422 (ORVANT-3) modem, detects the attached modem,
// reads the microcontroller's settings back as the page's "Read Back" button does (for the
// self-dialing modem also the revision and the stored phone numbers) and saves the
// configuration with what was read: into the --out file, or back into FILE.
//
// The modem is looked for on the port the options name, or on the file's own COM port when no
// option is given; a modem of another model than the file's is refused. The read-back's own
// message goes to standard error, the saved file's path to standard output.
//
// Answers 0 when the settings were read and saved; 1 when the file cannot be read, no modem
// answered, the modem is of another model, the read-back failed or the save failed (nothing
// is saved then); 2 for a wrong command line and for files of models without a read-back.
int RunReadBackVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
