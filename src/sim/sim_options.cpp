#include "sim/sim_options.h"

namespace orvant {
namespace {

std::optional<int32_t> SmallNumber(std::string_view text, std::size_t most_digits) {
  if (text.empty() || text.size() > most_digits) {
    return std::nullopt;
  }
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Options that take a value.
bool TakesValue(std::string_view name) {
  return name == "--model" || name == "--revision" || name == "--firmware" || name == "--link" ||
         name == "--log" || name == "--fault";
}

}  // namespace

std::optional<int32_t> ParseFirmwareText(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int32_t> major = SmallNumber(text.substr(0, dot), 3);
  const std::string_view minor_text = text.substr(dot + 1);
  const std::optional<int32_t> minor =
      minor_text.size() == 2 ? SmallNumber(minor_text, 2) : std::nullopt;
  if (!major || !minor || *major > 255 || (*major == 0 && *minor == 0)) {
    return std::nullopt;
  }
  return *major * 256 + *minor;
}

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args) {
  ParsedSimOptions parsed;
  SimProgramOptions& options = parsed.options;
  bool model_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_value = false;
    const std::size_t equals = name.find('=');
    if (name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    if (TakesValue(name) && !has_value) {
      if (i + 1 >= args.size()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      value = args[++i];
    } else if (!TakesValue(name) && has_value) {
      parsed.error = name + " takes no value";
      return parsed;
    }

    if (name == "--help" || name == "-h") {
      options.show_help = true;
    } else if (name == "--until-stdin-closes") {
      options.until_stdin_closes = true;
    } else if (name == "--model") {
      const std::optional<int32_t> model = SmallNumber(value, 1);
      if (!model) {
        parsed.error = "--model needs a model number from 1 to 5, not \"" + value + "\"";
        return parsed;
      }
      options.variant.model = *model;
      model_given = true;
    } else if (name == "--revision") {
      options.variant.revision = value;
    } else if (name == "--firmware") {
      const std::optional<int32_t> firmware = ParseFirmwareText(value);
      if (!firmware) {
        parsed.error = "--firmware needs a version such as 1.06, not \"" + value + "\"";
        return parsed;
      }
      options.variant.firmware = *firmware;
    } else if (name == "--link") {
      options.link_path = value;
    } else if (name == "--log") {
      options.log_path = value;
    } else if (name == "--fault") {
      const std::string error = AddFault(value, options.faults);
      if (!error.empty()) {
        parsed.error = "--fault: " + error;
        return parsed;
      }
    } else {
      parsed.error = "unknown option \"" + name + "\"";
      return parsed;
    }
  }
  if (options.show_help) {
    return parsed;
  }
  if (!model_given) {
    parsed.error = "--model is required";
    return parsed;
  }
  parsed.error = CheckModemVariant(options.variant);
  return parsed;
}

std::string SimUsage() {
  return "Usage: orvant-modem-sim --model N [--revision \"Rev 2\"] [--firmware 1.06]\n"
         "                        [--link PATH] [--log FILE] [--fault FAULT]...\n"
         "                        [--until-stdin-closes]\n"
         "       orvant-modem-sim --help | --version\n"
         "\n"
         "Serves one simulated ORVANT modem (model 1 to 5) on a pseudo-terminal and prints the\n"
         "terminal's device path. Point the wizard's COM port at it (ORVANT_COM1=PATH).\n"
         "\n"
         "  --model N              1 industrial, 2 self-dialing, 3 RS485/RS422 port,\n"
         "                         4 leased line, 5 advanced 56K\n"
         "  --revision TEXT        \"Rev 1\", \"Rev 2\" (default) or \"Rev 3\" (models 1 to 3)\n"
         "  --firmware X.YY        microcontroller firmware of models 2 and 3\n"
         "                         (default 1.06 and 1.03)\n"
         "  --link PATH            also reach the terminal through this symbolic link\n"
         "  --log FILE             write every byte in both directions, with times\n"
         "  --until-stdin-closes   stop when standard input closes\n"
         "  --fault FAULT           misbehave on request (may be repeated):\n" +
         std::string(kFaultUsage) +
         "\n"
         "Stops on SIGTERM or SIGINT; SIGUSR1 switches the modem off and on.\n";
}

}  // namespace orvant
