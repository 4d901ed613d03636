/*
 * Tests the RS485/RS422 page and the modem jobs behind it. The DIP-switch picture, the mode codes
 * and the memory-dump parser are checked as plain functions. Rs485PageTest drives the page the way
 * a view would: it takes a copy of the shown controls, edits it and hands it back. The job tests
 * run against a SimulatedSheet. Its modem logs every command with the wait that follows it and
 * keeps the port microcontroller's memory, so a test can compare both the sent sequence and the
 * stored bytes. The passes send strings held in the sheet's command slots, so each fixture fills
 * those slots first.
 */
#include "pages/rs485_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "protocol/modem_writes.h"
#include "protocol/read_backs.h"
#include "protocol/rs485_setup_string.h"
#include "res/messages.h"
#include "support/sheet_fixture.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SentCommand;
using testing::SheetFixture;
using testing::SimulatedSheet;

// These are the mode texts exactly as the page's mode list shows them. The lower-case case in the
// DIP table shows that a text differing only in case is not matched.
const std::string kFullDuplex = "4 Wire RS422 Full Duplex";
const std::string kTwoWire = "2 Wire RS485 Half Duplex";
const std::string kFourWire = "4 Wire RS485 Half Duplex";
const std::string kDisabled = "RS422/RS485 Port Disabled";

// Switch numbers are 1-based: switch n sets closed[n - 1]. Closed({}) therefore leaves the picture
// as default-constructed, with every switch open and dont_care unset.
DipSwitchPicture Closed(std::vector<int> switches) {
  DipSwitchPicture picture;
  for (const int number : switches) {
    picture.closed[static_cast<std::size_t>(number - 1)] = true;
  }
  return picture;
}

// Full duplex has no biasing cases because the page hides that box in this mode. A disabled port
// and an unknown text both give the don't-care picture, whatever the boxes hold.
TEST(Rs485DipSwitches, EveryModeAndBoxCombinationHasItsPicture) {
  struct Case {
    std::string mode;
    bool termination;
    bool biasing;
    DipSwitchPicture expected;
  };
  // Only the flag is set here. The comparison covers the whole picture, so its switch array must
  // stay at its default.
  DipSwitchPicture dont_care;
  dont_care.dont_care = true;
  const std::vector<Case> cases = {
      {kFullDuplex, false, false, Closed({})},
      {kFullDuplex, true, false, Closed({7, 8})},
      {kTwoWire, false, false, Closed({1, 2})},
      {kTwoWire, true, false, Closed({1, 2, 7})},
      {kTwoWire, false, true, Closed({1, 2, 5, 6})},
      {kTwoWire, true, true, Closed({1, 2, 5, 6, 7})},
      {kFourWire, false, false, Closed({})},
      {kFourWire, true, false, Closed({7, 8})},
      {kFourWire, false, true, Closed({3, 4, 5, 6})},
      {kFourWire, true, true, Closed({3, 4, 5, 6, 7, 8})},
      {kDisabled, true, true, dont_care},
      {"2 wire rs485 half duplex", false, false, dont_care},
  };
  for (const Case& c : cases) {
    // The trace label reads, for example, "2 Wire RS485 Half Duplex +termination", so a failing
    // row can be found in the table.
    SCOPED_TRACE(c.mode + (c.termination ? " +termination" : "") + (c.biasing ? " +biasing" : ""));
    EXPECT_EQ(Rs485DipSwitches(c.mode, c.termination, c.biasing), c.expected);
  }
}

// SheetFixture supplies the sheet and the recording ui. page() and current() reach the page and
// the stored settings that the page edits.
class Rs485PageTest : public SheetFixture {
 protected:
  Rs485Page& page() { return sheet.rs485_page; }
  Rs485Settings& current() { return sheet.rs485.current; }
  // The person changes the page: `edit` changes the controls as the view would show them.
  template <class Edit>
  void Change(Edit edit) {
    // The edit starts from what is shown, so every field the lambda leaves alone goes back to the
    // page unchanged.
    Rs485Controls shown = page().Controls();
    edit(shown);
    page().OnRs485SettingChanged(shown);
  }
  void PickMode(const std::string& mode) {
    Change([&](Rs485Controls& shown) { shown.mode.SelectByText(mode); });
  }
};

