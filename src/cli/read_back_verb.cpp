#include "cli/read_back_verb.h"

#include "cli/file_argument.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/port_runs.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "history/job_record.h"
#include "link/line_log.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"
#include "protocol/configuration_rules.h"
#include "protocol/read_backs.h"
#include "res/messages.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli read-back FILE [--com N | --port DEVICE] [--out FILE] [--json]\n"
    "                                 [--log FILE]\n"
    "Reads the settings of a self-dialing (ORVANT-2) or RS485/RS422 (ORVANT-3) modem's\n"
    "microcontroller back into the configuration FILE and saves it.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names)\n"
    "  --out FILE                save to this file instead of FILE\n"
    "  --json                    print the result as one JSON document\n"
    "  --log FILE                log every byte on the line into FILE\n";

struct ReadBackOptions {
  std::string file;
  std::string out;  // empty: back into file
  PortOptions port;
  bool port_given = false;
};

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<ReadBackOptions> ParseReadBackOptions(VerbCommandLine& line,
                                                    const std::vector<std::string>& args,
                                                    std::string& problem) {
  std::optional<std::string> out;
  line.AddFileArgument();
  line.AddPortOptions(VerbCommandLine::PortCount::One);
  line.AddValueOption("--out", out, "--out needs a file name");
  line.AddJsonOption();
  line.AddLogOption();
  problem = line.Parse(args);
  if (!problem.empty() || line.HelpAsked()) {
    return std::nullopt;
  }
  ReadBackOptions options;
  options.file = line.file();
  options.out = out.value_or("");
  options.port = line.ports().port;
  options.port_given = !line.ports().ports.empty();
  return options;
}

// The attached modem as a sentence names it; a modem with the chip that the leased-line and the
// advanced 56K modem share has no model of its own yet.
std::string AttachedModemName(int32_t model) {
  return model == NoModel ? "a leased-line or advanced 56K modem"
                          : "an " + ModelNameForMessages(model);
}

// Reads the settings of the attached model into the configuration; the person is told when
// they were read. Answers whether everything was read.
bool ReadBack(const JobServices& services, Configuration& config, ModemIdentity& identity) {
  if (identity.model == SelfDialing) {
    SelfDialReadBack read{config.com, config.self_dial, identity, std::nullopt};
    const bool complete = ReadBackSelfDial(services, read);
    config.com = read.com;
    config.self_dial = read.self_dial;
    identity = read.identity;
    if (!complete) {
      return false;
    }
    services.ui.ShowMessage(std::string(msg::kSelfDialReadBackDone));
    identity.detected = 1;
    // Saved as the self-dial page shows what was read.
    TidySelfDialSettings(config.self_dial);
    return true;
  }
  const std::optional<Rs485Memory> memory = ReadBackRs485(services, config.com.device);
  if (!memory) {
    return false;
  }
  TakeRs485Memory(*memory, config.com, config.rs485);
  services.ui.ShowMessage(std::string(msg::kRs485ReadBackDone));
  return true;
}

// Saves what was read back; a save that fails tells the person why.
bool SaveReadBack(Ui& ui, Configuration config, const ModemIdentity& identity,
                  const std::string& path) {
  config.modem_type = ModelDisplayName(identity.model);
  if (const std::optional<std::string> error = SaveConfigurationFile(path, config)) {
    ui.ShowError(FormatText(msg::kConfigurationNotSaved, path.c_str(), error->c_str()));
    return false;
  }
  return true;
}

// Loads the file, detects the modem, reads its settings back and saves them. Answers the exit
// status; the result says what happened.
int ReadBackOnPort(const ReadBackOptions& options, PortUi& ui, VerbLink& link, PortResult& result) {
  // A default configuration holds the factory values: what a key the file lacks falls back on.
  Configuration config = LoadConfigurationFileByItsCountry(options.file);
  const int32_t file_model = ModelFromName(config.modem_type);
  if (file_model != SelfDialing && file_model != Rs485Port) {
    result.result = options.file + " is a configuration for " + ModelNameForMessages(file_model) +
                    "; only the ORVANT-2 and ORVANT-3 modems have settings to read back";
    return 2;
  }
  if (options.port_given) {
    config.com.device = options.port.port_index;
  } else if (const std::optional<std::string> problem =
                 FilePortProblem(options.file, config.com.device)) {
    result.result = *problem;
    return 1;
  } else {
    result.port.port_index = static_cast<uint8_t>(config.com.device);
  }
  const std::string port = PortNameForMessages(config.com.device, options.port.device);
  ModemIdentity identity;
  std::string open_failure;
  const JobDetection detection = DetectForJob(ui, link, config.com.device, identity, &open_failure);
  result.identity = identity;
  if (detection == JobDetection::PortNotOpened) {
    result.result = PortNotOpenedResult(open_failure) + "; nothing was saved";
    result.told = true;
    return 1;
  }
  if (detection == JobDetection::NotDetected) {
    result.result = "no modem was detected on " + port + "; nothing was saved";
    return 1;
  }
  if (detection == JobDetection::ExchangeFailed) {
    // The failed exchange's message has said what went wrong; nothing is read or saved after it.
    result.result = "an exchange of the detection failed on " + port + "; nothing was saved";
    result.exchange_failed = true;
    result.told = true;
    return 1;
  }
  if (identity.model != file_model) {
    result.result = options.file + " is a configuration for an " +
                    ModelNameForMessages(file_model) + ", but the modem on " + port + " is " +
                    AttachedModemName(identity.model) + "; nothing was saved";
    return 1;
  }
  if (!ReadBack(JobServices{ui, link.clock(), link.lines()}, config, identity)) {
    result.result = "the settings were not read back; nothing was saved";
    return 1;
  }
  const std::string& out = options.out.empty() ? options.file : options.out;
  if (!SaveReadBack(ui, config, identity, out)) {
    // The save has told the person why; the result keeps it for --json.
    result.result = "the settings were read back but could not be saved to " + out;
    result.told = true;
    return 1;
  }
  result.ok = true;
  result.result = "saved to " + out;
  return 0;
}

}  // namespace

int RunReadBackVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("read-back");
  std::string problem;
  const std::optional<ReadBackOptions> options = ParseReadBackOptions(line, args, problem);
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  const OutputOptions& output = line.output();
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
  bool log_failed = false;
  const std::unique_ptr<LineLog> log = OpenLineLog("read-back", output, io.err, &log_failed);
  if (log_failed) {
    return 1;
  }
  int status = 1;
  const std::vector<PortResult> results = RunOnPorts(
      {options->port}, log.get(),
      [&](PortUi& ui, VerbLink& link, PortResult& result) {
        status = ReadBackOnPort(*options, ui, link, result);
      },
      io, FileJobToRecord(job_words::kReadBack, options->file));
  const PortResult& result = results.front();
  if (output.json) {
    nlohmann::json document = PortResultsJson("read-back", results);
    document["saved"] = result.ok ? nlohmann::json(out) : nlohmann::json(nullptr);
    PrintJson(document, io.out);
  } else if (result.ok) {
    io.out << out << "\n";
  }
  if (!result.ok && !result.told) {
    io.err << "orvant-cli read-back: " << VisibleText(result.result) << "\n";
  }
  return FinishOutput("read-back", io) != 0 ? 1 : status;
}

}  // namespace orvant::cli
