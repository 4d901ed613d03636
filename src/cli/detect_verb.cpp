#include "cli/detect_verb.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>

#include "cli/console_ui.h"
#include "cli/port_options.h"
#include "model/modem_model.h"
#include "model/text_format.h"
#include "protocol/modem_detection.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli detect [--com N | --port DEVICE] [--choose leased|56k]\n"
    "Detects the modem on the port and prints one line each: \"model N\", \"name TEXT\",\n"
    "\"revision TEXT\" and \"firmware VM.mm\" (\"firmware none\" when there is none to read).\n"
    "Like the wizard, the detection switches off the modem's block COM port mode (and a leased\n"
    "line's leased-line mode) until the next write. Exit status 0 when a modem was detected and\n"
    "its model is known, 1 when not, and 1 when an exchange of the detection failed (what was\n"
    "found so far is printed, and standard error says what state the modem may be left in).\n"
    "  --com N, --port DEVICE    the port (COM1 when neither is given)\n"
    "  --choose leased|56k       the answer when the modem is a Leased Line or an Advanced 56K\n"
    "                            modem, which share one chip (asked on a terminal otherwise;\n"
    "                            ignored for the other models)\n";

int UsageError(CliStreams& io, const std::string& problem) {
  io.err << "orvant-cli detect: " << problem << "\n" << kUsage;
  return 2;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "--choose X" or "--choose=X" out of the arguments.
struct DetectOptions {
  std::optional<int32_t> chosen_model;
  std::string error;
};

DetectOptions ParseDetectOptions(const std::vector<std::string>& rest) {
  DetectOptions options;
  for (std::size_t index = 0; index < rest.size(); ++index) {
    const std::string& arg = rest[index];
    std::optional<std::string> value;
    if (arg == "--choose") {
      value = index + 1 < rest.size() ? rest[++index] : std::string();
    } else if (arg.starts_with("--choose=")) {
      value = arg.substr(std::string_view("--choose=").size());
    } else {
      options.error = "unexpected argument '" + arg + "'";
      return options;
    }
    options.chosen_model = ModelFromChoice(*value);
    if (!options.chosen_model) {
      options.error = "--choose takes 'leased' or '56k', not '" + *value + "'";
      return options;
    }
  }
  return options;
}

bool StandardInputIsTerminal(CliStreams& io) {
  return &io.in == &std::cin && isatty(STDIN_FILENO) == 1;
}

std::string PortText(const PortOptions& port, LineProvider& lines) {
  std::string text = FormatText(msg::kComPortNameFormat, port.port_index + 1);
  if (const std::string device = lines.DeviceName(port.port_index); !device.empty()) {
    text += " (" + device + ")";
  }
  return text;
}

void PrintIdentity(const ModemIdentity& identity, std::ostream& out) {
  out << "model " << identity.model << "\n"
      << "name " << ModelDisplayName(identity.model) << "\n"
      << "revision " << identity.revision << "\n"
      << "firmware ";
  if (identity.firmware == 0) {
    out << "none\n";
  } else {
    out << FormatText("V%d.%2.2d", identity.firmware / 256, identity.firmware % 256) << "\n";
  }
}

// What a detection that stopped part-way may have left behind, by what had answered.
std::string_view StateAfterFailedDetection(const ModemIdentity& identity) {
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
  const std::string lower = Lower(choice);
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
    const std::string lower = Lower(answer);
    if (lower == "l" || lower == "leased" || lower == "4") {
      return LeasedLine;
    }
    if (lower == "a" || lower == "56k" || lower == "5") {
      return Advanced56K;
    }
    err << "Please answer l (Leased Line) or a (Advanced 56K): " << std::flush;
  }
  err << "\n";
  return std::nullopt;
}

int RunDetectVerb(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
    io.out << kUsage;
    return 0;
  }
  const ParsedPortOptions port_options = ParsePortOptions(args);
  if (!port_options.error.empty()) {
    return UsageError(io, port_options.error);
  }
  const DetectOptions options = ParseDetectOptions(port_options.rest);
  if (!options.error.empty()) {
    return UsageError(io, options.error);
  }

  VerbLink link(port_options.port);
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  CModemWizardSheet sheet(ui, link.clock(), link.lines());
  sheet.LoadFactoryDefaults();
  sheet.com.current.device = port_options.port.port_index;
  const DetectionOutcome outcome = sheet.com_page.RunModemDetection();
  if (outcome.exchange_failed) {
    if (outcome.detected) {
      PrintIdentity(sheet.identity, io.out);
    }
    io.err << "orvant-cli detect: the detection on " << PortText(port_options.port, link.lines())
           << " did not finish (an exchange with the modem failed): "
           << StateAfterFailedDetection(sheet.identity)
           << "; switch the modem off and on, or run detect again, before using it\n";
    return 1;
  }
  if (!outcome.detected) {
    io.err << "orvant-cli detect: no modem was detected on "
           << PortText(port_options.port, link.lines()) << "\n";
    return 1;
  }
  if (sheet.identity.model == NoModel) {
    std::optional<int32_t> chosen = options.chosen_model;
    if (!chosen && StandardInputIsTerminal(io)) {
      chosen = AskLeasedLineOrAdvanced(io.in, io.err);
    }
    if (!chosen) {
      io.err << "orvant-cli detect: the modem is a Leased Line or an Advanced 56K modem (they "
                "share one chip); say which with --choose leased or --choose 56k\n";
      return 1;
    }
    sheet.identity.model = *chosen;
  }
  PrintIdentity(sheet.identity, io.out);
  return 0;
}

}  // namespace orvant::cli