// Every numeric setting is 1, so a box shows checked whenever the mode lets it show. The DIP
// picture is derived from the shown boxes, not the stored ones: for full duplex, the stored
// biasing of 1 counts as unchecked.
TEST_F(Rs485PageTest, TheModeDecidesWhichBoxesShowAndTakeInput) {
  struct Case {
    std::string mode;
    bool termination_shown;
    bool termination_enabled;
    bool biasing_shown;
    bool biasing_enabled;
  };
  const std::vector<Case> cases = {
      {kFullDuplex, true, true, false, false},
      {kTwoWire, true, true, true, true},
      {kFourWire, true, true, true, true},
      {kDisabled, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    current() = {1, 1, c.mode, 1};
    page().RefreshRs485Controls();
    const Rs485Controls& shown = page().Controls();
    EXPECT_EQ(shown.mode.SelectedText(), c.mode);
    EXPECT_EQ(shown.termination, c.termination_shown);
    EXPECT_EQ(shown.termination_enabled, c.termination_enabled);
    EXPECT_EQ(shown.biasing, c.biasing_shown);
    EXPECT_EQ(shown.biasing_enabled, c.biasing_enabled);
    EXPECT_TRUE(shown.block_com_port);
    EXPECT_EQ(shown.dip_switches, Rs485DipSwitches(c.mode, c.termination_shown, c.biasing_shown));
    // The refresh only displays values. The stored settings must still equal what was assigned.
    EXPECT_EQ(current(), (Rs485Settings{1, 1, c.mode, 1})) << "showing changes nothing stored";
  }
}

// The stored biasing of 1 survives the switch to full duplex and still goes into the setup string.
// Only the next change on the page writes the hidden, unchecked box back as 0. Page edits set
// neither the written flag nor the saved flag.
TEST_F(Rs485PageTest, AValueTheModeHidesStaysStoredUntilTheNextChange) {
  current().mode = kTwoWire;
  current().biasing = 1;
  page().RefreshRs485Controls();
  PickMode(kFullDuplex);
  EXPECT_FALSE(page().Controls().biasing);
  EXPECT_EQ(current().biasing, 1);
  // The form of the setup string depends on firmware (see the five-field test below), so the
  // firmware is pinned before the string is built.
  sheet.identity.firmware = 0x0103;
  EXPECT_EQ(BuildRs485SetupString(current(), sheet.com.current, sheet.identity, false),
            "C0302160200001D");  // option bits 2: biasing still carried
  Change([](Rs485Controls& shown) { shown.block_com_port = true; });
  EXPECT_EQ(current().biasing, 0);
  EXPECT_EQ(sheet.rs485.written, 0);
  EXPECT_EQ(sheet.rs485.saved, 0);
}

// The port line takes baud, data and stop bits from the COM settings. Parity is set here but does
// not appear in the line.
TEST_F(Rs485PageTest, ThePortLineShowsBaudDataAndStopBits) {
  sheet.com.current.baud_rate = "19200";
  sheet.com.current.data_bits = "7";
  sheet.com.current.parity = "Even";
  sheet.com.current.stop_bits = "2";
  page().RefreshRs485Controls();
  EXPECT_EQ(page().Controls().port_line, "Baud Rate = 19200, Data Bits = 7, Stop Bits = 2");
}

// Restore brings back default-constructed settings and reports it, without marking anything
// written. The final-pass string is then built from those defaults for a detected RS485 modem.
TEST_F(Rs485PageTest, RestoreBringsBackThePortDisabledWithoutOptions) {
  current() = {1, 1, kFourWire, 1};
  page().OnRestoreRs485Defaults();
  EXPECT_EQ(current(), Rs485Settings{});
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Factory defaults have been loaded."});
  EXPECT_EQ(sheet.rs485.written, 0);
  sheet.identity = {Rs485Port, 1, "Rev 2", 0x0103};
  BuildCommandStrings(sheet);
  EXPECT_EQ(sheet.command_slots.rs485_setup_final_pass, "C00001602000018");
}

// The expected values come from bytes 16, 17, 19, 20 and 21; byte 18 is not part of Rs485Memory.
// Byte count: 46 characters are "M=" plus 44 hex digits, i.e. 22 bytes, up to byte 21. Cutting to
// 45 characters loses that last byte, so the parse fails.
TEST(Rs485Memory, TheDumpGivesModeOptionsCodesAndBlock) {
  // Bytes 16 to 21 of the port microcontroller's memory hold the six setup fields.
  const std::string dump = "M=" + std::string(32, '0') + "0102160403080000" + "0103";
  EXPECT_EQ(ParseRs485Memory(dump), (Rs485Memory{1, 2, 4, 3, 8}));
  EXPECT_EQ(ParseRs485Memory("\r\n" + dump), ParseRs485Memory(dump));
  EXPECT_FALSE(ParseRs485Memory("OK\r\n"));
  EXPECT_FALSE(ParseRs485Memory(""));
  EXPECT_FALSE(ParseRs485Memory(dump.substr(0, 45)));
  EXPECT_TRUE(ParseRs485Memory(dump.substr(0, 46)));
}

// Codes 0 to 3 map one to one. Code 9 also reads as full duplex, so a code past the list does not
// fail.
TEST(Rs485Memory, ModeCodesReadBackAsModeTexts) {
  EXPECT_EQ(Rs485ModeOfCode(0), kDisabled);
  EXPECT_EQ(Rs485ModeOfCode(1), kTwoWire);
  EXPECT_EQ(Rs485ModeOfCode(2), kFourWire);
  EXPECT_EQ(Rs485ModeOfCode(3), kFullDuplex);
  EXPECT_EQ(Rs485ModeOfCode(9), kFullDuplex);
}

// --- the modem jobs against the simulated RS485/RS422 modem ---------------------------------

const std::vector<SentCommand> kAttention = {{"+++", 1200}, {"@", 500}, {"@", 500}, {"@", 750}};

// Concatenates the parts in order, so an expected sequence can be written as attention plus a
// tail.
std::vector<SentCommand> Join(std::vector<std::vector<SentCommand>> parts) {
  std::vector<SentCommand> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The simulated modem is an RS485 port model with firmware 0x0103. The sheet holds two-wire
// settings and its command strings are built once here, so every test starts from the same slots.
class Rs485JobTest : public ::testing::Test {
 protected:
  Rs485JobTest() : sim({Rs485Port, "Rev 2", 0x0103}) {
    sim.Detected(Rs485Port);
    sim.sheet.identity.firmware = 0x0103;
    sim.sheet.rs485.current = {1, 0, kTwoWire, 1};
    BuildCommandStrings(sim.sheet);
  }
  Rs485Page& page() { return sim.sheet.rs485_page; }
  // This is the simulated port microcontroller's memory, which lets a test check what a pass
  // stored.
  const std::array<uint8_t, kMicrocontrollerMemorySize>& memory() {
    return sim.modem.microcontroller()->Memory();
  }

  SimulatedSheet sim;
};

// The first pass sends the setup without the block byte and ends with X. Byte 21, which the final
// pass sets to 0x0B, stays 0.
TEST_F(Rs485JobTest, TheFirstPassSendsTheSetupWithoutBlockAndLeavesWithX) {
  ASSERT_TRUE(WriteRs485PortPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), false));
  EXPECT_EQ(sim.Sent(), Join({kAttention, {{"C0101160200001A", 500}, {"X", 2500}}}));
  EXPECT_EQ(memory()[16], 1);
  EXPECT_EQ(memory()[21], 0);
}

