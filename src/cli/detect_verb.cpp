/*
 * Implements the detect verb: parses the options, opens an optional line log, and runs
 * DetectOnPort on each port through RunOnPorts, which gives each run its own PortUi, VerbLink and
 * PortResult. DetectOnPort turns the detection's outcome into that result: interrupted, port not
 * opened, exchange failed, nothing detected, or a model. It settles the shared-chip case from
 * --choose or, on a single port at a terminal, by asking. RunDetectVerb then prints JSON, a
 * summary for several ports, or the identity lines for one port. It combines the ports' status,
 * the log's report and the output's flush into the exit status.
 */
#include "cli/detect_verb.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/port_runs.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "history/job_record.h"
#include "link/line_log.h"
#include "model/modem_model.h"
#include "model/text_format.h"
#include "model/text_tools.h"
#include "model/visible_bytes.h"
#include "protocol/modem_detection.h"
#include "res/messages.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli detect [--com N | --port DEVICE]... [--choose leased|56k] [--json]\n"
    "                         [--log FILE]\n"
    "Detects the modem on the port and prints one line each: \"model N\", \"name TEXT\",\n"
    "\"revision TEXT\" and \"firmware VM.mm\" (\"firmware none\" when there is none to read).\n"
    "Like the wizard, the detection switches off the modem's block COM port mode (and a leased\n"
    "line's leased-line mode) until the next write. Exit status 0 when a modem was detected and\n"
    "its model is known, 1 when not, and 1 when an exchange of the detection failed (what was\n"
    "found so far is printed, and standard error says what state the modem may be left in).\n"
    "Given several ports, detects on all of them at the same time and ends with a summary; exit\n"
    "status 0 only when every port succeeded.\n"
    "  --com N, --port DEVICE    the port (COM1 when neither is given); repeat for several\n"
    "  --choose leased|56k       the answer when the modem is a Leased Line or an Advanced 56K\n"
    "                            modem, which share one chip (asked on a terminal otherwise;\n"
    "                            ignored for the other models)\n"
    "  --json                    print the result as one JSON document\n"
    "  --log FILE                log every byte on the line(s) into FILE\n";

// Prints the problem and the whole usage to standard error; status 2 marks a wrong command line,
// apart from 1 for a failed detection.
int UsageError(CliStreams& io, const std::string& problem) {
  io.err << "orvant-cli detect: " << problem << "\n" << kUsage;
  return 2;
}

// What the command line asks of the detection.
struct DetectOptions {
  ParsedPortOptions ports;
  std::optional<int32_t> chosen_model;
  // Empty when the command line is well formed; otherwise the message UsageError prints.
  std::string error;
};

DetectOptions ParseDetectOptions(VerbCommandLine& line, const std::vector<std::string>& args) {
  DetectOptions options;
  std::optional<std::string> choice;
  line.AddPortOptions(VerbCommandLine::PortCount::Several);
  line.AddValueOption("--choose", choice, "--choose takes 'leased' or '56k', not ''");
  line.AddJsonOption();
  line.AddLogOption();
  options.error = line.Parse(args);
  // On a parse error or --help the other fields stay empty; the caller checks HelpAsked and error
  // before using them.
  if (!options.error.empty() || line.HelpAsked()) {
    return options;
  }
  options.ports = line.ports();
  // The word is checked after parsing, so the message can quote it, e.g. "--choose takes 'leased'
  // or '56k', not 'dsl'".
  if (choice) {
    options.chosen_model = ModelFromChoice(*choice);
    if (!options.chosen_model) {
      options.error = "--choose takes 'leased' or '56k', not '" + *choice + "'";
    }
  }
  return options;
}

bool StandardInputIsTerminal(CliStreams& io) {
  // Only the process's own standard input counts, so streams supplied by a caller are never asked
  // on.
  return &io.in == &std::cin && isatty(STDIN_FILENO) == 1;
}

void PrintIdentity(const ModemIdentity& identity, std::ostream& out) {
  // An empty firmware text is printed as "none", as the usage text promises.
  const std::string firmware = FirmwareText(identity.firmware);
  out << "model " << identity.model << "\n"
      << "name " << ModelDisplayName(identity.model) << "\n"
      << "revision " << identity.revision << "\n"
      << "firmware " << (firmware.empty() ? "none" : firmware) << "\n";
}

// What a detection that stopped part-way may have left behind, by what had answered.
std::string_view StateAfterFailedDetection(const ModemIdentity& identity) {
  // The warning depends on which model had answered before the failure; when nothing had been
  // detected, only the general warning applies.
  if (identity.detected != 0 && identity.model == SelfDialing) {
    return "its self-dial microcontroller may still be listening, with its block COM port mode "
           "switched off and its own setup not restored";
  }
  if (identity.detected != 0 && identity.model == Rs485Port) {
    return "its RS485/RS422 port microcontroller may still be listening, not reset, with its "
           "own setup not restored";
  }
  if (identity.detected != 0 && identity.model == NoModel) {
    return "its block COM port mode or leased-line mode may still be on";
  }
  return "it may be left in command mode, or with a microcontroller listening";
}

}  // namespace

std::optional<int32_t> ModelFromChoice(const std::string& choice) {
  // Letter case is ignored, so "Leased", "56K" and "56k" all match; any other word gives nothing,
  // which the caller reports.
  const std::string lower = LowerCase(choice);
  if (lower == "leased") {
    return LeasedLine;
  }
  if (lower == "56k") {
    return Advanced56K;
  }
  return std::nullopt;
}

