/*
 * Turns the simulator's command line into SimProgramOptions or a single error text. AddOptions
 * binds the options to CLI11. Raw text for the model, revision, firmware and faults goes into
 * GivenOptions, while the link, log and stdin flag go straight into the options. Parsing runs in
 * three stages and stops at the first error: the CLI11 parse, the check for leftover arguments,
 * and TakeGivenValues, which converts and checks each value and then the model variant as a whole.
 */
#include "sim/sim_options.h"

#include <CLI/CLI.hpp>
#include <array>

namespace orvant {
namespace {

// Only ASCII digits are accepted, with no sign and no blanks. With most_digits 1, any digit from 0
// to 9 passes, so no range check happens here.
std::optional<int32_t> SmallNumber(std::string_view text, std::size_t most_digits) {
  if (text.empty() || text.size() > most_digits) {
    return std::nullopt;
  }
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// The options that take a value, and the flag that takes none.
constexpr std::array<const char*, 6> kValueOptions = {"--model", "--revision", "--firmware",
                                                      "--link",  "--log",      "--fault"};
constexpr const char* kStdinFlag = "--until-stdin-closes";

// The option texts as given; their values are checked once the whole line is read.
struct GivenOptions {
  std::string model;
  std::string revision;
  std::string firmware;
  std::vector<std::string> faults;
};

// A command line the option reader refused, said in this program's words.
std::string RefusedCommandLine(const CLI::ParseError& error) {
  const std::string what = error.what();
  for (const char* name : kValueOptions) {
    // This matches CLI11 messages that begin with the option's name and a colon, and rewords them
    // as a missing value.
    if (what.starts_with(std::string(name) + ":")) {
      return std::string(name) + " needs a value";
    }
  }
  // This searches for the flag's name without its leading dashes anywhere in the message, which
  // catches an attempt to give the flag a value.
  if (what.find(std::string_view(kStdinFlag).substr(2)) != std::string::npos) {
    return std::string(kStdinFlag) + " takes no value";
  }
  return what;
}

// The first argument the options did not take: an option this program does not know, or a
// word where only options belong.
std::string UnknownArgument(const std::vector<std::string>& remaining) {
  if (remaining.empty()) {
    return {};
  }
  const std::string& first = remaining.front();
  // Only the part before any "=" is named, so "--foo=3" is reported as unknown option "--foo".
  return "unknown option \"" + first.substr(0, first.find('=')) + "\"";
}

void AddOptions(CLI::App& app, GivenOptions& given, SimProgramOptions& options) {
  app.set_help_flag("--help,-h");
  // Unknown arguments are collected into remaining() instead of throwing, so UnknownArgument can
  // word the error itself.
  app.allow_extras();
  const auto last_wins = CLI::MultiOptionPolicy::TakeLast;
  app.add_option("--model", given.model)->multi_option_policy(last_wins);
  app.add_option("--revision", given.revision)->multi_option_policy(last_wins);
  app.add_option("--firmware", given.firmware)->multi_option_policy(last_wins);
  app.add_option("--link", options.link_path)->multi_option_policy(last_wins);
  app.add_option("--log", options.log_path)->multi_option_policy(last_wins);
  // Each --fault takes exactly one value, and every occurrence is kept in order; a fault's place
  // in the list matters, because the first matching rule applies.
  app.add_option("--fault", given.faults)
      ->type_size(1)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Refuses a value for the flag, such as --until-stdin-closes=false; the resulting ParseError is
  // reworded by RefusedCommandLine.
  app.add_flag(kStdinFlag, options.until_stdin_closes)->disable_flag_override();
}

// Checks the given values and takes them into the options; the first fault found, or "".
std::string TakeGivenValues(const GivenOptions& given, const CLI::App& app,
                            SimProgramOptions& options) {
  // Values are checked in order: model, firmware, then faults. If both the model and the firmware
  // are bad, only the model error is reported.
  if (app.count("--model") > 0) {
    const std::optional<int32_t> model = SmallNumber(given.model, 1);
    if (!model) {
      return "--model needs a model number from 1 to 5, not \"" + given.model + "\"";
    }
    options.variant.model = *model;
  }
  if (app.count("--revision") > 0) {
    options.variant.revision = given.revision;
  }
  if (app.count("--firmware") > 0) {
    const std::optional<int32_t> firmware = ParseFirmwareText(given.firmware);
    if (!firmware) {
      return "--firmware needs a version such as 1.06, not \"" + given.firmware + "\"";
    }
    options.variant.firmware = *firmware;
  }
  for (const std::string& fault : given.faults) {
    const std::string error = AddFault(fault, options.faults);
    if (!error.empty()) {
      return "--fault: " + error;
    }
  }
  // The check for a missing model comes last, so a bad --firmware or --fault is reported even when
  // --model is absent.
  if (app.count("--model") == 0) {
    return "--model is required";
  }
  return {};
}

}  // namespace

std::optional<int32_t> ParseFirmwareText(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int32_t> major = SmallNumber(text.substr(0, dot), 3);
  const std::string_view minor_text = text.substr(dot + 1);
  const std::optional<int32_t> minor =
      minor_text.size() == 2 ? SmallNumber(minor_text, 2) : std::nullopt;
  // "1.06" gives 1 * 256 + 6 = 262. "1.6" fails because the minor needs two digits, "256.00" fails
  // because the major is over 255, and "0.00" is refused.
  if (!major || !minor || *major > 255 || (*major == 0 && *minor == 0)) {
    return std::nullopt;
  }
  return *major * 256 + *minor;
}

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args) {
  ParsedSimOptions parsed;
  CLI::App app("orvant-modem-sim");
  GivenOptions given;
  AddOptions(app, given, parsed.options);
  // The option reader takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    parsed.options.show_help = true;
    return parsed;
  } catch (const CLI::ParseError& error) {
    parsed.error = RefusedCommandLine(error);
    return parsed;
  }
  // Leftover arguments are checked before any value is converted, so an unknown option hides any
  // bad values.
  parsed.error = UnknownArgument(app.remaining());
  if (parsed.error.empty()) {
    parsed.error = TakeGivenValues(given, app, parsed.options);
  }
  if (parsed.error.empty()) {
    parsed.error = CheckModemVariant(parsed.options.variant);
  }
  return parsed;
}

