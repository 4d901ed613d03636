#include "cli/terminal_verb.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "link/line_log.h"
#include "link/terminal.h"
#include "model/com_settings.h"
#include "model/modem_model.h"
#include "model/text_tools.h"
#include "protocol/configuration_rules.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::cli {

namespace {

// How long the line must stay silent after the last command before the terminal closes.
constexpr int kQuietEndMs = 1000;
// A line that keeps talking after the end of the input is closed all the same after this long.
constexpr int kLongestEndWaitMs = 3000;

// A modem in data mode takes "+++" as its escape only when nothing follows it for its guard
// time (one second by default); the "+++" may still sit in the adapter's own buffer when the
// kernel's queue is empty, so the terminal waits as long as the wizard's jobs do.
constexpr int kEscapeGuardMs = 1200;

// The modem's lines are printed as they came: only a line without an end that grows this long
// is printed in parts, so that a modem that never ends its line cannot fill the memory.
constexpr std::size_t kLongestPrintedLine = 64 * 1024;

constexpr const char* kTerminalUsage =
    "[--com N | --port DEVICE] [--baud RATE] [--parity P] [--data-bits 7|8] [--stop-bits 1|2] "
    "[--flow F] [--model N] [--raw] [--log FILE]";

// Prints every line the modem completes, as it completes, with its control bytes made visible
// unless raw bytes were asked for.
class LinePrinter : public TerminalListener {
 public:
  LinePrinter(std::ostream& out, TextPrinter printed) : out_(out), printed_(printed) {}
  void OnLineAppended(const std::string& line) override {
    out_ << printed_(line) << "\n" << std::flush;
  }

 private:
  std::ostream& out_;
  TextPrinter printed_;
};

// The person's command lines. While waiting for the next one the terminal keeps listening.
class CommandInput {
 public:
  virtual ~CommandInput() = default;
  // The next line without its line end; nothing at the end of the input. `tick` runs every
  // kTerminalTickMs while the input keeps us waiting.
  virtual std::optional<std::string> NextLine(const std::function<void()>& tick) = 0;
};

// A stream that never keeps us waiting (a string in tests).
class StreamInput : public CommandInput {
 public:
  explicit StreamInput(std::istream& in) : in_(in) {}
  std::optional<std::string> NextLine(const std::function<void()>&) override {
    std::string line;
    if (!std::getline(in_, line)) {
      return std::nullopt;
    }
    return line;
  }

 private:
  std::istream& in_;
};

// Standard input read directly, so that the modem's answers show while a person types.
class DescriptorInput : public CommandInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  std::optional<std::string> NextLine(const std::function<void()>& tick) override {
    while (true) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      if (at_end_) {
        if (pending_.empty()) {
          return std::nullopt;
        }
        return std::exchange(pending_, std::string());
      }
      pollfd waiting{fd_, POLLIN, 0};
      const int ready = poll(&waiting, 1, kTerminalTickMs);
      if (ready < 0 && errno != EINTR) {
        at_end_ = true;
      } else if (ready > 0) {
        ReadSome();
      }
      tick();
    }
  }

 private:
  void ReadSome() {
    char buffer[4096];
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count > 0) {
      pending_.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      at_end_ = true;
    }
  }

  int fd_;
  std::string pending_;
  bool at_end_ = false;
};

std::unique_ptr<CommandInput> InputFor(CliStreams& io) {
  if (&io.in == &std::cin) {
    return std::make_unique<DescriptorInput>(STDIN_FILENO);
  }
  return std::make_unique<StreamInput>(io.in);
}

// A command line as the terminal's command field would hold it: no line end, upper case.
std::string CommandFromInput(std::string line) {
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return ForceUpperCase(std::move(line));
}

// Listens until nothing has arrived for kQuietEndMs, or kLongestEndWaitMs have passed.
void WaitForQuietLine(TerminalSession& session, Clock& clock) {
  const int64_t end_of_input = clock.NowMs();
  int64_t quiet_since = end_of_input;
  while (clock.NowMs() - quiet_since < kQuietEndMs &&
         clock.NowMs() - end_of_input < kLongestEndWaitMs) {
    clock.Sleep(kTerminalTickMs);
    if (session.Tick() > 0) {
      quiet_since = clock.NowMs();
    }
  }
}

// Listens through the escape guard time after the opening "+++", so that the first command
// does not spoil the escape.
void WaitForEscapeGuard(TerminalSession& session, Clock& clock) {
  const int64_t start = clock.NowMs();
  while (clock.NowMs() - start < kEscapeGuardMs) {
    clock.Sleep(kTerminalTickMs);
    session.Tick();
  }
}

int UsageError(CliStreams& io, const std::string& problem) {
  io.err << "orvant-cli terminal: " << problem << "\n"
         << "Usage: orvant-cli terminal " << kTerminalUsage << "\n";
  return 2;
}

// The entry of a COM page list that a value names: the entry's text or its first word
// ("hardware" for "Hardware (RTS/CTS)"), in any case.
std::optional<std::string> ListEntry(const std::vector<int>& entry_ids, const std::string& value) {
  const std::string wanted = LowerCase(value);
  for (const int id : entry_ids) {
    const std::string entry = res::Text(id);
    const std::string lower = LowerCase(entry);
    if (!wanted.empty() && (lower == wanted || lower.substr(0, lower.find(' ')) == wanted)) {
      return entry;
    }
  }
  return std::nullopt;
}

std::string ListTexts(const std::vector<int>& entry_ids) {
  std::string texts;
  for (const int id : entry_ids) {
    texts += (texts.empty() ? "" : ", ") + res::Text(id);
  }
  return texts;
}

