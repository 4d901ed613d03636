#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli write FILE [--com N | --port DEVICE] [--choose leased|56k]: loads a configuration
// file, detects the attached modem, checks every page as the wizard does before a write and
// writes the configuration into the modem. The success text goes to standard output; the
// validation report and every modem error go to standard error.
//
// The modem is looked for on the port the options name, or on the file's own COM port when no
// option is given. A leased-line and an advanced 56K modem answer alike: --choose says which is
// attached; without it the file's model decides. A file for another model than the one
// attached is refused, so a modem is never given settings meant for a different model.
//
// Answers 0 when everything was written; 1 when the file cannot be read, no modem answered,
// the file is for another model, a page failed its checks or the write failed; 2 for a wrong
// command line.
int RunWriteVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