std::string SimUsage() {
  return "Usage: orvant-modem-sim --model N [--revision \"Rev 2\"] [--firmware 1.06]\n"
         "                        [--link PATH] [--log FILE] [--fault FAULT]...\n"
         "                        [--until-stdin-closes]\n"
         "       orvant-modem-sim --help | --version\n"
         "\n"
         "Serves one simulated ORVANT modem (model 1 to 5) on a pseudo-terminal and prints the\n"
         "terminal's device path. Point the wizard's COM port at it (ORVANT_COM1=PATH).\n"
         "\n"
         "  --model N              1 industrial, 2 self-dialing, 3 RS485/RS422 port,\n"
         "                         4 leased line, 5 advanced 56K\n"
         "  --revision TEXT        \"Rev 1\", \"Rev 2\" (default) or \"Rev 3\" (models 1 to 3)\n"
         "  --firmware X.YY        microcontroller firmware of models 2 and 3\n"
         "                         (default 1.06 and 1.03)\n"
         "  --link PATH            also reach the terminal through this symbolic link\n"
         "  --log FILE             write every byte in both directions, with times\n"
         "  --until-stdin-closes   stop when standard input closes\n"
         "  --fault FAULT          misbehave on request (may be repeated):\n" +
         std::string(kFaultUsage) +
         "\n"
         "Stops on SIGTERM or SIGINT; SIGUSR1 switches the modem off and on.\n";
}

}  // namespace orvant
