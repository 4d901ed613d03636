#include "cli/terminal_verb.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "cli/console_ui.h"
#include "cli/output_options.h"
#include "cli/port_options.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "link/line_log.h"
#include "link/terminal.h"
#include "model/com_settings.h"
#include "model/modem_model.h"

namespace orvant::cli {

namespace {

// How long the line must stay silent after the last command before the terminal closes.
constexpr int kQuietEndMs = 1000;
// A line that keeps talking after the end of the input is closed all the same after this long.
constexpr int kLongestEndWaitMs = 3000;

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

int UsageError(CliStreams& io, const std::string& problem) {
  io.err << "orvant-cli terminal: " << problem << "\n"
         << "Usage: orvant-cli terminal " << kPortOptionsUsage << " [--raw] [--log FILE]\n";
  return 2;
}

}  // namespace

int RunTerminalVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine command_line("terminal");
  command_line.AddPortOptions(VerbCommandLine::PortCount::One);
  command_line.AddRawOption();
  command_line.AddLogOption();
  if (const std::string problem = command_line.Parse(args); !problem.empty()) {
    return UsageError(io, problem);
  }
  if (command_line.HelpAsked()) {
    io.out << "Usage: orvant-cli terminal " << kPortOptionsUsage << " [--raw] [--log FILE]\n"
           << "Sends each line read from standard input to the modem and prints each line it "
              "answers.\n"
           << kRawOptionUsage
           << "  --log FILE                log every byte on the line into FILE\n";
    return 0;
  }
  const ParsedPortOptions& options = command_line.ports();
  bool log_failed = false;
  const std::unique_ptr<LineLog> log =
      OpenLineLog("terminal", command_line.output(), io.err, &log_failed);
  if (log_failed) {
    return 1;
  }
  VerbLink link(options.port, log.get());
  ConsoleUi ui = ConsoleUi::ForStreams(io);
  TerminalLineBuffer received;
  TerminalSession session(ui, link.clock(), link.lines(), received);
  const TextPrinter printed(io, command_line.output().raw);
  LinePrinter printer(io.out, printed);
  session.SetListener(&printer);

  ComSettings com;
  com.device = options.port.port_index;
  if (!session.Open(com, NoModel)) {
    return 1;
  }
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
  return session.line_failed() ? 1 : 0;
}

}  // namespace orvant::cli
