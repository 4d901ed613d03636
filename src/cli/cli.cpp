/*
 * Turns an orvant-cli command line into one verb's run and its exit status. Run looks only at the
 * first argument: with none it prints the usage to the error stream, and for the help spellings or
 * --version it answers at once. Otherwise it searches the Verbs() table for that name. It hands
 * the matching verb the remaining arguments together with the three streams, so each verb parses
 * its own options. A verb that takes JSON, and whose arguments ask for it, goes through
 * RunWithJsonOnEveryPath instead of being called directly.
 */
#include "cli/cli.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "app/version.h"
#include "cli/commands_verb.h"
#include "cli/detect_verb.h"
#include "cli/history_verb.h"
#include "cli/json_failure.h"
#include "cli/ports_verb.h"
#include "cli/read_back_verb.h"
#include "cli/report_verb.h"
#include "cli/show_verb.h"
#include "cli/terminal_verb.h"
#include "cli/verb.h"
#include "cli/verify_verb.h"
#include "cli/write_verb.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::cli {

namespace {

// The verbs, one per job a technician scripts, in the order --help lists them.
const std::vector<Verb>& Verbs() {
  // clang-format off
  static const std::vector<Verb> verbs = {
      // (each verb file adds one line here: {"name", "synopsis", RunNameVerb},)
      {"ports", "ports [--json]   list COM1 ... COM9 and the machine's serial devices", RunPortsVerb},
      {"detect", "detect [--com N | --port DEVICE]... [--choose leased|56k] [--json] [--log FILE]   find the modem's model, revision and firmware", RunDetectVerb},
      {"terminal", "terminal [--com N | --port DEVICE] [--baud RATE] [--parity P] [--data-bits 7|8] [--stop-bits 1|2] [--flow F] [--model N] [--raw] [--log FILE]   talk to the modem by hand", RunTerminalVerb},
      {"show", "show FILE [--raw] [--json]   print every value a configuration file loads", RunShowVerb},
      {"commands", "commands FILE [--model N] [--revision TEXT] [--firmware MAJOR.MINOR] [--json]   print what a write would send", RunCommandsVerb},
      {"write", "write FILE [--com N | --port DEVICE]... [--choose leased|56k] [--verify] [--json] [--log FILE]   detect the modem(s) and write the configuration into them", RunWriteVerb},
      {"verify", "verify FILE [--com N | --port DEVICE]... [--choose leased|56k] [--json] [--log FILE]   tell whether the modem(s) still hold what the file says", RunVerifyVerb},
      {"read-back", "read-back FILE [--com N | --port DEVICE] [--out FILE] [--json] [--log FILE]   read an ORVANT-2 or ORVANT-3 modem's settings back into the file", RunReadBackVerb},
      {"history", "history [--port DEVICE] [--since DATE] [--file FILE] [--failed] [--json] [--forget-before DATE]   list the jobs recorded on this machine, newest first", RunHistoryVerb},
      {"report", "report [--since DATE] --out FILE   write the recorded jobs as a printable HTML page for a site visit", RunReportVerb},
  };
  // clang-format on
  return verbs;
}

// The stream is a parameter so the same text serves both --help on the output stream and a wrong
// command line on the error stream.
void PrintUsage(std::ostream& out) {
  out << "Usage: orvant-cli VERB [OPTIONS]\n"
      << "       orvant-cli --help | --version\n\n"
      << "Command-line companion of the " << res::Text(ids::kAppTitle)
      << ": sets up modems of the ORVANT line from scripts.\n";
  // The "Verbs:" heading is written only when the table holds at least one verb.
  if (!Verbs().empty()) {
    out << "\nVerbs:\n";
    for (const Verb& verb : Verbs()) {
      out << "  " << verb.synopsis << "\n";
    }
  }
  out << "\nOptions:\n"
      << "  --help     show this text and exit\n"
      << "  --version  show the program's version and exit\n";
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  // No arguments at all counts as a wrong command line: the usage goes to err and the status is 2,
  // not 0.
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  const std::string& first = args.front();
  // These help spellings count only as the first argument; after a verb name they belong to that
  // verb.
  if (first == "--help" || first == "-h" || first == "help") {
    PrintUsage(out);
    return 0;
  }
  if (first == "--version") {
    out << ProgramVersionText("orvant-cli") << "\n";
    return 0;
  }
  // Verbs are matched by exact name, with the first match winning. "show a.qmx --json" gives the
  // show verb the arguments {"a.qmx", "--json"}.
  for (const Verb& verb : Verbs()) {
    if (verb.name == first) {
      CliStreams io{in, out, err};
      const std::vector<std::string> verb_args(args.begin() + 1, args.end());
      if (verb.takes_json && AsksForJson(verb_args)) {
        return RunWithJsonOnEveryPath(verb, verb_args, io);
      }
      return verb.run(verb_args, io);
    }
  }
  // Anything else lands here, including an option placed before the verb, such as "--json ports":
  // that gives status 2.
  err << "orvant-cli: unknown verb or option '" << first << "'\n"
      << "Try 'orvant-cli --help'.\n";
  return 2;
}

}  // namespace orvant::cli