// The terminal's line settings: the COM page's factory settings, changed by the options.
struct TerminalOptions {
  ComSettings com;
  int32_t model = NoModel;
  std::string error;
};

// The values of the terminal's own options as given; nothing while not given.
struct SettingValues {
  std::optional<std::string> baud, parity, data_bits, stop_bits, flow, model;
};

void AddSettingOptions(VerbCommandLine& line, SettingValues& values) {
  const std::pair<const char*, std::optional<std::string>*> options[] = {
      {"--baud", &values.baud},           {"--parity", &values.parity},
      {"--data-bits", &values.data_bits}, {"--stop-bits", &values.stop_bits},
      {"--flow", &values.flow},           {"--model", &values.model},
  };
  for (const auto& [name, value] : options) {
    line.AddValueOption(name, *value, std::string(name) + " needs a value");
  }
}

std::optional<int32_t> ModelNumber(const std::string& text) {
  if (text.size() == 1 && text[0] >= '0' + GeneralPurpose && text[0] <= '0' + Advanced56K) {
    return text[0] - '0';
  }
  return std::nullopt;
}

// The settings the values name, each checked against the COM page's list.
TerminalOptions SettingsFromValues(const SettingValues& values) {
  TerminalOptions options;
  const auto& [baud, parity, data_bits, stop_bits, flow, model] = values;
  if (model) {
    const std::optional<int32_t> number = ModelNumber(*model);
    if (!number) {
      options.error = "--model takes a model number from 1 to 5, not '" + *model + "'";
      return options;
    }
    options.model = *number;
  }
  const struct {
    const char* name;
    const std::optional<std::string>& value;
    std::vector<int> entries;
    std::string& into;
  } lists[] = {
      {"--baud", baud, ComBaudRateIds(options.model), options.com.baud_rate},
      {"--parity",
       parity,
       {ids::kParityEven, ids::kParityOdd, ids::kParityNone, ids::kParityMark, ids::kParitySpace},
       options.com.parity},
      {"--data-bits", data_bits, {ids::kDataBits7, ids::kDataBits8}, options.com.data_bits},
      {"--stop-bits", stop_bits, {ids::kStopBits1, ids::kStopBits2}, options.com.stop_bits},
      {"--flow",
       flow,
       {ids::kFlowNone, ids::kFlowHardware, ids::kFlowSoftware},
       options.com.flow_control},
  };
  for (const auto& list : lists) {
    if (!list.value) {
      continue;
    }
    const std::optional<std::string> entry = ListEntry(list.entries, *list.value);
    if (!entry) {
      options.error = std::string(list.name) + " takes one of " + ListTexts(list.entries) +
                      ", not '" + *list.value + "'";
      return options;
    }
    list.into = *entry;
  }
  return options;
}

}  // namespace

int RunTerminalVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine command_line("terminal");
  SettingValues setting_values;
  command_line.AddPortOptions(VerbCommandLine::PortCount::One);
  AddSettingOptions(command_line, setting_values);
  command_line.AddRawOption();
  command_line.AddLogOption();
  if (const std::string problem = command_line.Parse(args); !problem.empty()) {
    return UsageError(io, problem);
  }
  if (command_line.HelpAsked()) {
    io.out
        << "Usage: orvant-cli terminal " << kTerminalUsage << "\n"
        << "Sends \"+++\", waits the escape guard time, then sends each line read from standard\n"
           "input to the modem and prints each line it answers.\n"
           "  --baud, --parity, --data-bits, --stop-bits, --flow   the port's settings, as the\n"
           "                            COM page names them (default: its factory settings)\n"
           "  --model N                 the attached model (1 to 5): the port rule of the\n"
           "                            leased-line and advanced 56K modems\n"
        << kRawOptionUsage << "  --log FILE                log every byte on the line into FILE\n";
    return 0;
  }
  const TerminalOptions settings = SettingsFromValues(setting_values);
  if (!settings.error.empty()) {
    return UsageError(io, settings.error);
  }
  const ParsedPortOptions& options = command_line.ports();
  bool log_failed = false;
  const std::unique_ptr<LineLog> log =
      OpenLineLog("terminal", command_line.output(), PortsKeptFromLog(PortDevices({options.port})),
                  io.err, &log_failed);
  if (log_failed) {
    return 1;
  }
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  VerbLink link(options.port, log.get(), [&ui](const std::string& note) { ui.ShowMessage(note); });
  TerminalLineBuffer received;
  TerminalSession session(ui, link.clock(), link.lines(), received);
  const TextPrinter printed(io, command_line.output().raw);
  LinePrinter printer(io.out, printed);
  session.SetListener(&printer);
  session.SetLongestLine(kLongestPrintedLine);

  ComSettings com = settings.com;
  com.device = options.port.port_index;
  if (!session.Open(com, settings.model)) {
    return 1;
  }
  WaitForEscapeGuard(session, link.clock());
  const auto tick = [&session] { session.Tick(); };
  const std::unique_ptr<CommandInput> input = InputFor(io);
  while (const std::optional<std::string> line = input->NextLine(tick)) {
    session.Send(CommandFromInput(*line));
    session.Tick();
  }
  WaitForQuietLine(session, link.clock());
  if (!received.text.empty()) {
    io.out << printed(received.text) << "\n" << std::flush;
  }
  if (!session.line_error_message().empty()) {
    ui.ShowError(session.line_error_message());
  }
  const int log_status = ReportLineLog("terminal", log.get(), command_line.output(), io.err);
  return session.line_failed() ? 1 : log_status;
}

}  // namespace orvant::cli
