#include "cli/read_back_verb.h"

#include "cli/file_argument.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/port_options.h"
#include "file/configuration_file.h"
#include "model/text_format.h"
#include "protocol/modem_detection.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli read-back FILE [--com N | --port DEVICE] [--out FILE]\n"
    "Reads the settings of a self-dialing (ORVANT-2) or RS485/RS422 (ORVANT-3) modem's\n"
    "microcontroller back into the configuration FILE and saves it.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names)\n"
    "  --out FILE                save to this file instead of FILE\n";

struct ReadBackOptions {
  std::string file;
  std::string out;  // empty: back into file
  PortOptions port;
  bool port_given = false;
};

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<ReadBackOptions> ParseReadBackOptions(const std::vector<std::string>& args,
                                                    std::string& problem) {
  const ParsedPortOptions parsed = ParsePortOptions(args);
  if (!parsed.error.empty()) {
    problem = parsed.error;
    return std::nullopt;
  }
  ReadBackOptions options;
  options.port = parsed.port;
  options.port_given = parsed.rest.size() < args.size();
  for (std::size_t i = 0; i < parsed.rest.size(); ++i) {
    const std::string& arg = parsed.rest[i];
    if (arg == "--out" || arg.starts_with("--out=")) {
      if (arg == "--out" && i + 1 >= parsed.rest.size()) {
        problem = "--out needs a file name";
        return std::nullopt;
      }
      options.out = arg == "--out" ? parsed.rest[++i] : arg.substr(6);
      if (options.out.empty()) {
        problem = "--out needs a file name";
        return std::nullopt;
      }
    } else if (arg.size() > 1 && arg.front() == '-') {
      problem = "unknown option '" + arg + "'";
      return std::nullopt;
    } else if (!options.file.empty()) {
      problem = "more than one FILE given ('" + options.file + "', '" + arg + "')";
      return std::nullopt;
    } else {
      options.file = arg;
    }
  }
  if (options.file.empty()) {
    problem = "no configuration FILE given";
    return std::nullopt;
  }
  return options;
}

// The attached modem as a sentence names it; a modem with the chip that the leased-line and the
// advanced 56K modem share has no model of its own yet.
std::string AttachedModemName(int32_t model) {
  return model == NoModel ? "a leased-line or advanced 56K modem"
                          : "an " + ModelNameForMessages(model);
}

std::string PortName(const CModemWizardSheet& sheet, const ReadBackOptions& options) {
  return PortNameForMessages(sheet.com.current.device, options.port.device);
}

bool ReadBack(CModemWizardSheet& sheet) {
  return sheet.identity.model == SelfDialing ? sheet.self_dial_page.ReadBackSelfDialParameters()
                                             : sheet.rs485_page.ReadBackRs485Parameters();
}

}  // namespace

int RunReadBackVerb(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
    io.out << kUsage;
    return 0;
  }
  std::string problem;
  const std::optional<ReadBackOptions> options = ParseReadBackOptions(args, problem);
  if (!options) {
    io.err << "orvant-cli read-back: " << problem << "\n" << kUsage;
    return 2;
  }
  if (!CheckReadableFile("read-back", options->file, io.err)) {
    return 1;
  }
  // The values read would be lost if the file could not take them: find out before the modem
  // job, not half a minute later.
  const std::string& out = options->out.empty() ? options->file : options->out;
  if (const std::optional<std::string> save_problem = ConfigurationSaveProblem(out)) {
    io.err << "orvant-cli read-back: the configuration could not be saved to " << out << ": "
           << *save_problem << "; the modem was not read\n";
    return 1;
  }

  VerbLink link(options->port);
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  CModemWizardSheet sheet(ui, link.clock(), link.lines());
  sheet.LoadFactoryDefaults();
  LoadConfiguration(sheet, options->file);
  const int32_t file_model = sheet.identity.model;
  if (file_model != SelfDialing && file_model != Rs485Port) {
    io.err << "orvant-cli read-back: " << options->file << " is a configuration for "
           << ModelNameForMessages(file_model)
           << "; only the ORVANT-2 and ORVANT-3 modems have settings to read back\n";
    return 2;
  }
  if (options->port_given) {
    sheet.com.current.device = options->port.port_index;
  } else if (!CheckFilePort("read-back", options->file, sheet.com.current.device, io.err)) {
    return 1;
  }
  const std::string port = PortName(sheet, *options);
  const int said_before = ui.said_count();
  const bool detected = sheet.com_page.DetectModem();
  if (detected && ui.said_count() != said_before) {
    // An exchange of the detection failed after the model was known: its message has been
    // shown, and nothing is read or saved after it.
    return 1;
  }
  if (!detected) {
    io.err << "orvant-cli read-back: no modem was detected on " << port << "; nothing was saved\n";
    return 1;
  }
  if (sheet.identity.model != file_model) {
    io.err << "orvant-cli read-back: " << options->file << " is a configuration for an "
           << ModelNameForMessages(file_model) << ", but the modem on " << port << " is "
           << AttachedModemName(sheet.identity.model) << "; nothing was saved\n";
    return 1;
  }
  if (!ReadBack(sheet)) {
    io.err << "orvant-cli read-back: the settings were not read back; nothing was saved\n";
    return 1;
  }
  if (!SaveConfiguration(sheet, out)) {
    return 1;
  }
  io.out << out << "\n";
  return 0;
}

}  // namespace orvant::cli
