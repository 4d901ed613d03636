#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/interruption.h"
#include "cli/json_failure.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A file that would grow past the file size limit fails to save with "File too large" and
  // the old file kept, instead of the signal ending the program half-way through the save.
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader that went away fails the write (reported at the end, exit status 1) instead of
  // ending the program in the middle of a modem job.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && orvant::cli::StopsAtSafePoints(args.front())) {
    orvant::cli::StopJobsOnInterruption();
  } else if (!args.empty() && orvant::cli::AsksForJson({args.begin() + 1, args.end()})) {
    orvant::cli::PrintJsonWhenInterrupted(args.front());
  }
  const int status = orvant::cli::Run(args, std::cin, std::cout, std::cerr);
  return orvant::cli::StatusAfterInterruption(status);
}
