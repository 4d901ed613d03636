#include "cli/write_verb.h"

#include "cli/file_argument.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/detect_verb.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/port_runs.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "history/job_record.h"
#include "link/job_journal.h"
#include "link/line_log.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"
#include "protocol/modem_writes.h"
#include "protocol/write_plan.h"
#include "res/messages.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli write FILE [--com N | --port DEVICE]... [--choose leased|56k] [--json]\n"
    "                             [--log FILE]\n"
    "Detects the modem and writes the configuration FILE into it. Given several ports, writes\n"
    "every modem at the same time and ends with a summary; exit status 0 only when every port\n"
    "succeeded.\n"
    "  --com N | --port DEVICE   the modem's port (default: the COM port the file names); repeat\n"
    "                            for several modems\n"
    "  --choose leased|56k       which of the two models answering alike is attached:\n"
    "                            leased line (ORVANT-4) or advanced 56K (ORVANT-5);\n"
    "                            default: the file's model\n"
    "  --json                    print the result as one JSON document\n"
    "  --log FILE                log every byte on the line(s) into FILE\n";

struct WriteOptions {
  std::string file;
  std::vector<PortOptions> ports;  // empty: the port the file names
  int32_t chosen_model = NoModel;  // from --choose; 0 when not given
};

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<WriteOptions> ParseWriteOptions(VerbCommandLine& line,
                                              const std::vector<std::string>& args,
                                              std::string& problem) {
  std::optional<std::string> choice;
  line.AddFileArgument();
  line.AddPortOptions(VerbCommandLine::PortCount::Several);
  line.AddValueOption("--choose", choice, "--choose needs a value: leased or 56k");
  line.AddJsonOption();
  line.AddLogOption();
  problem = line.Parse(args);
  if (!problem.empty() || line.HelpAsked()) {
    return std::nullopt;
  }
  WriteOptions options;
  options.file = line.file();
  options.ports = line.ports().ports;
  if (choice) {
    const std::optional<int32_t> model = ModelFromChoice(*choice);
    if (!model) {
      problem = "--choose takes leased or 56k, not '" + *choice + "'";
      return std::nullopt;
    }
    options.chosen_model = *model;
  }
  return options;
}

// Detects the modem and settles which model it is: the detection's answer, or for the two
// models that answer alike the --choose word or the file's model. Answers false with the reason
// in the result when the write must not go on.
bool SettleAttachedModel(const WriteOptions& options, int32_t device, int32_t file_model,
                         PortUi& ui, VerbLink& link, ModemIdentity& identity, PortResult& result) {
  const std::string port = PortNameForMessages(device, result.port.device);
  std::string& problem = result.result;
  std::string open_failure;
  switch (DetectForJob(ui, link, device, identity, &open_failure)) {
    case JobDetection::Detected:
      break;
    case JobDetection::PortNotOpened:
      problem = PortNotOpenedResult(open_failure) + "; nothing was written";
      result.told = true;
      return false;
    case JobDetection::NotDetected:
      problem = "no modem was detected on " + port + "; nothing was written";
      return false;
    case JobDetection::Interrupted:
      MarkInterrupted(ui, result, open_failure,
                      FormatText(msg::kInterruptedBefore, open_failure.c_str()) +
                          " The detection did not finish; nothing was written.");
      return false;
    case JobDetection::ExchangeFailed:
      // The failed exchange's message has said what went wrong; nothing is written after it.
      problem = "an exchange of the detection failed on " + port + "; nothing was written";
      result.exchange_failed = true;
      result.told = true;
      return false;
  }
  if (identity.model == NoModel) {
    // The chip of the leased-line and the advanced 56K modem: the person says which.
    if (options.chosen_model != NoModel) {
      identity.model = options.chosen_model;
    } else if (file_model == LeasedLine || file_model == Advanced56K) {
      identity.model = file_model;
    } else {
      problem = "the modem on " + port +
                " is a leased-line or an advanced 56K modem; say which with --choose leased or "
                "--choose 56k";
      return false;
    }
  } else if (options.chosen_model != NoModel && options.chosen_model != identity.model) {
    problem = "the modem on " + port + " is an " + ModelNameForMessages(identity.model) +
              ", not an " + ModelNameForMessages(options.chosen_model);
    return false;
  }
  if (file_model != NoModel && file_model != identity.model) {
    problem = options.file + " is a configuration for an " + ModelNameForMessages(file_model) +
              ", but the modem on " + port + " is an " + ModelNameForMessages(identity.model) +
              "; nothing was written";
    return false;
  }
  return true;
}

