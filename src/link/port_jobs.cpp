/*
 * Runs each added job on its own thread and funnels everything it shows into one mutex-guarded
 * event queue, which Run drains on the calling thread. PortJobUi and ReportedProgress turn
 * messages and progress changes into events tagged with the job's index. RunJob posts one Finished
 * event even after an exception, and Run counts these to know when to stop waiting. Add has to be
 * done before Run, since the threads read jobs_ without the lock.
 */
#include "link/port_jobs.h"

#include <exception>
#include <thread>
#include <utility>

namespace orvant {

namespace {

// The job's progress window as events: every change sends the whole state.
class ReportedProgress : public ProgressWindow {
 public:
  ReportedProgress(PortJobs& jobs, std::size_t job) : jobs_(jobs) { state_.job = job; }

  void SetCaption(const std::string& caption) override {
    state_.caption = caption;
    Report();
  }
  void SetStatus(const std::string& status) override {
    state_.status = status;
    Report();
  }
  void SetProgress(int lower, int upper, int position) override {
    // Whole percent of the range, computed in 64 bits so the product cannot overflow an int: lower
    // 0, upper 8, position 3 gives 300 / 8 = 37; an empty or inverted range gives 0.
    state_.percent =
        upper > lower ? static_cast<int>(100LL * (position - lower) / (upper - lower)) : 0;
    Report();
  }

 private:
  void Report() { jobs_.Post(state_); }

  PortJobs& jobs_;
  PortJobEvent state_;
};

}  // namespace

void PortJobs::Add(Job job) {
  jobs_.push_back(std::move(job));
}

void PortJobs::Post(PortJobEvent event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Notified after the lock is released; Run's wait rechecks the queue, so a notification that
  // comes between batches is not lost.
  posted_.notify_one();
}

void PortJobs::RunJob(std::size_t index) {
  PortJobUi ui(*this, index);
  try {
    jobs_[index](ui);
  } catch (const std::exception& error) {
    ui.ShowError(std::string("the job stopped: ") + error.what());
  } catch (...) {
    ui.ShowError("the job stopped");
  }
  PortJobEvent finished;
  finished.job = index;
  finished.kind = PortJobEvent::Kind::Finished;
  Post(std::move(finished));
}

namespace {

// Joins every job's thread on the way out, also when the listener throws.
struct JoinedThreads {
  std::vector<std::thread> threads;
  ~JoinedThreads() {
    for (std::thread& thread : threads) {
      thread.join();
    }
  }
};

}  // namespace

void PortJobs::Run(PortJobListener& listener) {
  JoinedThreads joined;
  std::vector<std::thread>& threads = joined.threads;
  threads.reserve(jobs_.size());
  for (std::size_t index = 0; index < jobs_.size(); ++index) {
    threads.emplace_back(&PortJobs::RunJob, this, index);
  }
  std::size_t running = jobs_.size();
  while (running > 0) {
    std::deque<PortJobEvent> batch;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      posted_.wait(lock, [this] { return !events_.empty(); });
      // The whole queue is taken at once and handed out without the lock, so the listener's work
      // never blocks jobs posting events.
      batch.swap(events_);
    }
    for (const PortJobEvent& event : batch) {
      if (event.kind == PortJobEvent::Kind::Finished) {
        --running;
      }
      listener.OnPortJobEvent(event);
    }
  }
}

void PortJobUi::ShowMessage(const std::string& text) {
  PortJobEvent event;
  event.job = job_;
  event.kind = PortJobEvent::Kind::Message;
  event.text = text;
  jobs_.Post(std::move(event));
}

void PortJobUi::ShowError(const std::string& text) {
  ShowMessage(text);
}

bool PortJobUi::AskYesNo(const std::string& title, const std::string& text) {
  ShowMessage(title + ": " + text + " (answered no: one port among several is not asked about)");
  return false;
}

std::unique_ptr<ProgressWindow> PortJobUi::OpenProgressWindow() {
  return std::make_unique<ReportedProgress>(jobs_, job_);
}

}  // namespace orvant
