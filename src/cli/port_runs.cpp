#include "cli/port_runs.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include <iostream>
#include <ostream>

#include "cli/console_ui.h"
#include "cli/verify_output.h"
#include "history/file_digest.h"
#include "history/record_job.h"
#include "link/port_jobs.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"
#include "protocol/modem_detection.h"

namespace orvant::cli {

namespace {

// The history's row for one port's finished job.
JobRecord PortJobRecord(const JobToRecord& recorded, const PortResult& result) {
  JobRecord record;
  record.program = "orvant-cli";
  record.port = PortLabel(result.port);
  record.job = recorded.job;
  AddPortIdentity(record, result.device.empty() ? record.port : result.device);
  if (result.identity.detected != 0) {
    record.model = result.identity.model;
    record.revision = result.identity.revision;
    record.firmware = result.identity.firmware;
  }
  record.file = recorded.file;
  record.file_sha256 = recorded.file_sha256;
  record.succeeded = result.ok;
  if (!result.ok) {
    record.message = result.result;
    record.failed_step = result.failed_step;
  }
  record.sent_commands = result.sent_commands;
  if (result.verify) {
    record.verify = VerifyHistoryText(*result.verify);
  }
  return record;
}

// Records the port's job; only the first problem of all the ports reaches *first_problem (one
// port's thread alone writes it).
void RecordPortJob(const JobToRecord& recorded, const PortResult& result,
                   HistoryProblemOnce& problems, std::optional<std::string>& first_problem) {
  if (auto problem = problems.Pass(RecordJob(PortJobRecord(recorded, result)))) {
    first_problem = std::move(problem);
  }
}

// Said after the ports' lines, so that it never breaks into them.
void SayHistoryProblem(const std::optional<std::string>& problem, std::ostream& err) {
  if (problem) {
    err << "orvant-cli: the job history could not be written: " << VisibleText(*problem) << "\n";
  }
}

// The job of one port from start to end: its own link (lines, clock, log seam) and its time.
// With noted, the job's messages are kept there (one port; several ports' messages reach their
// results as events).
void RunPortJob(const PortWork& work, LineLog* log, Ui& job_ui, std::vector<std::string>* noted,
                PortResult& result) {
  // A note of the port's open (a stale lock file removed) is told without counting as a
  // message of the job's steps.
  VerbLink link(result.port, log, [&job_ui](const std::string& note) { job_ui.ShowMessage(note); });
  PortUi ui(job_ui, noted);
  const int64_t start = link.clock().NowMs();
  work(ui, link, result);
  result.elapsed_ms = link.clock().NowMs() - start;
  // An interrupted job stopped before its step; one that failed, at the step of its first
  // message.
  result.failed_step = result.interrupted ? result.step : ui.first_message_step();
  // Asked after the work: a verb may take the port from its configuration file.
  result.device = link.lines().DeviceName(result.port.port_index);
}

std::string Seconds(int64_t milliseconds) {
  return FormatText("%.1f s", static_cast<double>(milliseconds) / 1000.0);
}

std::string ShortModelName(int32_t model) {
  return model == NoModel ? std::string("-") : FormatText("ORVANT-%d", model);
}

// "COM3 (/dev/ttyUSB0)" or "/dev/pts/4", control bytes of a device's name shown.
std::string PortTitle(const PortResult& result) {
  const std::string label = PortLabel(result.port);
  return VisibleText(
      result.device.empty() || result.device == label ? label : label + " (" + result.device + ")",
      TextKind::Name);
}

std::string FinishedLine(const PortResult& result) {
  const char* outcome = result.ok ? "" : result.interrupted ? "INTERRUPTED: " : "FAILED: ";
  std::string line = PortTitle(result) + ": " + outcome + result.result;
  if (result.identity.detected != 0) {
    line += ", " + ShortModelName(result.identity.model) + " " + result.identity.revision;
    if (result.identity.firmware != 0) {
      line += " " + FirmwareText(result.identity.firmware);
    }
  }
  return line + " (" + Seconds(result.elapsed_ms) + ")";
}

// A port's message with the port before each of its lines ("/dev/ttyUSB1: ERROR: ..."), blank
// lines left out.
std::string PortMessageLines(const PortResult& result, const std::string& text) {
  std::string lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) {
      lines += VisibleText(PortLabel(result.port), TextKind::Name) + ": " +
               text.substr(start, end - start) + "\n";
    }
    start = end + 1;
  }
  return lines;
}

