#include "cli/cli.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

#include "app/version.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::cli {

namespace {

struct Verb {
  std::string_view name;
  std::string_view synopsis;
  std::function<int(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&)>
      run;
};

// The verbs, one per job a technician scripts. Each later job adds its own line.
const std::vector<Verb>& Verbs() {
  static const std::vector<Verb> verbs = {};
  return verbs;
}

void PrintUsage(std::ostream& out) {
  out << "Usage: orvant-cli VERB [OPTIONS]\n"
      << "       orvant-cli --help | --version\n\n"
      << "Command-line companion of the " << res::Text(ids::kAppTitle)
      << ": sets up modems of the ORVANT line from scripts.\n";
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
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    PrintUsage(out);
    return 0;
  }
  if (first == "--version") {
    out << "orvant-cli " << VersionText() << "\n";
    return 0;
  }
  for (const Verb& verb : Verbs()) {
    if (verb.name == first) {
      return verb.run(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err);
    }
  }
  err << "orvant-cli: unknown verb or option '" << first << "'\n"
      << "Try 'orvant-cli --help'.\n";
  return 2;
}

}  // namespace orvant::cli
