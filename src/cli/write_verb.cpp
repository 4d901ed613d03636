#include "cli/write_verb.h"

#include "cli/file_argument.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/detect_verb.h"
#include "cli/port_options.h"
#include "file/configuration_file.h"
#include "model/text_format.h"
#include "pages/modem_write.h"
#include "protocol/modem_detection.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli write FILE [--com N | --port DEVICE] [--choose leased|56k]\n"
    "Detects the modem and writes the configuration FILE into it.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names)\n"
    "  --choose leased|56k       which of the two models answering alike is attached:\n"
    "                            leased line (ORVANT-4) or advanced 56K (ORVANT-5);\n"
    "                            default: the file's model\n";

struct WriteOptions {
  std::string file;
  PortOptions port;
  bool port_given = false;
  int32_t chosen_model = NoModel;  // from --choose; 0 when not given
};

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<WriteOptions> ParseWriteOptions(const std::vector<std::string>& args,
                                              std::string& problem) {
  const ParsedPortOptions parsed = ParsePortOptions(args);
  if (!parsed.error.empty()) {
    problem = parsed.error;
    return std::nullopt;
  }
  WriteOptions options;
  options.port = parsed.port;
  options.port_given = parsed.rest.size() < args.size();
  bool have_file = false;
  for (std::size_t i = 0; i < parsed.rest.size(); ++i) {
    const std::string& arg = parsed.rest[i];
    std::optional<std::string> choice;
    if (arg == "--choose") {
      if (i + 1 >= parsed.rest.size()) {
        problem = "--choose needs a value: leased or 56k";
        return std::nullopt;
      }
      choice = parsed.rest[++i];
    } else if (arg.starts_with("--choose=")) {
      choice = arg.substr(9);
    } else if (arg.size() > 1 && arg.front() == '-') {
      problem = "unknown option '" + arg + "'";
      return std::nullopt;
    } else if (have_file) {
      problem = "more than one FILE given ('" + options.file + "', '" + arg + "')";
      return std::nullopt;
    } else {
      options.file = arg;
      have_file = true;
    }
    if (choice) {
      const std::optional<int32_t> model = ModelFromChoice(*choice);
      if (!model) {
        problem = "--choose takes leased or 56k, not '" + *choice + "'";
        return std::nullopt;
      }
      options.chosen_model = *model;
    }
  }
  if (!have_file) {
    problem = "no configuration FILE given";
    return std::nullopt;
  }
  return options;
}

std::string PortName(const CModemWizardSheet& sheet, const WriteOptions& options) {
  return PortNameForMessages(sheet.com.current.device, options.port.device);
}

// Detects the modem and settles which model it is: the detection's answer, or for the two
// models that answer alike the --choose word or the file's model. Answers the exit status to
// stop with, or nothing to go on.
std::optional<int> SettleAttachedModel(CModemWizardSheet& sheet, const WriteOptions& options,
                                       int32_t file_model, const ConsoleUi& ui, CliStreams& io) {
  const std::string port = PortName(sheet, options);
  const int said_before = ui.said_count();
  const bool detected = sheet.com_page.DetectModem();
  if (detected && ui.said_count() != said_before) {
    // An exchange of the detection failed after the model was known: its message has been
    // shown, and nothing is written after it.
    return 1;
  }
  if (!detected) {
    io.err << "orvant-cli write: no modem was detected on " << port << "; nothing was written\n";
    return 1;
  }
  if (sheet.identity.model == NoModel) {
    // The chip of the leased-line and the advanced 56K modem: the person says which.
    if (options.chosen_model != NoModel) {
      sheet.identity.model = options.chosen_model;
    } else if (file_model == LeasedLine || file_model == Advanced56K) {
      sheet.identity.model = file_model;
    } else {
      io.err << "orvant-cli write: the modem on " << port
             << " is a leased-line or an advanced 56K modem; say which with --choose leased or "
                "--choose 56k\n";
      return 1;
    }
  } else if (options.chosen_model != NoModel && options.chosen_model != sheet.identity.model) {
    io.err << "orvant-cli write: the modem on " << port << " is an "
           << ModelNameForMessages(sheet.identity.model) << ", not an "
           << ModelNameForMessages(options.chosen_model) << "\n";
    return 1;
  }
  if (file_model != NoModel && file_model != sheet.identity.model) {
    io.err << "orvant-cli write: " << options.file << " is a configuration for an "
           << ModelNameForMessages(file_model) << ", but the modem on " << port << " is an "
           << ModelNameForMessages(sheet.identity.model) << "; nothing was written\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int RunWriteVerb(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
    io.out << kUsage;
    return 0;
  }
  std::string problem;
  const std::optional<WriteOptions> options = ParseWriteOptions(args, problem);
  if (!options) {
    io.err << "orvant-cli write: " << problem << "\n" << kUsage;
    return 2;
  }
  if (!CheckReadableFile("write", options->file, io.err)) {
    return 1;
  }

  VerbLink link(options->port);
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  CModemWizardSheet sheet(ui, link.clock(), link.lines());
  sheet.LoadFactoryDefaults();
  LoadConfiguration(sheet, options->file);
  const int32_t file_model = sheet.identity.model;
  if (options->port_given) {
    sheet.com.current.device = options->port.port_index;
  } else if (!CheckFilePort("write", options->file, sheet.com.current.device, io.err)) {
    return 1;
  }
  if (const std::optional<int> stop = SettleAttachedModel(sheet, *options, file_model, ui, io)) {
    return *stop;
  }
  PrepareConfigurationAsShown(sheet);
  if (!sheet.ValidateAllPages()) {
    io.err << "orvant-cli write: the configuration failed its checks; nothing was written\n";
    return 1;
  }
  BuildCommandStrings(sheet);
  if (!WriteModelConfiguration(sheet)) {
    io.err << "orvant-cli write: the configuration was not written completely\n";
    return 1;
  }
  io.out << ConfigurationLoadedText(sheet.identity.model) << "\n";
  return 0;
}

}  // namespace orvant::cli