// What the person sees while the ports work: live lines redrawn in place on a terminal, or a
// line per port as it finishes. Every message of a port is said as it comes, with its port
// before it, and kept for the port's result.
class PortLines : public PortJobListener {
 public:
  PortLines(std::vector<PortResult>& results, std::ostream& err, bool live)
      : results_(results), err_(err), live_(live), states_(results.size(), "waiting") {}

  void OnPortJobEvent(const PortJobEvent& event) override {
    PortResult& result = results_[event.job];
    switch (event.kind) {
      case PortJobEvent::Kind::Progress:
        states_[event.job] =
            FormatText("%s: %s %d%%", event.caption.c_str(), event.status.c_str(), event.percent);
        break;
      case PortJobEvent::Kind::Message:
        result.messages.push_back(event.text);
        Say(PortMessageLines(result, event.text));
        break;
      case PortJobEvent::Kind::Finished:
        states_[event.job] = FinishedLine(result);
        if (!live_) {
          Say(states_[event.job] + "\n");
        }
        break;
    }
    if (live_) {
      Draw();
    }
  }

 private:
  // Lines that stay: on a terminal they take the place of the live lines, which are drawn
  // again below them.
  void Say(const std::string& lines) {
    if (live_ && drawn_) {
      err_ << "\033[" << states_.size() << "A";
      drawn_ = false;
    }
    std::size_t start = 0;
    const std::string shown = VisibleText(lines);
    while (start < shown.size()) {
      const std::size_t end = shown.find('\n', start);
      err_ << (live_ ? "\r\033[K" : "") << shown.substr(start, end - start) << "\n";
      start = end == std::string::npos ? shown.size() : end + 1;
    }
    err_ << std::flush;
  }

  void Draw() {
    if (drawn_) {
      err_ << "\033[" << states_.size() << "A";
    }
    for (std::size_t n = 0; n < states_.size(); ++n) {
      const std::string title = VisibleText(PortLabel(results_[n].port), TextKind::Name);
      const std::string& state = states_[n];
      const std::string shown = VisibleText(state);
      err_ << "\r\033[K" << (shown.starts_with(title) ? shown : title + "  " + shown) << "\n";
    }
    err_ << std::flush;
    drawn_ = true;
  }

  std::vector<PortResult>& results_;
  std::ostream& err_;
  bool live_;
  std::vector<std::string> states_;
  bool drawn_ = false;
};

// Live lines need a terminal with a row for each port and one for the cursor: a terminal with
// fewer rows could never show its first ports again.
bool LiveLinesFit(CliStreams& io, std::size_t port_count) {
  if (&io.err != &std::cerr || isatty(STDERR_FILENO) != 1) {
    return false;
  }
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) {
    return true;  // a terminal that does not say its size
  }
  return port_count < size.ws_row;
}

}  // namespace

void PortUi::ShowMessage(const std::string& text) {
  ++said_count_;
  if (noted_ != nullptr) {
    noted_->push_back(text);
  }
  steps_.ShowMessage(text);
}

void PortUi::ShowError(const std::string& text) {
  ++said_count_;
  if (noted_ != nullptr) {
    noted_->push_back(text);
  }
  steps_.ShowError(text);
}

JobDetection DetectForJob(PortUi& ui, VerbLink& link, int32_t device, ModemIdentity& identity,
                          std::string* open_failure) {
  const int said_before = ui.said_count();
  const DetectionOutcome outcome =
      RunModemDetection(ui, link.clock(), link.lines(), device, identity, link.stop());
  if (outcome.interrupted) {
    *open_failure = outcome.stopped_at;
    return JobDetection::Interrupted;
  }
  if (outcome.port_not_opened) {
    *open_failure = outcome.open_failure;
    return JobDetection::PortNotOpened;
  }
  if (!outcome.detected) {
    return JobDetection::NotDetected;
  }
  return ui.said_count() == said_before ? JobDetection::Detected : JobDetection::ExchangeFailed;
}

void MarkInterrupted(PortUi& ui, PortResult& result, const std::string& step,
                     const std::string& text) {
  ui.ShowMessage(text);
  result.ok = false;
  result.interrupted = true;
  result.step = step;
  result.result = text;
  result.told = true;
}

std::string PortNotOpenedResult(const std::string& reason) {
  std::string why = reason;
  while (!why.empty() && (why.back() == '.' || why.back() == '\n')) {
    why.pop_back();
  }
  return why.empty() ? std::string("the port could not be opened")
                     : "the port could not be opened: " + why;
}

JobToRecord FileJobToRecord(const std::string& job, const std::string& file) {
  return {job, file, FileSha256(file).value_or("")};
}

