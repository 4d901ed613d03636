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
#include "cli/console_text.h"
#include "cli/console_ui.h"
#include "file/configuration_file.h"
#include "link/no_lines.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {}  // namespace

int RunShowVerb(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 1 || args.front().empty()) {
    io.err << "Usage: orvant-cli show FILE\n";
    return 2;
  }
  const std::string& path = args.front();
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
  const bool utf8_console = ConsoleIsUtf8();
  for (const ConfigurationEntry& entry : ConfigurationEntries(sheet.CurrentConfiguration())) {
    io.out << "[" << entry.section << "] " << entry.key << " = "
           << ConfigurationTextForConsole(entry.value, utf8_console) << "\n";
  }
  return 0;
}

}  // namespace orvant::cli