// The whole write on one port: detect, settle the model, check and write the file's
// configuration (loaded once for every port) as this modem's plan.
void WriteOnPort(const WriteOptions& options, const Configuration& config, bool port_given,
                 PortUi& ui, VerbLink& link, PortResult& result) {
  const int32_t file_model = ModelFromName(config.modem_type);
  int32_t device = config.com.device;
  if (port_given) {
    device = result.port.port_index;
  } else if (const std::optional<std::string> problem = FilePortProblem(options.file, device)) {
    result.result = *problem;
    return;
  } else {
    result.port.port_index = static_cast<uint8_t>(device);
  }
  ModemIdentity identity;
  identity.model = file_model;
  const bool settled = SettleAttachedModel(options, device, file_model, ui, link, identity, result);
  result.identity = identity;
  if (!settled) {
    return;
  }
  Configuration port_config = config;
  port_config.com.device = device;
  if (const std::string problems = WritePlanProblems(port_config, identity); !problems.empty()) {
    ui.ShowMessage(problems);
    result.result = "the configuration failed its checks; nothing was written";
    return;
  }
  const WritePlan plan = MakeWritePlan(port_config, identity);
  JobJournal journal;
  if (!WriteModel(JobServices{ui, link.clock(), link.lines(), link.stop(), &journal}, plan)) {
    if (journal.interrupted()) {
      MarkInterrupted(ui, result, journal.step(), journal.InterruptedText());
      return;
    }
    result.result = "the configuration was not written completely";
    return;
  }
  result.ok = true;
  result.result = "written";
}

// What the byte log must never be written into: the configuration file and the modems' ports
// (without a port given, the one the file names).
std::vector<std::pair<std::string, std::string>> LogKeeps(const WriteOptions& options,
                                                          const Configuration& config,
                                                          const std::vector<PortOptions>& ports) {
  std::vector<PortOptions> used = ports;
  if (options.ports.empty() && !FilePortProblem(options.file, config.com.device)) {
    used = {{static_cast<uint8_t>(config.com.device), ""}};
  }
  auto kept = PortsKeptFromLog(PortDevices(used));
  kept.emplace_back(options.file, "the configuration file to write");
  return kept;
}

}  // namespace

int RunWriteVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("write");
  std::string problem;
  const std::optional<WriteOptions> options = ParseWriteOptions(line, args, problem);
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  const OutputOptions& output = line.output();
  if (!options) {
    io.err << "orvant-cli write: " << problem << "\n" << kUsage;
    return 2;
  }
  if (!CheckReadableFile("write", options->file, io.err)) {
    return 1;
  }

  // A default configuration holds the factory values: what a key the file lacks falls back on.
  // The description is never sent to a modem: the ports' copies go without it.
  Configuration config = LoadConfigurationFileByItsCountry(options->file);
  config.description.clear();
  const bool port_given = !options->ports.empty();
  const std::vector<PortOptions> ports = port_given ? options->ports : std::vector<PortOptions>{{}};
  bool log_failed = false;
  const std::unique_ptr<LineLog> log =
      OpenLineLog("write", output, LogKeeps(*options, config, ports), io.err, &log_failed);
  if (log_failed) {
    return 1;
  }
  const std::vector<PortResult> results = RunOnPorts(
      ports, log.get(),
      [&](PortUi& ui, VerbLink& link, PortResult& result) {
        WriteOnPort(*options, config, port_given, ui, link, result);
      },
      io, FileJobToRecord(job_words::kWrite, options->file));
  if (output.json) {
    nlohmann::json document = PortResultsJson("write", results);
    AddLineLogJson(document, log.get(), output);
    PrintJson(document, io.out);
  } else if (results.size() > 1) {
    PrintPortSummary(results, io.out);
  } else if (results.front().ok) {
    io.out << ConfigurationLoadedText(results.front().identity.model) << "\n";
  }
  if (results.size() == 1 && !results.front().ok && !results.front().told) {
    io.err << "orvant-cli write: " << VisibleText(results.front().result) << "\n";
  }
  const int status = PortRunStatus(results) | ReportLineLog("write", log.get(), output, io.err);
  return FinishOutput("write", io) != 0 ? 1 : status;
}

}  // namespace orvant::cli
