/*
 * Runs the detect verb end to end against one simulated modem under a virtual clock. It checks
 * exit status, standard output and standard error. Status 0 comes with the four lines model, name,
 * revision and firmware. Status 1 means the detection found nothing or stopped part-way, and
 * status 2 is a command-line mistake. Separate tests cover an exchange the modem refuses, a port
 * that cannot be opened, and the question asked when one chip serves two models.
 */
#include "cli/detect_verb.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "cli/cli.h"
#include "cli/port_options.h"
#include "model/modem_model.h"
#include "sim/sim_line.h"
#include "sim/simulated_modem.h"

namespace orvant::cli {
namespace {

// What one run left behind: exit status and the full text of both output streams.
struct DetectRun {
  int status = 0;
  std::string out;
  std::string err;
};

// orvant-cli detect against one simulated modem on COM1, under a virtual clock.
DetectRun Detect(const SimulatedModemVariant& variant, std::vector<std::string> options,
                 SimulatedFaults faults = {}) {
  // Each object is declared after those it is built from. The override routes the CLI's link to
  // the simulated lines until the helper returns.
  VirtualClock clock;
  SimulatedModem modem(variant, std::move(faults));
  SimulatedLines lines(modem, clock);
  ScopedLinkOverride link(lines, clock);
  std::vector<std::string> args = {"detect"};
  args.insert(args.end(), options.begin(), options.end());
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  DetectRun run;
  run.status = Run(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  // Every run, failed or not, must leave the simulated line closed.
  EXPECT_FALSE(lines.LineOpen());
  return run;
}

struct VerbCase {
  const char* name;
  SimulatedModemVariant variant;
  std::vector<std::string> options;
  int status;
  std::string out;
  std::string err_part;  // a piece of what standard error must say
};

// Firmware 0x0106 prints as V1.06, and 0 prints as none. A leased-line or 56K modem needs --choose
// when no one can be asked, and the choice is ignored for other models. A cases row with empty
// err_part requires standard error to be empty.
TEST(DetectVerbTest, PrintsWhatTheDetectionFound) {
  const VerbCase cases[] = {
      {"self-dial",
       {SelfDialing, "Rev 3", 0x0106},
       {},
       0,
       "model 2\nname ORVANT-2 (PLC Self-Dialing Modem)\nrevision Rev 3\nfirmware V1.06\n",
       ""},
      {"port on COM1 by number",
       {Rs485Port, "Rev 1", 0x0102},
       {"--com", "1"},
       0,
       "model 3\nname ORVANT-3 (Modem with RS485 Port)\nrevision Rev 1\nfirmware V1.02\n",
       ""},
      {"no firmware to read",
       {GeneralPurpose, "Rev 2", 0},
       {},
       0,
       "model 1\nname ORVANT-1 (Industrial Modem)\nrevision Rev 2\nfirmware none\n",
       ""},
      {"shared chip, leased",
       {LeasedLine, "Rev 2", 0},
       {"--choose", "leased"},
       0,
       "model 4\nname ORVANT-4 (Leased Line Industrial Modem)\nrevision Rev 2\nfirmware none\n",
       ""},
      {"shared chip, 56K",
       {Advanced56K, "Rev 1", 0},
       {"--choose=56K"},
       0,
       "model 5\nname ORVANT-5 (Advanced 56K Modem)\nrevision Rev 1\nfirmware none\n",
       ""},
      {"choice only counts for the shared chip",
       {SelfDialing, "Rev 2", 0x0105},
       {"--choose", "leased"},
       0,
       "model 2\nname ORVANT-2 (PLC Self-Dialing Modem)\nrevision Rev 2\nfirmware V1.05\n",
       ""},
      {"shared chip, nobody to ask",
       {LeasedLine, "Rev 2", 0},
       {},
       1,
       "",
       "--choose leased or --choose 56k"},
      {"nothing on that port",
       {GeneralPurpose, "Rev 2", 0},
       {"--com", "2"},
       1,
       "",
       "COM2 has no device"},
      {"wrong choice",
       {LeasedLine, "Rev 2", 0},
       {"--choose", "dialup"},
       2,
       "",
       "--choose takes 'leased' or '56k', not 'dialup'"},
      {"missing choice", {LeasedLine, "Rev 2", 0}, {"--choose"}, 2, "", "--choose takes"},
      {"stray argument", {GeneralPurpose, "Rev 2", 0}, {"now"}, 2, "", "unexpected argument 'now'"},
  };
  // SCOPED_TRACE tags every failed expectation with the row's name, because all rows share one
  // loop.
  for (const VerbCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DetectRun run = Detect(c.variant, c.options);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (c.err_part.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    }
  }
}

// A detection that stops part-way fails, and says what the modem may be left in: a self-dial
// modem that answers ERROR to the setup string never got the "X" that sends its
// microcontroller away.
TEST(DetectVerbTest, AFailedExchangeFailsAndSaysWhatStateTheModemMayBeIn) {
  // Builds faults that make the modem answer ERROR to a command matched by the given text.
  const auto error_to = [](const char* prefix) {
    SimulatedFaults faults;
    faults.commands.push_back({FaultKind::Error, prefix, 0, -1});
    return faults;
  };
  const struct {
    const char* name;
    SimulatedModemVariant variant;
    SimulatedFaults faults;
    std::string out;
    std::string state;
  } cases[] = {
      {"self-dial setup string refused",
       {SelfDialing, "Rev 3", 0x0106},
       error_to("S"),
       "model 2\nname ORVANT-2 (PLC Self-Dialing Modem)\nrevision Unknown\nfirmware V1.06\n",
       "its self-dial microcontroller may still be listening"},
      {"port setup string refused",
       {Rs485Port, "Rev 3", 0x0103},
       error_to("C"),
       "model 3\nname ORVANT-3 (Modem with RS485 Port)\nrevision Unknown\nfirmware V1.03\n",
       "its RS485/RS422 port microcontroller may still be listening"},
      // A reply that fails its check counts like a failed send, also where the chain goes on.
      {"self-dial memory dump refused",
       {SelfDialing, "Rev 3", 0x0106},
       error_to("M"),
       "model 2\nname ORVANT-2 (PLC Self-Dialing Modem)\nrevision Unknown\nfirmware none\n",
       "its self-dial microcontroller may still be listening"},
      {"port memory dump refused",
       {Rs485Port, "Rev 3", 0x0103},
       error_to("M"),
       "model 3\nname ORVANT-3 (Modem with RS485 Port)\nrevision Unknown\nfirmware none\n",
       "its RS485/RS422 port microcontroller may still be listening"},
      {"version query refused",
       {SelfDialing, "Rev 3", 0x0106},
       error_to("ATI3"),
       "model 2\nname ORVANT-2 (PLC Self-Dialing Modem)\nrevision Unknown\nfirmware V1.06\n",
       "its self-dial microcontroller may still be listening"},
  };
  // Each refusal ends in status 1 with revision Unknown. Firmware is still printed when it was
  // read before the refusal, and is none when the memory dump itself was refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DetectRun run = Detect(c.variant, {}, c.faults);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find("ERROR: Problems encountered while sending"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("orvant-cli detect: the detection on COM1"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.state), std::string::npos) << run.err;
  }
}

// The simulated lines answer only on COM1, so COM3 cannot be opened.
TEST(DetectVerbTest, PortThatCannotBeOpenedSaysWhy) {
  const DetectRun run = Detect({GeneralPurpose, "Rev 2", 0}, {"--com", "3"});
  EXPECT_EQ(run.status, 1);
  // The reason follows the timeout text, once.
  const std::size_t timeout = run.err.find("ERROR: Timeout opening COM port.");
  // The reason must follow the timeout text, and the second search, starting just past it, must
  // find no repeat.
  const std::size_t reason = run.err.find("COM3 has no device");
  ASSERT_NE(timeout, std::string::npos) << run.err;
  ASSERT_NE(reason, std::string::npos) << run.err;
  EXPECT_GT(reason, timeout) << run.err;
  EXPECT_EQ(run.err.find("COM3 has no device", reason + 1), std::string::npos) << run.err;
}

// The answer is read case-insensitively, from a single letter or a word. Unclear lines, including
// blank ones, are skipped until one names a model.
TEST(DetectVerbTest, AsksUntilAnAnswerNamesAModel) {
  struct Case {
    const char* input;
    std::optional<int32_t> model;
  };
  // Input that ends without a recognised answer gives nullopt. The question is always printed on
  // the error stream.
  for (const Case& c :
       {Case{"l\n", 4}, Case{"Leased\n", 4}, Case{"56K\n", 5}, Case{"maybe\n\na\n", 5},
        Case{"", std::nullopt}, Case{"no idea\n", std::nullopt}}) {
    std::istringstream in(c.input);
    std::ostringstream err;
    EXPECT_EQ(AskLeasedLineOrAdvanced(in, err), c.model) << c.input;
    EXPECT_NE(err.str().find("Leased Line Modem (l) or Advanced 56K Modem (a)?"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace orvant::cli
