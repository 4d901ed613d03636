#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {

// orvant-cli detect [--com N | --port DEVICE] [--choose leased|56k]: runs the wizard's modem
// detection and prints what it found, one "key value" line each:
//   model 2
//   name ORVANT-2 (PLC Self-Dialing Modem)
//   revision Rev 3
//   firmware V1.06            ("firmware none" when the modem has no firmware to read)
// A modem with the chip shared by the leased-line and advanced 56K modems cannot tell which of
// the two it is: --choose says so, else the person is asked when standard input is a terminal,
// else it is an error. Answers 0 when a modem was detected and its model is known, 1 when not
// (said on standard error), 2 for a wrong command line.
int RunDetectVerb(const std::vector<std::string>& args, CliStreams& io);

// The model a --choose value names: "leased" 4, "56k" 5 (any letter case); nothing otherwise.
std::optional<int32_t> ModelFromChoice(const std::string& choice);

// Asks on `err` and reads answers from `in` until one names a model ("l", "leased", "a", "56k"
// ...; "4" and "5" too); nothing at the end of the input.
std::optional<int32_t> AskLeasedLineOrAdvanced(std::istream& in, std::ostream& err);

}  // namespace orvant::cli
