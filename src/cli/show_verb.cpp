#include "cli/show_verb.h"

#include "cli/file_argument.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "model/modem_model.h"
#include "model/text_encoding.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage = "Usage: orvant-cli show FILE [--raw] [--json]\n";
constexpr std::string_view kJsonUsage =
    "  --json                    print the values as one JSON document\n";

int UsageError(CliStreams& io, std::string_view problem) {
  if (!problem.empty()) {
    io.err << "orvant-cli show: " << problem << "\n";
  }
  io.err << kUsage << kRawOptionUsage << kJsonUsage;
  return 2;
}

}  // namespace

int RunShowVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("show");
  line.AddFileArgument();
  line.AddRawOption();
  line.AddJsonOption();
  const std::string problem = line.Parse(args);
  if (line.HelpAsked()) {
    io.out << kUsage << kRawOptionUsage << kJsonUsage;
    return 0;
  }
  if (!problem.empty()) {
    // A FILE given empty is named as the mistake; otherwise the usage says it all.
    return UsageError(io, line.FileGivenEmpty() ? problem : "");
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

  // A default configuration holds the factory values: what a key the file lacks falls back on.
  // The model name shows as the wizard keeps it (a name it does not know names no model).
  Configuration config = LoadConfigurationFileByItsCountry(path);
  config.modem_type = ModelDisplayName(ModelFromName(config.modem_type));
  const std::vector<ConfigurationEntry> entries = ConfigurationEntries(config);
  if (output.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const ConfigurationEntry& entry : entries) {
      list.push_back({{"section", Windows1252ToUtf8(entry.section)},
                      {"key", Windows1252ToUtf8(entry.key)},
                      {"value", Windows1252ToUtf8(entry.value)}});
    }
    PrintJson({{"verb", "show"}, {"file", path}, {"entries", list}}, io.out);
    return FinishOutput("show", io);
  }
  const TextPrinter printed(io, output.raw);
  for (const ConfigurationEntry& entry : entries) {
    io.out << "[" << entry.section << "] " << entry.key << " = " << printed(entry.value) << "\n";
  }
  return FinishOutput("show", io);
}

}  // namespace orvant::cli
