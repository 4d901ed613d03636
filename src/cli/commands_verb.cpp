/*
 * Implements the "commands" verb, which prints the command slots that writing a configuration file
 * would send, without touching a modem. ParseCommandsOptions reads the file argument and the
 * optional model, revision and firmware overrides. RunCommandsVerb then loads the file and builds
 * a ModemIdentity from the overrides, or from the file's model when none is given. Only if
 * WritePlanProblems finds nothing does it build the write plan and print its slots. They come out
 * either as tab-separated lines or as one JSON document, both walking kNamedSlots in the same
 * order. Exit status is 2 for a wrong command line and 1 for an unreadable file or failed checks.
 */
#include "cli/commands_verb.h"

#include "cli/file_argument.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/output_options.h"
#include "cli/port_runs.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "file/configuration_file.h"
#include "model/command_slots.h"
#include "model/text_encoding.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"
#include "protocol/write_plan.h"

namespace orvant::cli {

namespace {

// Goes to out after --help, and to err after a command-line mistake.
constexpr std::string_view kUsage =
    "Usage: orvant-cli commands FILE [--model N] [--revision TEXT] [--firmware MAJOR.MINOR]\n"
    "                                [--json]\n"
    "Prints the command slots that writing FILE would send, one per line: slot name, a tab,\n"
    "the text (CR and LF shown as \\r and \\n, other control and 8-bit bytes as \\xHH).\n"
    "  --model N                 model 0 to 5 instead of the file's model\n"
    "  --revision TEXT           the modem's revision (\"Rev 1\", \"Rev 2\", \"Rev 3\" ...)\n"
    "  --firmware MAJOR.MINOR    the microcontroller's firmware version (1.06)\n"
    "  --json                    print the slots as one JSON document\n";

// The slots in the order the sheet keeps them, by the names scripts see.
struct NamedSlot {
  std::string_view name;
  // A pointer to a member lets one table drive both the plain and the JSON printer; the table
  // order is the print order.
  std::string CommandSlots::*text;
};

// The count is fixed in the array type. A slot added to CommandSlots without a row here is never
// printed.
constexpr std::array<NamedSlot, 14> kNamedSlots = {{
    {"initialisation", &CommandSlots::initialisation},
    {"save_profile", &CommandSlots::save_profile},
    {"setup", &CommandSlots::setup},
    {"serial_rate", &CommandSlots::serial_rate},
    {"speed", &CommandSlots::speed},
    {"phone_number_0", &CommandSlots::phone_number_0},
    {"phone_number_1", &CommandSlots::phone_number_1},
    {"user_command", &CommandSlots::user_command},
    {"self_dial_id", &CommandSlots::self_dial_id},
    {"self_dial_ack", &CommandSlots::self_dial_ack},
    {"self_dial_setup_blocking", &CommandSlots::self_dial_setup_blocking},
    {"self_dial_setup_non_blocking", &CommandSlots::self_dial_setup_non_blocking},
    {"rs485_setup_final_pass", &CommandSlots::rs485_setup_final_pass},
    {"rs485_setup_first_pass", &CommandSlots::rs485_setup_first_pass},
}};

// An empty optional means no override: the model then comes from the file, and the identity keeps
// its defaults for revision and firmware.
struct CommandsOptions {
  std::string file;
  std::optional<int32_t> model;
  std::optional<std::string> revision;
  std::optional<int32_t> firmware;
};

// A whole decimal number within [low, high].
std::optional<int32_t> ParseNumber(std::string_view text, int32_t low, int32_t high) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text, so "5x" and "1.2.3" fail. Empty text also fails, since
  // from_chars finds no digits.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// "1.06" (or "V1.06") as major * 256 + minor.
std::optional<int32_t> ParseFirmware(std::string_view text) {
  // At most one leading V or v is dropped.
  if (!text.empty() && (text.front() == 'V' || text.front() == 'v')) {
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  const auto major = ParseNumber(text.substr(0, dot), 0, 255);
  const auto minor = ParseNumber(text.substr(dot + 1), 0, 255);
  if (!major || !minor) {
    return std::nullopt;
  }
  // "1.06" gives major 1 and minor "06" = 6, so 1 * 256 + 6 = 262; "1.6" gives the same value. The
  // largest is 255 * 256 + 255 = 65535.
  return *major * 256 + *minor;
}

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<CommandsOptions> ParseCommandsOptions(VerbCommandLine& line,
                                                    const std::vector<std::string>& args,
                                                    std::string& problem) {
  std::optional<std::string> model;
  std::optional<std::string> revision;
  std::optional<std::string> firmware;
  line.AddFileArgument();
  line.AddValueOption("--model", model, "option '--model' needs a value");
  line.AddValueOption("--revision", revision, "");
  line.AddValueOption("--firmware", firmware, "option '--firmware' needs a value");
  line.AddJsonOption();
  problem = line.Parse(args);
  // Help also yields nothing, but with an empty problem, so the caller must test HelpAsked before
  // treating nothing as a mistake.
  if (!problem.empty() || line.HelpAsked()) {
    return std::nullopt;
  }
  CommandsOptions options;
  options.file = line.file();
  // The revision text is passed on as given, without any check.
  options.revision = revision;
  if (model) {
    // The bounds are the enum ends NoModel and Advanced56K; the message states them as 0 to 5.
    options.model = ParseNumber(*model, NoModel, Advanced56K);
    if (!options.model) {
      problem = "--model takes a model number from 0 to 5, not '" + *model + "'";
      return std::nullopt;
    }
  }
  if (firmware) {
    options.firmware = ParseFirmware(*firmware);
    if (!options.firmware) {
      problem = "--firmware takes MAJOR.MINOR (each 0 to 255), not '" + *firmware + "'";
      return std::nullopt;
    }
  }
  return options;
}

void PrintSlots(const CommandSlots& slots, std::ostream& out) {
  for (const NamedSlot& slot : kNamedSlots) {
    // VisibleBytes gives the escaped form the usage describes: \r, \n and \xHH.
    out << slot.name << '\t' << VisibleBytes(slots.*slot.text) << '\n';
  }
}

void PrintSlotsJson(const std::string& file, const ModemIdentity& identity,
                    const CommandSlots& slots, std::ostream& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const NamedSlot& slot : kNamedSlots) {
    list.push_back(
        {{"name", std::string(slot.name)}, {"text", Windows1252ToUtf8(slots.*slot.text)}});
  }
  PrintJson({{"verb", "commands"},
             {"file", file},
             {"model", identity.model},
             {"revision", identity.revision},
             {"firmware", identity.firmware == 0 ? nlohmann::json(nullptr)
                                                 : nlohmann::json(FirmwareText(identity.firmware))},
             {"slots", list}},
            out);
}

}  // namespace

int RunCommandsVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("commands");
  std::string problem;
  const auto options = ParseCommandsOptions(line, args, problem);
  // Tested before options, because a help request also leaves options empty.
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  if (!options) {
    io.err << "orvant-cli commands: " << problem << "\n" << kUsage;
    return 2;
  }
  // An unreadable file is a failed job (status 1), not a wrong command line.
  if (!CheckReadableFile("commands", options->file, io.err)) {
    return 1;
  }
  // A default configuration holds the factory values: what a key the file lacks falls back on.
  const Configuration config = LoadConfigurationFileByItsCountry(options->file);
  ModemIdentity identity;
  // The --model override wins; otherwise the number comes from the file's modem type name.
  identity.model = options->model ? *options->model : ModelFromName(config.modem_type);
  if (options->revision) {
    identity.revision = *options->revision;
  }
  if (options->firmware) {
    identity.firmware = *options->firmware;
  }
  // What a write sends, and only when a write would send it: a file that fails the checks
  // would never reach the modem.
  if (const std::string problems = WritePlanProblems(config, identity); !problems.empty()) {
    // The problems go to err and out stays empty, so a script sees no slots for a configuration
    // that would never be written.
    io.err << problems << "\n"
           << "orvant-cli commands: the configuration failed its checks; a write would send "
              "nothing\n";
    return 1;
  }
  // The plan is built only after the checks pass, with the same identity they were run on.
  const WritePlan plan = MakeWritePlan(config, identity);
  if (line.output().json) {
    PrintSlotsJson(options->file, identity, plan.slots, io.out);
  } else {
    PrintSlots(plan.slots, io.out);
  }
  // The final status is left to FinishOutput rather than fixed at 0.
  return FinishOutput("commands", io);
}

}  // namespace orvant::cli
