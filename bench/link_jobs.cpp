// Modem jobs in real time over a real pseudo-terminal, against orvant-modem-sim: each model's
// detection and each model's configuration write. A job waits only for the settle times of its
// steps, so its wall time over the sum of those settle times shows what the link itself costs
// (target: under 1.01), and the time beyond the settle times spread over the job's steps shows
// the cost of one exchange (target: under 5 ms a step). For the two models with a
// microcontroller the write is also verified: the verified write over the plain write may
// exceed (plain + the read-back's settle times) / plain by no more than a small margin, so the
// verify costs its settle times and nothing more.
// Usage: bench_link_jobs SIMULATOR [MODEL...]   (SIMULATOR: the orvant-modem-sim program)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/clock.h"
#include "app/ui.h"
#include "file/configuration_file.h"
#include "link/device_lines.h"
#include "model/modem_model.h"
#include "pages/modem_write.h"
#include "pages/page_ids.h"
#include "protocol/modem_detection.h"
#include "protocol/verify.h"
#include "wizard/wizard_sheet.h"

extern char** environ;

namespace {

using orvant::WizardSheet;

constexpr double kRatioTarget = 1.01;
constexpr double kStepTargetMs = 5.0;
constexpr double kVerifyMargin = 0.01;

// The system clock, keeping count of every settle time a job waits.
class RecordingClock : public orvant::SystemClock {
 public:
  void Sleep(int milliseconds) override {
    slept_ms += milliseconds;
    ++sleeps;
    SystemClock::Sleep(milliseconds);
  }
  void Reset() {
    slept_ms = 0;
    sleeps = 0;
  }
  int64_t slept_ms = 0;
  int sleeps = 0;
};

// The "Accessing Modem..." window, not drawn.
class HiddenProgressWindow : public orvant::ProgressWindow {
 public:
  void SetCaption(const std::string&) override {}
  void SetStatus(const std::string&) override {}
  void SetProgress(int, int, int) override {}
};

// Nothing should be shown on a clean run; whatever is, is printed and fails the run.
class PrintingUi : public orvant::Ui {
 public:
  void ShowMessage(const std::string& text) override { Shown(text); }
  void ShowError(const std::string& text) override { Shown(text); }
  bool AskYesNo(const std::string&, const std::string& text) override {
    Shown(text);
    return true;
  }
  void Beep() override {}
  std::unique_ptr<orvant::ProgressWindow> OpenProgressWindow() override {
    return std::make_unique<HiddenProgressWindow>();
  }
  std::optional<orvant::FileChoice> ChooseFile(const orvant::FileDialogRequest&) override {
    return std::nullopt;
  }
  void Shown(const std::string& text) {
    std::fprintf(stderr, "  shown: %s\n", text.c_str());
    ++shown;
  }
  int shown = 0;
};

// One orvant-modem-sim on its own pseudo-terminal, reached through a link in the work folder.
class Simulator {
 public:
  Simulator(const std::string& program, int model, const std::string& link) {
    const std::string model_text = std::to_string(model);
    const std::string out = link + ".out";
    std::vector<std::string> args = {program, "--model", model_text, "--link", link};
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 100 && !std::filesystem::exists(link); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~Simulator() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

struct Measurement {
  std::string job;
  double wall_ms = 0;
  int64_t settle_ms = 0;
  int steps = 0;
  bool ok = false;

  double Ratio() const { return wall_ms / static_cast<double>(settle_ms); }
  double PerStepMs() const { return (wall_ms - static_cast<double>(settle_ms)) / steps; }
  bool MeetsTargets() const { return ok && Ratio() < kRatioTarget && PerStepMs() < kStepTargetMs; }
};

template <typename Job>
Measurement Measure(const std::string& name, RecordingClock& clock, Job job) {
  clock.Reset();
  const auto start = std::chrono::steady_clock::now();
  const bool ok = job();
  const auto end = std::chrono::steady_clock::now();
  Measurement m;
  m.job = name;
  m.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  m.settle_ms = clock.slept_ms;
  m.steps = clock.sleeps;
  m.ok = ok;
  return m;
}

// The configuration each model's write sends: every part of the model in use.
std::string ConfigurationFor(int model) {
  const char* const names[] = {"",
                               "ORVANT-1 (Industrial Modem)",
                               "ORVANT-2 (PLC Self-Dialing Modem)",
                               "ORVANT-3 (Modem with RS485 Port)",
                               "ORVANT-4 (Leased Line Industrial Modem)",
                               "ORVANT-5 (Advanced 56K Modem)"};
  std::string text =
      std::string("[Modem Settings]\r\nModem Type=") + names[model] + "\r\nAnswer Rings=3\r\n";
  switch (model) {
    case 2:
      text +=
          "[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n"
          "ID Message=PUMP\r\n";
      break;
    case 3:
      text += "[RS422/RS485 Settings]\r\nRS422/RS485 Mode=2\r\n";
      break;
    case 4:
      text += "[Leased Line Settings]\r\nLeased Line Mode=TRUE\r\n";
      break;
    case 5:
      text +=
          "[Callback Security Settings]\r\nEnable Security=TRUE\r\nConfig Password=abc\r\n"
          "Location Password=def\r\nCallback Phone=5551234\r\n";
      break;
    default:
      break;
  }
  return text;
}

void Print(const Measurement& m) {
  std::printf("%-22s %9.0f ms %9lld ms %5d %8.4f %9.2f ms  %s\n", m.job.c_str(), m.wall_ms,
              static_cast<long long>(m.settle_ms), m.steps, m.Ratio(), m.PerStepMs(),
              !m.ok ? "JOB FAILED" : (m.MeetsTargets() ? "ok" : "MISSED"));
  std::fflush(stdout);
}

// The write followed by its verify against the write alone.
bool PrintVerifiedWrite(int model, const Measurement& write, const Measurement& verify) {
  const double ratio = (write.wall_ms + verify.wall_ms) / write.wall_ms;
  const double target =
      (write.wall_ms + static_cast<double>(verify.settle_ms)) / write.wall_ms + kVerifyMargin;
  const bool met = write.ok && verify.ok && ratio <= target;
  std::printf(
      "verified write model %d over the plain write: %.4f (target <= %.4f: plain %.0f ms "
      "+ read-back settle %lld ms, + %.2f): %s\n",
      model, ratio, target, write.wall_ms, static_cast<long long>(verify.settle_ms), kVerifyMargin,
      met ? "ok" : "MISSED");
  std::fflush(stdout);
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s SIMULATOR [MODEL...]\n", argv[0]);
    return 2;
  }
  const std::string simulator = argv[1];
  std::vector<int> models;
  for (int i = 2; i < argc; ++i) {
    models.push_back(std::atoi(argv[i]));
  }
  if (models.empty()) {
    models = {1, 2, 3, 4, 5};
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("orvant-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);

  std::printf("%-22s %12s %12s %5s %8s %12s\n", "job", "wall", "settle sum", "steps", "ratio",
              "beyond/step");
  bool all_ok = true;
  for (const int model : models) {
    const std::string link = (work / ("modem" + std::to_string(model))).string();
    Simulator sim(simulator, model, link);
    if (!sim.started() || !std::filesystem::exists(link)) {
      std::fprintf(stderr, "the simulated modem %d did not start\n", model);
      return 1;
    }
    setenv("ORVANT_COM1", link.c_str(), 1);
    const std::string file = (work / ("model" + std::to_string(model) + ".qmx")).string();
    std::ofstream(file, std::ios::binary) << ConfigurationFor(model);

    RecordingClock clock;
    PrintingUi ui;
    orvant::DeviceLines lines;
    WizardSheet sheet(ui, clock, lines);
    sheet.LoadFactoryDefaults();
    orvant::LoadConfiguration(sheet, file);
    const int32_t file_model = sheet.identity.model;
    sheet.com.current.device = 0;

    const Measurement detect = Measure("detect model " + std::to_string(model), clock,
                                       [&] { return sheet.com_page.DetectModem(); });
    if (sheet.identity.model == orvant::NoModel) {
      sheet.identity.model = file_model;  // the leased-line and 56K modems share one chip
    }
    sheet.SetActivePage(orvant::PageId::GeneralModem);
    if (sheet.identity.model == orvant::SelfDialing) {
      sheet.self_dial_page.RefreshSelfDialControls();
    }
    const Measurement write = Measure("write model " + std::to_string(model), clock,
                                      [&] { return orvant::ValidateAndWriteConfiguration(sheet); });
    for (const Measurement& m : {detect, write}) {
      Print(m);
      all_ok = all_ok && m.MeetsTargets();
    }
    if (model == orvant::SelfDialing || model == orvant::Rs485Port) {
      const orvant::WritePlan plan = orvant::SheetWritePlan(sheet);
      const Measurement verify = Measure("verify model " + std::to_string(model), clock, [&] {
        return orvant::VerifyWrite(sheet.Services(), plan).outcome ==
               orvant::VerifyOutcome::Verified;
      });
      Print(verify);
      all_ok = PrintVerifiedWrite(model, write, verify) && verify.MeetsTargets() && all_ok;
    }
    all_ok = all_ok && ui.shown == 0;
  }
  std::filesystem::remove_all(work);
  std::printf("targets: ratio < %.2f, beyond the settle times < %.0f ms a step: %s\n", kRatioTarget,
              kStepTargetMs, all_ok ? "met" : "MISSED");
  return all_ok ? 0 : 1;
}
