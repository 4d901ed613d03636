#include "cli/commands_verb.h"

#include "cli/file_argument.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/clock.h"
#include "cli/console_ui.h"
#include "cli/printed_text.h"
#include "file/configuration_file.h"
#include "link/no_lines.h"
#include "model/command_slots.h"
#include "model/text_format.h"
#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "wizard/wizard_sheet.h"

namespace orvant::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvant-cli commands FILE [--model N] [--revision TEXT] [--firmware MAJOR.MINOR]\n"
    "Prints the command slots that writing FILE would send, one per line: slot name, a tab,\n"
    "the text (CR and LF shown as \\r and \\n, other control and 8-bit bytes as \\xHH).\n"
    "  --model N                 model 0 to 5 instead of the file's model\n"
    "  --revision TEXT           the modem's revision (\"Rev 1\", \"Rev 2\", \"Rev 3\" ...)\n"
    "  --firmware MAJOR.MINOR    the microcontroller's firmware version (1.06)\n";

// The slots in the order the sheet keeps them, by the names scripts see.
struct NamedSlot {
  std::string_view name;
  std::string CommandSlots::*text;
};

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
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// "1.06" (or "V1.06") as major * 256 + minor.
std::optional<int32_t> ParseFirmware(std::string_view text) {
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
  return *major * 256 + *minor;
}

// Reads the verb's arguments; on a mistake names it in problem and answers nothing.
std::optional<CommandsOptions> ParseCommandsOptions(const std::vector<std::string>& args,
                                                    std::string& problem) {
  CommandsOptions options;
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    if (option.size() > 1 && option.front() == '-') {
      const std::size_t equals = option.rfind("--", 0) == 0 ? option.find('=') : std::string::npos;
      if (equals != std::string::npos) {
        value = option.substr(equals + 1);
        option.resize(equals);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      if (option != "--model" && option != "--revision" && option != "--firmware") {
        problem = "unknown option '" + option + "'";
        return std::nullopt;
      }
      if (!value) {
        problem = "option '" + option + "' needs a value";
        return std::nullopt;
      }
      if (option == "--model") {
        options.model = ParseNumber(*value, NoModel, Advanced56K);
        if (!options.model) {
          problem = "--model takes a model number from 0 to 5, not '" + *value + "'";
          return std::nullopt;
        }
      } else if (option == "--revision") {
        options.revision = *value;
      } else {
        options.firmware = ParseFirmware(*value);
        if (!options.firmware) {
          problem = "--firmware takes MAJOR.MINOR (each 0 to 255), not '" + *value + "'";
          return std::nullopt;
        }
      }
    } else if (have_file) {
      problem = "more than one FILE given ('" + options.file + "', '" + option + "')";
      return std::nullopt;
    } else {
      options.file = option;
      have_file = true;
    }
  }
  if (!have_file) {
    problem = "no configuration FILE given";
    return std::nullopt;
  }
  return options;
}

void PrintSlots(const CommandSlots& slots, std::ostream& out) {
  for (const NamedSlot& slot : kNamedSlots) {
    out << slot.name << '\t' << VisibleText(slots.*slot.text) << '\n';
  }
}

}  // namespace

int RunCommandsVerb(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
    io.out << kUsage;
    return 0;
  }
  std::string problem;
  const auto options = ParseCommandsOptions(args, problem);
  if (!options) {
    io.err << "orvant-cli commands: " << problem << "\n" << kUsage;
    return 2;
  }
  if (options->file.empty()) {
    io.err << "orvant-cli commands: no configuration FILE given\n" << kUsage;
    return 2;
  }
  if (!CheckReadableFile("commands", options->file, io.err)) {
    return 1;
  }
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  SystemClock clock;
  NoLines lines;
  CModemWizardSheet sheet(ui, clock, lines);
  sheet.LoadFactoryDefaults();
  LoadConfiguration(sheet, options->file);
  if (options->model) {
    sheet.identity.model = *options->model;
  }
  if (options->revision) {
    sheet.identity.revision = *options->revision;
  }
  if (options->firmware) {
    sheet.identity.firmware = *options->firmware;
  }
  // What a write sends: the settings as the pages tidy them on the way to the write page.
  PrepareConfigurationAsShown(sheet);
  BuildCommandStrings(sheet);
  PrintSlots(sheet.command_slots, io.out);
  return FinishOutput("commands", io);
}

}  // namespace orvant::cli
