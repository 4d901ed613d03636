#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace orvant::cli::cli_test {

// What one orvant-cli call gave: its exit status and both output streams.
struct CliRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs orvant-cli with args (the verb first) and no standard input.
inline CliRun RunCli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.status = Run(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace orvant::cli::cli_test
