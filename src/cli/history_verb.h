#pragma once

#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli history [--port DEVICE] [--since DATE] [--file FILE] [--failed] [--json]
//                    [--forget-before DATE]
// Lists the recorded jobs, newest first, a line each (time, job, result, port, model, revision,
// firmware, file), with the by-id name, the failed step and its message and the verify result
// on indented lines below; the filters keep the jobs of one port (as given or by its by-id
// name), since a UTC date or time, of one configuration file, or only the failed ones. --json
// prints them as one JSON document. --forget-before DATE removes the jobs before that time
// instead of listing. Answers 0; 1 when the history cannot be read or changed (said on standard
// error); 2 for a wrong command line.
int RunHistoryVerb(const std::vector<std::string>& args, CliStreams& io);

}  // namespace orvant::cli
