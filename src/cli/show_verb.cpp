#include "cli/show_verb.h"

#include "cli/file_argument.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/clock.h"
#include "cli/console_ui.h"
#include "cli/printed_text.h"
#include "file/configuration_file.h"
#include "link/no_lines.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage = "Usage: orvant-cli show FILE [--raw]\n";

int UsageError(CliStreams& io, std::string_view problem) {
  if (!problem.empty()) {
    io.err << "orvant-cli show: " << problem << "\n";
  }
  io.err << kUsage << kRawOptionUsage;
  return 2;
}

}  // namespace

int RunShowVerb(const std::vector<std::string>& args, CliStreams& io) {
  std::vector<std::string> rest = args;
  const bool raw = TakeRawOption(rest);
  if (rest.size() != 1) {
    return UsageError(io, "");
  }
  const std::string& path = rest.front();
  if (path.empty()) {
    return UsageError(io, "no configuration FILE given");
  }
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
  const TextPrinter printed(io, raw);
  for (const ConfigurationEntry& entry : ConfigurationEntries(sheet.CurrentConfiguration())) {
    io.out << "[" << entry.section << "] " << entry.key << " = " << printed(entry.value) << "\n";
  }
  return FinishOutput("show", io);
}

}  // namespace orvant::cli
