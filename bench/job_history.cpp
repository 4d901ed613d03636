// The cost of recording a job in the job history, as a job pays it: one call of RecordJob (its
// own connection, one row, the write made durable in WAL mode) at the end of the job, alone and
// with eight ports finishing at the same moment. A modem job lasts seconds (its settle times);
// the record must not add time anyone could measure beside them (target: median under 5 ms,
// the budget of one exchange beyond its settle time; the slowest, when SQLite folds its log into
// the database while compilers share the disk, under 250 ms, a fiftieth of the shortest write).
// Usage: bench_job_history
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "history/file_digest.h"
#include "history/job_history.h"
#include "history/record_job.h"

namespace {

constexpr double kMedianTargetMs = 5.0;
constexpr double kSlowestTargetMs = 250.0;
constexpr int kPorts = 8;
constexpr int kRowsPerPort = 100;

orvant::JobRecord WriteJob(int port) {
  orvant::JobRecord record;
  record.program = "orvant-cli";
  record.port = "/dev/ttyUSB" + std::to_string(port);
  record.model = 2;
  record.revision = "Rev 2";
  record.firmware = 0x0106;
  record.file = "/sites/pump-station-7.qmx";
  record.file_sha256 = orvant::Sha256Hex("[Modem Settings]\r\nDescription=Pump station 7\r\n");
  record.job = orvant::job_words::kWrite;
  record.succeeded = true;
  record.sent_commands = std::string(600, 'A');
  return record;
}

// Records `rows` jobs on each of `ports` threads at once; answers each record's time in ms.
std::vector<double> TimeRecords(const std::string& path, int ports, int rows) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(ports));
  std::vector<std::thread> threads;
  for (int port = 0; port < ports; ++port) {
    threads.emplace_back([&, port] {
      for (int row = 0; row < rows; ++row) {
        const auto start = std::chrono::steady_clock::now();
        if (const auto problem = orvant::RecordJobAt(path, WriteJob(port))) {
          std::fprintf(stderr, "bench_job_history: %s\n", problem->c_str());
          std::exit(1);
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times[static_cast<std::size_t>(port)].push_back(took.count());
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::vector<double> all;
  for (const auto& port_times : times) {
    all.insert(all.end(), port_times.begin(), port_times.end());
  }
  std::sort(all.begin(), all.end());
  return all;
}

bool Report(const char* what, const std::vector<double>& times) {
  const double median = times[times.size() / 2];
  const double slowest = times.back();
  const bool met = median < kMedianTargetMs && slowest < kSlowestTargetMs;
  std::printf("%-32s median %.2f ms, slowest %.2f ms (target < %.0f / < %.0f ms) %s\n", what,
              median, slowest, kMedianTargetMs, kSlowestTargetMs, met ? "met" : "MISSED");
  return met;
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "bench-history-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("bench_job_history");
    return 1;
  }
  const std::string path = folder + "/history.sqlite";
  const bool alone = Report("one port", TimeRecords(path, 1, kRowsPerPort));
  const bool together = Report("eight ports at once", TimeRecords(path, kPorts, kRowsPerPort));
  std::filesystem::remove_all(folder);
  return alone && together ? 0 : 1;
}