std::optional<int32_t> AskLeasedLineOrAdvanced(std::istream& in, std::ostream& err) {
  err << msg::kDetectChooseModel << "\n"
      << "Leased Line Modem (l) or Advanced 56K Modem (a)? " << std::flush;
  std::string answer;
  while (std::getline(in, answer)) {
    const std::string lower = LowerCase(answer);
    // The digits 4 and 5 are accepted too, being the model numbers of the two choices.
    if (lower == "l" || lower == "leased" || lower == "4") {
      return LeasedLine;
    }
    if (lower == "a" || lower == "56k" || lower == "5") {
      return Advanced56K;
    }
    err << "Please answer l (Leased Line) or a (Advanced 56K): " << std::flush;
  }
  // At end of input the prompt line is ended and no model is returned, so the caller treats the
  // shared chip as unresolved.
  err << "\n";
  return std::nullopt;
}

namespace {

// The detection on one port; with may_ask, the person at the terminal says which of the two
// models with one chip it is.
void DetectOnPort(const DetectOptions& options, bool may_ask, CliStreams& io, PortUi& ui,
                  VerbLink& link, PortResult& result) {
  ModemIdentity identity;
  const DetectionOutcome outcome = RunModemDetection(ui, link.clock(), link.lines(),
                                                     result.port.port_index, identity, link.stop());
  // An interrupted run keeps what was identified so far and is reported through MarkInterrupted,
  // telling the person to run detect again.
  if (outcome.interrupted) {
    result.identity = identity;
    MarkInterrupted(ui, result, outcome.stopped_at,
                    FormatText(msg::kInterruptedBefore, outcome.stopped_at.c_str()) +
                        " The detection did not finish; run detect again before using the modem.");
    return;
  }
  // The result text comes from PortNotOpenedResult and told is set, so RunDetectVerb does not
  // print this failure a second time.
  if (outcome.port_not_opened) {
    result.result = PortNotOpenedResult(outcome.open_failure);
    result.told = true;
    return;
  }
  // The partial identity is kept and exchange_failed set so that RunDetectVerb can still print
  // what had been found.
  if (outcome.exchange_failed) {
    result.identity = identity;
    result.exchange_failed = true;
    result.result = "the detection on " + PortLabel(result.port) +
                    " did not finish (an exchange with the modem failed): " +
                    std::string(StateAfterFailedDetection(identity)) +
                    "; switch the modem off and on, or run detect again, before using it";
    return;
  }
  if (!outcome.detected) {
    result.result = "no modem was detected on " + PortLabel(result.port);
    return;
  }
  // NoModel after a successful detection means the shared chip. --choose wins, asking happens only
  // when may_ask allows it, and with neither the port fails with a hint to use --choose.
  if (identity.model == NoModel) {
    std::optional<int32_t> chosen = options.chosen_model;
    if (!chosen && may_ask) {
      chosen = AskLeasedLineOrAdvanced(io.in, io.err);
    }
    if (!chosen) {
      result.identity = identity;
      result.result =
          "the modem is a Leased Line or an Advanced 56K modem (they share one chip); say which "
          "with --choose leased or --choose 56k";
      return;
    }
    identity.model = *chosen;
  }
  result.identity = identity;
  result.ok = true;
  result.result = "detected";
}

}  // namespace

int RunDetectVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("detect");
  const DetectOptions options = ParseDetectOptions(line, args);
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  if (!options.error.empty()) {
    return UsageError(io, options.error);
  }
  const OutputOptions& output = line.output();
  const ParsedPortOptions& port_options = options.ports;
  // With no port option, the single default port from the parse is used, so there is always at
  // least one port.
  const std::vector<PortOptions> ports =
      port_options.ports.empty() ? std::vector<PortOptions>{port_options.port} : port_options.ports;
  bool log_failed = false;
  const std::unique_ptr<LineLog> log =
      OpenLineLog("detect", output, PortsKeptFromLog(PortDevices(ports)), io.err, &log_failed);
  // A log that cannot be opened ends the verb with status 1 before any port is touched.
  if (log_failed) {
    return 1;
  }
  // Asking is allowed only for one port: several ports run at the same time and could not share
  // one terminal for answers.
  const bool may_ask = ports.size() == 1 && StandardInputIsTerminal(io);
  const std::vector<PortResult> results = RunOnPorts(
      ports, log.get(),
      [&](PortUi& ui, VerbLink& link, PortResult& result) {
        DetectOnPort(options, may_ask, io, ui, link, result);
      },
      io, JobToRecord{job_words::kDetect, "", ""});
  if (output.json) {
    nlohmann::json document = PortResultsJson("detect", results);
    AddLineLogJson(document, log.get(), output);
    PrintJson(document, io.out);
  } else if (results.size() > 1) {
    PrintPortSummary(results, io.out);
  } else if (results.front().ok ||
             (results.front().exchange_failed && results.front().identity.detected != 0)) {
    // What a detection that failed part-way had found is printed too.
    PrintIdentity(results.front().identity, io.out);
  }
  // Only a single port's failure is written to standard error, and only when it was not already
  // told; several ports are covered by the summary.
  if (results.size() == 1 && !results.front().ok && !results.front().told) {
    io.err << "orvant-cli detect: " << VisibleText(results.front().result) << "\n";
  }
  // OR-ing makes a failure of either the ports or the log non-zero; a failure to finish the output
  // overrides both with 1.
  const int status = PortRunStatus(results) | ReportLineLog("detect", log.get(), output, io.err);
  return FinishOutput("detect", io) != 0 ? 1 : status;
}

}  // namespace orvant::cli
