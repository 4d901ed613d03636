#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orvant::cli {

// Runs orvant-cli with its arguments (without the program name); answers the exit status.
// Status 0 success, 1 the job failed, 2 the command line was wrong.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace orvant::cli