// The final pass differs from the first in two ways: its setup string carries the block byte, and
// it ends with R instead of X.
TEST_F(Rs485JobTest, TheFinalPassSendsTheSetupWithBlockAndResets) {
  ASSERT_TRUE(WriteRs485PortPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), true));
  EXPECT_EQ(sim.Sent(), Join({kAttention, {{"C01011602000B25", 500}, {"R", 2500}}}));
  EXPECT_EQ(memory()[21], 0x0B);
}

// SentBytes()[4] is the fifth command sent, the one after "+++" and the three "@". Firmware 0x0102
// gets the shorter string.
TEST_F(Rs485JobTest, AModemWithOldFirmwareGetsTheFiveFieldString) {
  SimulatedSheet old({Rs485Port, "Rev 2", 0x0102});
  old.Detected(Rs485Port);
  old.sheet.identity.firmware = 0x0102;
  old.sheet.rs485.current = {1, 0, kTwoWire, 1};
  BuildCommandStrings(old.sheet);
  ASSERT_TRUE(WriteRs485PortPass(old.sheet.Services(), SheetWritePlan(old.sheet), true));
  EXPECT_EQ(old.SentBytes()[4], "C01011602001A");
}

// The three written flags are cleared first, so the test shows that the model write sets all of
// them. The general write sits between the two passes and uses the setup and speed strings from
// the slots.
TEST_F(Rs485JobTest, TheModelWriteIsFirstPassGeneralWriteFinalPass) {
  sim.sheet.com.written = sim.sheet.modem.written = sim.sheet.rs485.written = 0;
  ASSERT_TRUE(page().WriteRs485ModemConfiguration());
  const CommandSlots& slots = sim.sheet.command_slots;
  const std::vector<std::string> expected = {"+++", "@", "@", "@", "C0101160200001A", "X",
                                             // the general modem write
                                             "+++", "AT&F0W0\r\n", slots.setup, "AT&Z0=\r\n",
                                             "AT&Z1=\r\n", slots.speed, "AT\r\n", "AT&W0\r\n",
                                             // the final pass
                                             "+++", "@", "@", "@", "C01011602000B25", "R"};
  EXPECT_EQ(sim.SentBytes(), expected);
  EXPECT_TRUE(sim.ui.Messages().empty());
  EXPECT_EQ(sim.sheet.com.written, 1);
  EXPECT_EQ(sim.sheet.modem.written, 1);
  EXPECT_EQ(sim.sheet.rs485.written, 1);
}

