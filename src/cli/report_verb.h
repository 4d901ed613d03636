#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli report [--since DATE] --out FILE: writes the recorded jobs since a UTC date (all
// of them without --since) as one printable HTML page for a site visit (see BuildSiteReport),
// saved as the other verbs save files: a temporary file renamed over the old one, never onto a
// device or through a link to a missing file. Answers 0; 1 when the history cannot be read or
// the page cannot be saved (said on standard error); 2 for a wrong command line.
int RunReportVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