std::vector<PortResult> RunOnPorts(const std::vector<PortOptions>& ports, LineLog* log,
                                   const PortWork& work, CliStreams& io,
                                   const JobToRecord& recorded) {
  std::vector<PortResult> results(ports.size());
  for (std::size_t n = 0; n < ports.size(); ++n) {
    results[n].port = ports[n];
  }
  HistoryProblemOnce problems;
  std::optional<std::string> problem;
  if (ports.size() == 1) {
    ConsoleUi console = ConsoleUi::ForStreams(io);
    RunPortJob(work, log, console, &results.front().messages, results.front());
    RecordPortJob(recorded, results.front(), problems, problem);
    SayHistoryProblem(problem, io.err);
    return results;
  }
  PortJobs jobs;
  for (PortResult& result : results) {
    jobs.Add([&, log](Ui& ui) {
      RunPortJob(work, log, ui, nullptr, result);
      RecordPortJob(recorded, result, problems, problem);
    });
  }
  PortLines lines(results, io.err, LiveLinesFit(io, results.size()));
  jobs.Run(lines);
  SayHistoryProblem(problem, io.err);
  return results;
}

void PrintPortSummary(const std::vector<PortResult>& results, std::ostream& out) {
  std::size_t port_width = 4;
  std::size_t result_width = 6;
  for (const PortResult& result : results) {
    port_width = std::max(port_width, PortTitle(result).size());
    result_width = std::max(result_width, result.result.size());
  }
  const auto row = [&](const std::string& port, const std::string& model,
                       const std::string& revision, const std::string& firmware,
                       const std::string& outcome, const std::string& time) {
    out << VisibleText(FormatText("%-*s  %-8s  %-13s  %-8s  %-*s  %s", static_cast<int>(port_width),
                                  port.c_str(), model.c_str(), revision.c_str(), firmware.c_str(),
                                  static_cast<int>(result_width), outcome.c_str(), time.c_str()),
                       TextKind::Name)
        << "\n";
  };
  row("PORT", "MODEL", "REVISION", "FIRMWARE", "RESULT", "TIME");
  for (const PortResult& result : results) {
    const bool known = result.identity.detected != 0;
    const std::string firmware = FirmwareText(result.identity.firmware);
    row(PortTitle(result), known ? ShortModelName(result.identity.model) : "-",
        known && !result.identity.revision.empty() ? result.identity.revision : "-",
        firmware.empty() ? "-" : firmware, result.result, Seconds(result.elapsed_ms));
  }
  std::size_t failed = 0;
  for (const PortResult& result : results) {
    failed += result.ok ? 0 : 1;
  }
  out << results.size() - failed << " of " << results.size() << " ports succeeded\n";
}

void PrintVerifyResults(const std::vector<PortResult>& results, std::ostream& out) {
  for (const PortResult& result : results) {
    if (result.verify) {
      PrintVerifyLines(PortTitle(result), *result.verify, out);
    }
  }
}

std::string FirmwareText(int32_t firmware) {
  return firmware == 0 ? std::string() : FormatText("V%d.%2.2d", firmware / 256, firmware % 256);
}

nlohmann::json PortResultsJson(std::string_view verb, const std::vector<PortResult>& results) {
  nlohmann::json ports = nlohmann::json::array();
  for (const PortResult& result : results) {
    const std::string firmware = FirmwareText(result.identity.firmware);
    ports.push_back({
        {"port", PortLabel(result.port)},
        {"device", result.device},
        {"ok", result.ok},
        {"result", result.interrupted ? std::string("interrupted") : result.result},
        {"step", result.interrupted ? nlohmann::json(result.step) : nlohmann::json(nullptr)},
        {"detected", result.identity.detected != 0},
        {"model", result.identity.model},
        {"name", result.identity.model == NoModel ? std::string()
                                                  : ModelDisplayName(result.identity.model)},
        {"revision", result.identity.revision},
        {"firmware", firmware.empty() ? nlohmann::json(nullptr) : nlohmann::json(firmware)},
        {"messages", result.messages},
        {"failed_step", result.ok || result.failed_step.empty()
                            ? nlohmann::json(nullptr)
                            : nlohmann::json(result.failed_step)},
        {"seconds", static_cast<double>(result.elapsed_ms) / 1000.0},
    });
    if (result.verify) {
      ports.back()["verify"] = VerifyJson(*result.verify);
    }
  }
  return {{"verb", std::string(verb)}, {"ok", PortRunStatus(results) == 0}, {"ports", ports}};
}

int PortRunStatus(const std::vector<PortResult>& results) {
  for (const PortResult& result : results) {
    if (!result.ok) {
      return 1;
    }
  }
  return 0;
}

}  // namespace orvant::cli
