#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui.h"
#include "cli/port_options.h"
#include "cli/verb.h"
#include "model/modem_model.h"
#include "protocol/verify.h"

namespace orvant {
class LineLog;
}  // namespace orvant

namespace orvant::cli {

// How one port's job ended.
struct PortResult {
  PortOptions port;
  std::string device;  // the device the port stood for ("/dev/ttyUSB0"), "" when none
  ModemIdentity identity;
  bool ok = false;
  std::string result;                 // "written", "detected", or what went wrong
  std::vector<std::string> messages;  // what the job told the person on the way (errors ...)
  // The command lines a write sent, one a line, for the job history; none for other jobs.
  std::optional<std::string> sent_commands;
  // What a verify found (write --verify, verify); none when no verify was asked for.
  std::optional<VerifyResult> verify;
  // An exchange of the detection failed part-way: the modem may be left in a state of its own.
  bool exchange_failed = false;
  // The job's own message has told the person why it failed: the verb adds none of its own.
  bool told = false;
  // The step the job was at when it first told of a problem ("Writing Modem Configuration:
  // Sending Modem Phone2 String..."); "" when it told of none inside a step.
  std::string failed_step;
  int64_t elapsed_ms = 0;
};

// The Ui of one port's job: it hands everything on (to the console, or as the job's events) and
// counts what it has told the person, so that the job knows when a step has said what went
// wrong.
class PortUi : public Ui {
 public:
  // With noted, every message is kept there too.
  PortUi(Ui& ui, std::vector<std::string>* noted) : ui_(ui), noted_(noted) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override {
    return ui_.AskYesNo(title, text);
  }
  void Beep() override { ui_.Beep(); }
  // The window is followed, so that the step a message is given in is known.
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override {
    return ui_.ChooseFile(request);
  }

  // How many messages and errors the job has said so far.
  int said_count() const { return said_count_; }
  // The step of the first message said while a progress window was open; "" when none was.
  const std::string& first_message_step() const { return first_message_step_; }

 private:
  class FollowedWindow;
  void NoteMessageStep();

  Ui& ui_;
  std::vector<std::string>* noted_;
  int said_count_ = 0;
  std::string caption_;  // of the open progress window
  std::string status_;
  bool window_open_ = false;
  std::string first_message_step_;
};

// One port's job: it fills identity, ok and result. It runs with the Ui and the link it is
// given and touches nothing shared.
using PortWork = std::function<void(PortUi& ui, VerbLink& link, PortResult& result)>;

// How the detection of a job that goes on after it (a write, a read-back) ended.
enum class JobDetection {
  Detected,
  NotDetected,
  // An exchange failed after the model was known: its message has been shown, and the job
  // does nothing more.
  ExchangeFailed,
  // The port could not be opened: *open_failure says why when the system did.
  PortNotOpened,
};
// Detects the modem on the device (0 = COM1 ...) into identity, through the port's Ui and link.
JobDetection DetectForJob(PortUi& ui, VerbLink& link, int32_t device, ModemIdentity& identity,
                          std::string* open_failure);

// The result of a port that could not be opened: "the port could not be opened: REASON" (the
// job's message has said so: the verb adds none of its own).
std::string PortNotOpenedResult(const std::string& reason);

// What the job history keeps of a verb's job besides each port's result: the job's word (see
// job_words) and the configuration file it used, with the SHA-256 of the bytes loaded.
struct JobToRecord {
  std::string job;
  std::string file;  // "" for a job without a file
  std::string file_sha256;
};

// The record of a file job: its path and the SHA-256 of its bytes as they are now (read before
// the job, which may rewrite the file).
JobToRecord FileJobToRecord(const std::string& job, const std::string& file);

// Runs the work on every port. One port runs here with the console (messages on standard
// error, questions on a terminal). Several ports run at the same time, a thread each: on a
// terminal a live line per port shows its job, step and progress; otherwise one line per port
// is printed as it finishes (both on standard error). Each port's job is recorded in the job
// history as it ends; a history that cannot be written is said once on standard error and
// changes no result. Answers the results in the order of ports.
std::vector<PortResult> RunOnPorts(const std::vector<PortOptions>& ports, LineLog* log,
                                   const PortWork& work, CliStreams& io,
                                   const JobToRecord& recorded);

// The summary: a line per port with port, model, revision, firmware, result and time.
void PrintPortSummary(const std::vector<PortResult>& results, std::ostream& out);

// {"verb": ..., "ok": ..., "ports": [{"port", "device", "ok", "result", "model", "name",
// "revision", "firmware", "detected", "messages", "seconds"[, "verify"]}, ...]}; "verify" only
// for a port whose result holds one (see VerifyJson).
nlohmann::json PortResultsJson(std::string_view verb, const std::vector<PortResult>& results);

// The verify of every port that has one, under the port's title (see PrintVerifyLines).
void PrintVerifyResults(const std::vector<PortResult>& results, std::ostream& out);

// "V1.06", or "" when the firmware was not read.
std::string FirmwareText(int32_t firmware);

// 0 when every port succeeded, 1 otherwise.
int PortRunStatus(const std::vector<PortResult>& results);

}  // namespace orvant::cli
