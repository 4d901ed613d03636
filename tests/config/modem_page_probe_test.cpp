/*
 * Runs the general modem page's write against a simulated model-1 modem, printing each command
 * sent, each message and the final virtual time.
 */
#include <gtest/gtest.h>
#include "config/build_command_strings.h"
#include "support/simulated_sheet.h"
namespace orvant::testing {
TEST(Probe, Model1) {
  SimulatedSheet s({1, "Rev 2", 0});
  s.Detected(1);
  BuildCommandStrings(s.sheet);
  EXPECT_TRUE(s.sheet.modem_page.WriteModemConfiguration(false));
  for (auto& c : s.Sent()) { PrintTo(c, &std::cout); std::cout << "\n"; }
  for (auto& m : s.ui.Messages()) std::cout << "MSG " << m << "\n";
  std::cout << s.clock.NowMs() << "\n";
}
}
