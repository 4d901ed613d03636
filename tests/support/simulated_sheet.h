#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant::testing {

// One write that reached the modem and how long the computer waited before its next write
// (for the last one: until the job ended).
struct SentCommand {
  std::string bytes;
  int64_t settle_ms = 0;
  bool operator==(const SentCommand&) const = default;
};

inline void PrintTo(const SentCommand& sent, std::ostream* out) {
  *out << "{\"";
  for (const char c : sent.bytes) {
    if (c == '\r') {
      *out << "\\r";
    } else if (c == '\n') {
      *out << "\\n";
    } else {
      *out << c;
    }
  }
  *out << "\", " << sent.settle_ms << "}";
}

// A sheet with factory values whose modem jobs talk to one simulated modem on COM1, under a
// virtual clock, with a recording Ui.
struct SimulatedSheet {
  explicit SimulatedSheet(const SimulatedModemVariant& variant, SimulatedFaults faults = {})
      : modem(variant, std::move(faults)), lines(modem, clock), sheet(ui, clock, lines) {
    sheet.LoadFactoryDefaults();
  }

  // Every write the modem received since the last ClearLog, with the pauses after it.
  std::vector<SentCommand> Sent() const {
    std::vector<SentCommand> sent;
    const std::vector<LoggedBytes>& log = modem.Log();
    for (std::size_t i = 0; i < log.size(); ++i) {
      const int64_t next = i + 1 < log.size() ? log[i + 1].at_ms : clock.NowMs();
      sent.push_back({log[i].bytes, next - log[i].at_ms});
    }
    return sent;
  }
  // The bytes of the writes alone, in order.
  std::vector<std::string> SentBytes() const {
    std::vector<std::string> bytes;
    for (const LoggedBytes& logged : modem.Log()) {
      bytes.push_back(logged.bytes);
    }
    return bytes;
  }
  // Makes the sheet believe the modem was detected as this model.
  void Detected(int32_t model, std::string revision = "Rev 2") {
    sheet.identity = {model, 1, std::move(revision), 0};
  }

  RecordingUi ui;
  VirtualClock clock;
  SimulatedModem modem;
  SimulatedLines lines;
  WizardSheet sheet;
};

}  // namespace orvant::testing
