#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/simulated_modem.h"

namespace orvant::testing {

// Talks to a simulated modem by hand, with time in the test's hands: each Send writes at the
// current time and lets `wait_ms` pass, answering what the modem sent meanwhile.
class ModemSession {
 public:
  explicit ModemSession(const SimulatedModemVariant& variant, SimulatedFaults faults = {})
      : modem(variant, std::move(faults)) {}

  std::string Send(std::string_view text, int64_t wait_ms) {
    modem.Receive(text.data(), text.size(), now);
    return Wait(wait_ms);
  }
  std::string Wait(int64_t wait_ms) {
    now += wait_ms;
    return modem.TakeOutput(now);
  }
  // An AT command with its line end, answered within the wizard's shortest settle time.
  std::string At(std::string_view command) { return Send(std::string(command) + "\r\n", 250); }
  // The wizard's way to a microcontroller: "+++" and its guard time, then three "@" with their
  // settle times. Answers the reply to the third "@".
  std::string AttendMicrocontroller() {
    Send("+++", 1200);
    Send("@", 500);
    Send("@", 500);
    return Send("@", 1000);
  }

  SimulatedModem modem;
  int64_t now = 0;
};

inline bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace orvant::testing