// The fault makes the simulated modem answer the setup command with an error. The job stops right
// after that command: nothing of the general write or the final pass is sent, and the written flag
// stays 0.
TEST_F(Rs485JobTest, AFailingFirstPassLeavesTheModemAndTheFlagsAlone) {
  sim.modem.faults().commands.push_back({FaultKind::Error, "C"});
  sim.sheet.rs485.written = 0;
  EXPECT_FALSE(page().WriteRs485ModemConfiguration());
  EXPECT_EQ(sim.SentBytes(), (std::vector<std::string>{"+++", "@", "@", "@", "C0101160200001A"}));
  EXPECT_EQ(sim.ui.Messages(),
            std::vector<std::string>{"ERROR: Problems encountered while sending RS485/RS422 "
                                     "Setup String C0101160200001A\nReturn Value: ERRORMP\r\n"
                                     "\nNone of the settings were sent to the modem."});
  EXPECT_EQ(sim.sheet.rs485.written, 0);
}

// The final pass first writes four-wire settings and odd-parity COM codes into memory. The sheet
// is then reset to defaults, so every checked value must come from the dump. Saved is cleared
// beforehand and is still 0 afterwards.
TEST_F(Rs485JobTest, ReadBackTakesTheSettingsAndTheComCodesButNoFlags) {
  sim.sheet.com.current.baud_rate = "19200";
  sim.sheet.com.current.data_bits = "7";
  sim.sheet.com.current.parity = "Odd";
  sim.sheet.rs485.current = {0, 1, kFourWire, 1};
  BuildCommandStrings(sim.sheet);
  ASSERT_TRUE(WriteRs485PortPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), true));
  sim.sheet.rs485.current = Rs485Settings{};
  sim.sheet.com.current = ComSettings{};
  sim.sheet.rs485.saved = 0;
  sim.modem.ClearLog();

  ASSERT_TRUE(page().ReadBackRs485Parameters());
  EXPECT_EQ(sim.Sent(), Join({kAttention, {{"M", 1000}, {"R", 2500}}}));
  EXPECT_EQ(sim.sheet.rs485.current, (Rs485Settings{0, 1, kFourWire, 1}));
  EXPECT_EQ(sim.sheet.com.current.baud_rate, "19200");
  EXPECT_EQ(sim.sheet.com.current.data_bits, "7");
  EXPECT_EQ(sim.sheet.com.current.parity, "Odd");
  EXPECT_EQ(sim.sheet.com.current.stop_bits, "1");
  EXPECT_EQ(sim.ui.Messages(), std::vector<std::string>{std::string(msg::kRs485ReadBackDone)});
  EXPECT_EQ(sim.sheet.rs485.saved, 0);
  EXPECT_EQ(sim.sheet.rs485.written, 1);
  EXPECT_EQ(page().Controls().mode.SelectedText(), kFourWire);
  const std::vector<std::string>& progress = sim.ui.progress_log;
  // The read-back's progress window carries the same caption as the write.
  EXPECT_NE(
      std::find(progress.begin(), progress.end(), "caption:Writing RS485/RS422 Configuration"),
      progress.end());
}

