#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ui.h"

namespace orvant {

// What a job on one port tells the front end while it runs.
struct PortJobEvent {
  enum class Kind {
    Progress,  // its "Accessing Modem..." window changed: caption, status, percent
    Message,   // it told the person something (an error of an exchange ...): text
    Finished,  // it ended
  };
  std::size_t job = 0;  // the job's number, in the order the jobs were added
  Kind kind = Kind::Progress;
  std::string caption;
  std::string status;
  int percent = 0;
  std::string text;
};

class PortJobListener {
 public:
  virtual ~PortJobListener() = default;
  virtual void OnPortJobEvent(const PortJobEvent& event) = 0;
};

// Several modem jobs at once, one per port, each on a thread of its own. A job owns everything
// it works with (its sheet, line, clock and Ui), so the jobs share nothing but the queue of
// their events; a port that fails or waits never stops or slows the others. The front end hears
// every event on the thread that called Run, one at a time, so it needs no locks of its own.
//
//   PortJobs jobs;
//   for (const std::string& device : devices) {
//     jobs.Add([&, device](Ui& ui) { results[...] = WriteOnPort(device, ui); });
//   }
//   jobs.Run(live_lines);  // returns when every job ended
class PortJobs {
 public:
  // One job: it runs on its own thread and reports through the Ui it is given (messages and
  // progress become events; a question is answered No, as nobody can be asked about one port
  // among many; there is no file dialog).
  using Job = std::function<void(Ui& ui)>;

  void Add(Job job);
  std::size_t size() const { return jobs_.size(); }

  // Starts every job, hands their events to listener as they come, and returns when every job
  // has ended and its thread is joined. A job that throws ends with a Message event saying so.
  void Run(PortJobListener& listener);

  // For the jobs' Ui: queues an event for the listener (any thread).
  void Post(PortJobEvent event);

 private:
  void RunJob(std::size_t index);

  std::vector<Job> jobs_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<PortJobEvent> events_;
};

// The Ui of one job among several: what it would show becomes an event of that job.
class PortJobUi : public Ui {
 public:
  PortJobUi(PortJobs& jobs, std::size_t job) : jobs_(jobs), job_(job) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override {}
  std::unique_ptr<ProgressWindow> OpenProgressWindow() override;
  std::optional<FileChoice> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }

 private:
  PortJobs& jobs_;
  std::size_t job_;
};

}  // namespace orvant
