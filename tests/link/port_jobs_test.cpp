#include "link/port_jobs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/accessing_modem_dialog.h"
#include "protocol/modem_detection.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using ::testing::ElementsAre;

// Keeps every event, in the order the listener heard them.
struct EventLog : PortJobListener {
  void OnPortJobEvent(const PortJobEvent& event) override { events.push_back(event); }
  std::vector<PortJobEvent> Of(std::size_t job) const {
    std::vector<PortJobEvent> of;
    for (const PortJobEvent& event : events) {
      if (event.job == job) {
        of.push_back(event);
      }
    }
    return of;
  }
  std::vector<PortJobEvent> events;
};

std::vector<PortJobEvent::Kind> Kinds(const std::vector<PortJobEvent>& events) {
  std::vector<PortJobEvent::Kind> kinds;
  for (const PortJobEvent& event : events) {
    kinds.push_back(event.kind);
  }
  return kinds;
}

using Kind = PortJobEvent::Kind;

TEST(PortJobs, EveryJobReportsThroughItsOwnUiAndEndsWithOneFinishedEvent) {
  PortJobs jobs;
  std::vector<bool> answers(2, true);
  for (std::size_t n = 0; n < 2; ++n) {
    jobs.Add([n, &answers](Ui& ui) {
      {
        std::unique_ptr<ProgressWindow> progress = ui.OpenProgressWindow();
        progress->SetCaption("Writing port " + std::to_string(n));
        progress->SetStatus("Sending Setup...");
        progress->SetProgress(0, 8, 2);
      }
      ui.ShowMessage("ERROR " + std::to_string(n));
      answers[n] = ui.AskYesNo("Exit?", "Leave the job?");
    });
  }
  EventLog log;
  jobs.Run(log);
  for (std::size_t n = 0; n < 2; ++n) {
    const std::vector<PortJobEvent> events = log.Of(n);
    ASSERT_THAT(Kinds(events), ElementsAre(Kind::Progress, Kind::Progress, Kind::Progress,
                                           Kind::Message, Kind::Message, Kind::Finished));
    EXPECT_EQ(events[2].caption, "Writing port " + std::to_string(n));
    EXPECT_EQ(events[2].status, "Sending Setup...");
    EXPECT_EQ(events[2].percent, 25);
    EXPECT_EQ(events[3].text, "ERROR " + std::to_string(n));
    EXPECT_EQ(events[4].text,
              "Exit?: Leave the job? (answered no: one port among several is not asked about)");
    EXPECT_FALSE(answers[n]);
  }
  EXPECT_EQ(log.events.back().kind, Kind::Finished);
}

// A job that throws ends on its own; the others do their work.
TEST(PortJobs, AJobThatThrowsStopsAloneAndSaysWhy) {
  PortJobs jobs;
  std::vector<int> done(3, 0);
  for (int n = 0; n < 3; ++n) {
    jobs.Add([n, &done](Ui&) {
      if (n == 1) {
        throw std::runtime_error("the adapter was unplugged");
      }
      done[static_cast<std::size_t>(n)] = 1;
    });
  }
  EventLog log;
  jobs.Run(log);
  EXPECT_THAT(done, ElementsAre(1, 0, 1));
  const std::vector<PortJobEvent> failed = log.Of(1);
  ASSERT_THAT(Kinds(failed), ElementsAre(Kind::Message, Kind::Finished));
  EXPECT_EQ(failed[0].text, "the job stopped: the adapter was unplugged");
  EXPECT_THAT(Kinds(log.Of(0)), ElementsAre(Kind::Finished));
}

// Every job waits until all of them have started: run one after another they would give up.
TEST(PortJobs, TheJobsRunAtTheSameTime) {
  constexpr int kPorts = 8;
  std::mutex mutex;
  std::condition_variable all_started;
  int started = 0;
  std::vector<int> met_all(kPorts, 0);
  PortJobs jobs;
  for (int n = 0; n < kPorts; ++n) {
    jobs.Add([&, n](Ui&) {
      std::unique_lock<std::mutex> lock(mutex);
      ++started;
      all_started.notify_all();
      met_all[static_cast<std::size_t>(n)] =
          all_started.wait_for(lock, std::chrono::seconds(10), [&] { return started == kPorts; });
    });
  }
  EventLog log;
  jobs.Run(log);
  EXPECT_EQ(met_all, std::vector<int>(kPorts, 1));
}

// Whole modem jobs of the core on several threads at once, each with its own sheet, simulated
// modem and clock: each finds its own modem (the core shares no state between jobs; the thread
// sanitizer build runs this too).
TEST(PortJobs, DetectionsOfFiveModelsAtOnceFindEachItsOwnModem) {
  PortJobs jobs;
  std::map<int, ModemIdentity> found;
  std::mutex found_mutex;
  for (int model = 1; model <= 5; ++model) {
    jobs.Add([model, &found, &found_mutex](Ui&) {
      testing::SimulatedSheet simulated{SimulatedModemVariant(model)};
      simulated.sheet.com_page.DetectModem();
      std::lock_guard<std::mutex> lock(found_mutex);
      found[model] = simulated.sheet.identity;
    });
  }
  EventLog log;
  jobs.Run(log);
  ASSERT_EQ(found.size(), 5u);
  for (int model = 1; model <= 3; ++model) {
    EXPECT_EQ(found[model].model, model);
    EXPECT_EQ(found[model].detected, 1);
  }
  // Models 4 and 5 share one chip: the detection leaves the choice to the person.
  EXPECT_EQ(found[4].model, NoModel);
  EXPECT_EQ(found[5].detected, 1);
}

}  // namespace
}  // namespace orvant
