// Opening a configuration file on the open page and showing it: from the person's choice of a
// file to the page drawn with what the file holds (the lists, the model, every page's values
// taken in). Target: under 50 ms. Runs off screen; prints the median and the slowest run.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/clock.h"
#include "app/ui.h"
#include "file/configuration_file.h"
#include "gui/wizard_window.h"
#include "link/no_lines.h"
#include "model/modem_model.h"
#include "wizard/wizard_sheet.h"

namespace {

// Nothing is expected to be shown; whatever is, is counted and fails the run.
class SilentUi : public orvant::Ui {
 public:
  void ShowMessage(const std::string&) override { ++shown; }
  void ShowError(const std::string&) override { ++shown; }
  bool AskYesNo(const std::string&, const std::string&) override {
    ++shown;
    return false;
  }
  void Beep() override {}
  std::unique_ptr<orvant::ProgressWindow> OpenProgressWindow() override { return nullptr; }
  std::optional<orvant::FileChoice> ChooseFile(const orvant::FileDialogRequest&) override {
    return std::nullopt;
  }
  int shown = 0;
};

constexpr int kRuns = 200;
constexpr double kTargetMs = 50.0;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
  QApplication application(argc, argv);

  using namespace orvant;
  SilentUi ui;
  VirtualClock clock;
  NoLines lines;
  WizardSheet sheet(ui, clock, lines);
  sheet.LoadFactoryDefaults();
  gui::WizardWindow window(sheet, "C");
  window.show();
  sheet.Start();
  window.ShowActivePage();

  // A configuration as a technician saves it: a model, a country, a description.
  const std::string path = folder.filePath(QStringLiteral("plant.qmx")).toStdString();
  sheet.open_page.OnModemTypeSelected(ModelDisplayName(SelfDialing));
  sheet.open_page.OnCountrySelected("Australia");
  sheet.app.description = "Pump station 7\r\nNorth field";
  sheet.self_dial.current.first_phone_number = "5551234";
  if (!SaveConfiguration(sheet, path)) {
    std::fprintf(stderr, "bench_open_file: could not save %s\n", path.c_str());
    return 1;
  }
  sheet.open_page.OnModemTypeSelected(ModelDisplayName(GeneralPurpose));

  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    sheet.open_page.OpenConfigurationFile(path);
    window.ShowActivePage();
    window.repaint();
    QApplication::processEvents();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf(
      "open a configuration file and show its page, %d runs: median %.2f ms, slowest "
      "%.2f ms (target < %.0f ms)\n",
      kRuns, median, times.back(), kTargetMs);
  if (ui.shown != 0 || sheet.identity.model != SelfDialing) {
    std::fprintf(stderr, "bench_open_file: the file did not load as saved\n");
    return 1;
  }
  return median < kTargetMs ? 0 : 1;
}
