#pragma once

#include <string_view>

#include "link/stop_request.h"

namespace orvant::cli {

// The stop request that every modem job of this run of orvant-cli shares. Tests set and clear
// it; in the real program the signals set it once StopJobsOnInterruption has been called.
StopRequest& ProgramStop();

// Whether the verb's jobs talk to modems (detect, write, read-back, terminal): an interruption
// then stops them at their next safe point instead of ending the program at once.
bool StopsAtSafePoints(std::string_view verb);

// For the real program, before any other thread starts: SIGINT, SIGTERM and SIGHUP are held
// in every thread and taken by a thread of their own. The first one sets ProgramStop() and says
// on standard error that the jobs stop at their next safe point; a second one ends the program
// at once with 128 + its number, saying so.
void StopJobsOnInterruption();

// The exit status of a run: 128 + the signal's number when one stopped the jobs (130 for
// SIGINT, 143 for SIGTERM, 129 for SIGHUP), otherwise the verb's own status.
int StatusAfterInterruption(int status);

}  // namespace orvant::cli
