/*
 * Turns the configuration file into a write plan for each port and runs write-style verbs on every
 * port. RunPlanJobs loads the file once, drops its description and hands each port to RunOnPorts.
 * Each port's job first calls PlanForPort, which settles the device, detects the modem and its
 * model through SettleAttachedModel, and checks the configuration for that identity; only then
 * does the verb's work get the plan. VerifyOnPort folds a verify into the port's result, and
 * NoteVerifyNotRun gives a failed verify to ports that never reached one. Printing and the exit
 * status are settled only after all ports have ended.
 */
#include "cli/port_write_plan.h"

#include <memory>
#include <ostream>

#include "cli/detect_verb.h"
#include "cli/file_argument.h"
#include "cli/printed_text.h"
#include "file/configuration_file.h"
#include "link/line_log.h"
#include "model/visible_bytes.h"
#include "protocol/modem_writes.h"
#include "protocol/verify.h"

namespace orvant::cli {

namespace {

// Detects the modem and settles which model it is: the detection's answer, or for the two
// models that answer alike the --choose word or the file's model. Answers false with the reason
// in the result when the job must not go on.
bool SettleAttachedModel(const WriteJobOptions& options, int32_t device, int32_t file_model,
                         PortUi& ui, VerbLink& link, ModemIdentity& identity, PortResult& result,
                         const std::string& nothing_done) {
  const std::string port = PortNameForMessages(device, result.port.device);
  // A reference into result.result: each failing case below writes the port's answer in place.
  std::string& problem = result.result;
  std::string open_failure;
  switch (DetectForJob(ui, link, device, identity, &open_failure)) {
    case JobDetection::Detected:
      break;
    case JobDetection::PortNotOpened:
      problem = PortNotOpenedResult(open_failure) + "; " + nothing_done;
      // The job's own message has already said why the port did not open, so told keeps the verb
      // from adding a line of its own.
      result.told = true;
      return false;
    // told stays false here, so for a single port RunPlanJobs prints this result itself on
    // standard error.
    case JobDetection::NotDetected:
      problem = "no modem was detected on " + port + "; " + nothing_done;
      return false;
    case JobDetection::ExchangeFailed:
      // The failed exchange's message has said what went wrong; nothing is done after it.
      problem = "an exchange of the detection failed on " + port + "; " + nothing_done;
      result.exchange_failed = true;
      result.told = true;
      return false;
  }
  // NoModel after detection means one of the two models that answer alike. --choose wins over the
  // file's model: with no --choose and a file for LeasedLine, the identity becomes LeasedLine.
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
  // A file whose model is not known (NoModel) passes any modem. A file for Advanced56K with
  // --choose leased on the alike chip settles LeasedLine above and then fails here.
  if (file_model != NoModel && file_model != identity.model) {
    problem = options.file + " is a configuration for an " + ModelNameForMessages(file_model) +
              ", but the modem on " + port + " is an " + ModelNameForMessages(identity.model) +
              "; " + nothing_done;
    return false;
  }
  return true;
}

// "2 fields differ: Send ID Delay, First Phone #".
std::string DifferencesInWords(const VerifyResult& verify) {
  // Names are joined with ", " and no leading separator; with no differences the answer is "0
  // fields differ: " with no names.
  std::string names;
  for (const FieldDifference& difference : verify.differences) {
    names += (names.empty() ? "" : ", ") + difference.field;
  }
  const std::size_t count = verify.differences.size();
  return std::to_string(count) + (count == 1 ? " field differs: " : " fields differ: ") + names;
}

}  // namespace

std::optional<WriteJobOptions> ParseWriteJobOptions(VerbCommandLine& line,
                                                    const std::vector<std::string>& args,
                                                    std::string& problem) {
  std::optional<std::string> choice;
  line.AddFileArgument();
  line.AddPortOptions(VerbCommandLine::PortCount::Several);
  line.AddValueOption("--choose", choice, "--choose needs a value: leased or 56k");
  line.AddJsonOption();
  line.AddLogOption();
  problem = line.Parse(args);
  // --help also answers nothing but leaves problem empty, which is how the caller tells help from
  // a mistake.
  if (!problem.empty() || line.HelpAsked()) {
    return std::nullopt;
  }
  WriteJobOptions options;
  options.file = line.file();
  options.ports = line.ports().ports;
  if (choice) {
    // The --choose word is turned into a model only after the parse succeeded; an unknown word
    // such as "x" names the mistake and answers nothing.
    const std::optional<int32_t> model = ModelFromChoice(*choice);
    if (!model) {
      problem = "--choose takes leased or 56k, not '" + *choice + "'";
      return std::nullopt;
    }
    options.chosen_model = *model;
  }
  return options;
}

std::optional<WritePlan> PlanForPort(const WriteJobOptions& options, const Configuration& config,
                                     PortUi& ui, VerbLink& link, PortResult& result,
                                     std::string_view nothing_done) {
  const std::string nothing(nothing_done);
  const int32_t file_model = ModelFromName(config.modem_type);
  int32_t device = config.com.device;
  // Ports given on the command line win over the file's device; each port's own index is used.
  if (!options.ports.empty()) {
    device = result.port.port_index;
  } else if (const std::optional<std::string> problem = FilePortProblem(options.file, device)) {
    result.result = *problem;
    return std::nullopt;
  } else {
    // The file's device is stored back into the port's options so the summary and history name the
    // port that was used.
    result.port.port_index = static_cast<uint8_t>(device);
  }
  ModemIdentity identity;
  // The identity starts with the file's model; SettleAttachedModel settles the final model.
  identity.model = file_model;
  const bool settled =
      SettleAttachedModel(options, device, file_model, ui, link, identity, result, nothing);
  // Copied even when settling failed, so the summary shows whatever the detection found.
  result.identity = identity;
  if (!settled) {
    return std::nullopt;
  }
  // Each port works on its own copy with its own device, because the loaded configuration is
  // shared by every port's thread.
  Configuration port_config = config;
  port_config.com.device = device;
  if (const std::string problems = WritePlanProblems(port_config, identity); !problems.empty()) {
    // The check's findings go to the person through the port's Ui; the result itself only says
    // that the checks failed.
    ui.ShowMessage(problems);
    result.result = "the configuration failed its checks; " + nothing;
    return std::nullopt;
  }
  return MakeWritePlan(port_config, identity);
}

void VerifyOnPort(const WritePlan& plan, PortUi& ui, VerbLink& link, PortResult& result,
                  std::string_view verified, std::string_view before) {
  const VerifyResult verify = VerifyWrite(JobServices{ui, link.clock(), link.lines()}, plan);
  switch (verify.outcome) {
    case VerifyOutcome::Verified:
      // A verified write only changes the text: ok stays as the work left it.
      result.result = std::string(verified);
      break;
    case VerifyOutcome::Different:
      result.ok = false;
      // For example "written, but " followed by "2 fields differ: Send ID Delay, First Phone #".
      result.result = std::string(before) + DifferencesInWords(verify);
      break;
    case VerifyOutcome::Failed:
      result.ok = false;
      result.result = std::string(before) + "the verify's read-back failed: " + verify.message;
      break;
  }
  // Stored for every outcome, so NoteVerifyNotRun leaves this port alone.
  result.verify = verify;
}

void NoteVerifyNotRun(std::vector<PortResult>& results) {
  for (PortResult& result : results) {
    if (!result.verify) {
      VerifyResult verify;
      verify.outcome = VerifyOutcome::Failed;
      // This carries the port's own failure, for example "nothing was read back: no modem was
      // detected on COM1; nothing was written".
      verify.message = "nothing was read back: " + result.result;
      result.verify = verify;
    }
  }
}

int RunPlanJobs(const PlanJob& job, const WriteJobOptions& options, const OutputOptions& output,
                CliStreams& io) {
  const std::string verb(job.verb);
  bool log_failed = false;
  const std::unique_ptr<LineLog> log = OpenLineLog(verb, output, io.err, &log_failed);
  if (log_failed) {
    // A log that cannot be opened ends the verb with 1 before any port is touched.
    return 1;
  }
  // A default configuration holds the factory values: what a key the file lacks falls back on.
  // The description is never sent to a modem: the ports' copies go without it.
  Configuration config = LoadConfigurationFileByItsCountry(options.file);
  config.description.clear();
  const std::vector<PortOptions> ports =
      options.ports.empty() ? std::vector<PortOptions>{{}} : options.ports;
  std::vector<PortResult> results = RunOnPorts(
      ports, log.get(),
      [&](PortUi& ui, VerbLink& link, PortResult& result) {
        if (const auto plan = PlanForPort(options, config, ui, link, result, job.nothing_done)) {
          // The verb's work runs only when a plan was made; otherwise the result already says why.
          job.work(*plan, ui, link, result);
        }
      },
      io, FileJobToRecord(std::string(job.job_word), options.file));
  if (options.verify) {
    NoteVerifyNotRun(results);
  }
  if (output.json) {
    PrintJson(PortResultsJson(verb, results), io.out);
  } else {
    // Several ports get the summary; a single port that succeeded prints the model's text only
    // when the job asks for it.
    if (results.size() > 1) {
      PrintPortSummary(results, io.out);
    } else if (results.front().ok && job.says_loaded_text) {
      io.out << ConfigurationLoadedText(results.front().identity.model) << "\n";
    }
    PrintVerifyResults(results, io.out);
  }
  // A single failing port whose job said nothing about it gets one error line, with its control
  // bytes made visible.
  if (results.size() == 1 && !results.front().ok && !results.front().told) {
    io.err << "orvant-cli " << verb << ": " << VisibleText(results.front().result) << "\n";
  }
  const int status = PortRunStatus(results);
  // If finishing the output fails, the status is 1 even when every port succeeded.
  return FinishOutput(verb, io) != 0 ? 1 : status;
}

}  // namespace orvant::cli
