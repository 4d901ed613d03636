#include "cli/show_verb.h"

#include "cli/file_argument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <system_error>

#include "app/clock.h"
#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "link/no_lines.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {}  // namespace

int RunShowVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("show");
  line.AddFileArgument();
  line.AddJsonOption();
  const bool wrong = !line.Parse(args).empty();
  if (line.HelpAsked()) {
    io.out << "Usage: orvant-cli show FILE [--json]\n";
    return 0;
  }
  if (wrong || line.file().empty()) {
    io.err << "Usage: orvant-cli show FILE [--json]\n";
    return 2;
  }
  const OutputOptions& output = line.output();
  const std::string& path = line.file();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    io.err << "orvant-cli: file not found: " << path << "\n";
    return 1;
  }
  if (const std::optional<std::string> reason = UnreadableReason(path)) {
    io.err << "orvant-cli: cannot read " << path << ": " << *reason << "\n";
    return 1;
  }

  ConsoleUi ui = ConsoleUi::ForStreams(io);
  SystemClock clock;
  NoLines lines;
  CModemWizardSheet sheet(ui, clock, lines);
  sheet.LoadFactoryDefaults();
  LoadConfiguration(sheet, path);
  const std::vector<ConfigurationEntry> entries =
      ConfigurationEntries(ConfigurationFromSheet(sheet));
  if (output.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const ConfigurationEntry& entry : entries) {
      list.push_back({{"section", ConfigurationTextAsUtf8(entry.section)},
                      {"key", ConfigurationTextAsUtf8(entry.key)},
                      {"value", ConfigurationTextAsUtf8(entry.value)}});
    }
    PrintJson({{"verb", "show"}, {"file", path}, {"entries", list}}, io.out);
    return 0;
  }
  for (const ConfigurationEntry& entry : entries) {
    io.out << "[" << entry.section << "] " << entry.key << " = " << entry.value << "\n";
  }
  return 0;
}

}  // namespace orvant::cli