// Each setup is written as the port microcontroller's own string, with its checksum appended,
// straight into the final-pass slot. A fresh simulation per case keeps earlier memory out of the
// dump.
TEST_F(Rs485JobTest, ReadBackOfSingleOptionBitsAndAPartialBlockByte) {
  struct Case {
    const char* setup;  // written with the port microcontroller's own string
    Rs485Settings expected;
  };
  const std::vector<Case> cases = {
      {"C010116020000", {1, 0, kTwoWire, 0}},
      {"C010216020000", {0, 1, kTwoWire, 0}},
      {"C000016020008", {0, 0, kDisabled, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    SimulatedSheet fresh({Rs485Port, "Rev 2", 0x0103});
    fresh.Detected(Rs485Port);
    std::string setup = c.setup;
    AppendChecksum(setup, false);
    fresh.sheet.command_slots.rs485_setup_final_pass = setup;
    ASSERT_TRUE(WriteRs485PortPass(fresh.sheet.Services(), SheetWritePlan(fresh.sheet), true));
    ASSERT_TRUE(fresh.sheet.rs485_page.ReadBackRs485Parameters());
    EXPECT_EQ(fresh.sheet.rs485.current, c.expected);
  }
}

// A reply without a dump ends the read quietly: false is returned, no R is sent, no message is
// shown and the settings stay as they were. A cut-off dump, by contrast, is reported (see the
// self-dial tests).
TEST_F(Rs485JobTest, AReplyWithoutADumpChangesNothingAndSendsNoReset) {
  sim.modem.faults().commands.push_back({FaultKind::Garbage, "M"});
  const Rs485Settings before = sim.sheet.rs485.current;
  EXPECT_FALSE(page().ReadBackRs485Parameters());
  EXPECT_EQ(sim.SentBytes(), (std::vector<std::string>{"+++", "@", "@", "@", "M"}));
  EXPECT_TRUE(sim.ui.Messages().empty());
  EXPECT_EQ(sim.sheet.rs485.current, before);
}

// Silence on "@" fails the attention after the third "@". Neither M nor R follows, and exactly one
// message is shown.
TEST_F(Rs485JobTest, AFailedAttentionSkipsTheQueryAndTheReset) {
  sim.modem.faults().commands.push_back({FaultKind::Silence, "@"});
  EXPECT_FALSE(page().ReadBackRs485Parameters());
  EXPECT_EQ(sim.SentBytes(), (std::vector<std::string>{"+++", "@", "@", "@"}));
  EXPECT_EQ(sim.ui.Messages().size(), 1u);
}

}  // namespace
}  // namespace orvant
