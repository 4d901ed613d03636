#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace orvant::cli {

// Where a verb reads and writes: standard input, output and error in the real tool, string
// streams in tests.
struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// One verb of orvant-cli: its name, a one-line synopsis for --help, and what it does with the
// arguments that follow the verb. It answers the exit status (0 done, 1 the job failed, 2 the
// command line was wrong).
struct Verb {
  std::string_view name;
  std::string_view synopsis;
  int (*run)(const std::vector<std::string>& args, CliStreams& io);
  bool takes_json = true;  // whether it prints its results as JSON with --json
};

}  // namespace orvant::cli
