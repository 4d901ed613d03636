#pragma once

#include <signal.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/verb.h"

namespace orvant::cli {

// Whether a verb's arguments ask for --json (before a "--" that ends the options).
bool AsksForJson(const std::vector<std::string>& args);

// {"verb": VERB, "ok": false, "error": REASON}: what a script reads when a verb that was asked
// for JSON stopped before it had a document of its own to print (a command line it could not
// take, a file it could not read, a log or an output it could not create, an interruption).
nlohmann::json FailureJson(std::string_view verb, const std::string& reason);

// Runs a verb that was asked for --json so that every way out gives one JSON document: when it
// ends with a failure and has printed nothing on standard output, the failure document is
// printed, its reason being what the verb said on standard error (without the usage text).
int RunWithJsonOnEveryPath(const Verb& verb, const std::vector<std::string>& args, CliStreams& io);

// For the real program: when SIGINT, SIGTERM or SIGHUP ends a verb that talks to no modem and
// was asked for --json, the failure document ("interrupted by a signal") is written on standard
// output before the program ends with 128 + the signal's number. Installed once, before the
// verb starts. (The verbs that talk to modems stop their jobs at a safe point instead: see
// StopJobsOnInterruption.)
void PrintJsonWhenInterrupted(std::string_view verb);

// Keeps SIGINT, SIGTERM and SIGHUP away from this thread while it lives (so that a document
// being printed is not cut off by the one written on an interruption); held signals arrive when
// it ends.
class HeldInterruptions {
 public:
  HeldInterruptions();
  ~HeldInterruptions();
  HeldInterruptions(const HeldInterruptions&) = delete;
  HeldInterruptions& operator=(const HeldInterruptions&) = delete;

 private:
  bool held_ = false;
  sigset_t saved_{};  // the thread's signal mask before
};

}  // namespace orvant::cli
