/*
 * Tests the leased-line page and the leased-line write. LeasedLinePageTest works on a SheetFixture
 * sheet: it sets the model, shows the page and reads LeasedLinePageControls to check the mode
 * buttons, the block box, the written and saved flags, and validation. LeasedLineWriteTest builds
 * a fresh SimulatedSheet for each case. It checks the exact commands and numbers
 * WriteLeasedLinePass sends, what the simulated chip stores, and the serial settings of the last
 * open. It also checks that WriteLeasedLineModemConfiguration runs the general write before the
 * leased-line pass and sets the written flags only when both succeed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "protocol/modem_writes.h"
#include "support/sheet_fixture.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SentCommand;
using testing::SheetFixture;
using testing::SimulatedSheet;
using Texts = std::vector<std::string>;

class LeasedLinePageTest : public SheetFixture {
 protected:
  // The model is set before the page is made active, so the page is entered as it is for a
  // leased-line modem. The returned reference is read after later calls, so it shows the page's
  // current controls.
  const LeasedLinePageControls& Show() {
    sheet.identity.model = LeasedLine;
    sheet.SetActivePage(PageId::LeasedLine);
    return sheet.leased_line_page.Controls();
  }
};

TEST_F(LeasedLinePageTest, ExactlyTheStoredModeIsChecked) {
  // Each stored mode 0, 1 or 2 must check exactly one button. block_com_port is set to the mode
  // number as well, so the box is expected checked for both 1 and 2, which means any nonzero value
  // checks it.
  const struct {
    int32_t mode;
    bool dialup, master, slave;
  } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
  for (const auto& c : cases) {
    sheet.leased_line.current.leased_line_mode = c.mode;
    sheet.leased_line.current.block_com_port = c.mode;
    const LeasedLinePageControls& controls = Show();
    EXPECT_EQ(controls.standard_dialup, c.dialup) << c.mode;
    EXPECT_EQ(controls.master, c.master) << c.mode;
    EXPECT_EQ(controls.slave, c.slave) << c.mode;
    EXPECT_EQ(controls.block_com_port, c.mode != 0);
  }
  // Showing the page again and again leaves the sheet on it; nothing moves the wizard on.
  EXPECT_EQ(sheet.ActivePage(), PageId::LeasedLine);
}

TEST_F(LeasedLinePageTest, ClickingAModeChoosesItAndClearsTheFlags) {
  Show();
  const struct {
    int32_t clicked;
    bool dialup, master, slave;
  } clicks[] = {{2, false, false, true},
                {2, false, false, true},
                {1, false, true, false},
                {0, true, false, false}};
  // The list clicks mode 2 twice, so a click that changes nothing still counts as an edit and
  // clears both flags.
  for (const auto& click : clicks) {
    // Both flags are set to 1 before each click, so each click's own clearing can be seen.
    sheet.leased_line.written = 1;
    sheet.leased_line.saved = 1;
    sheet.leased_line_page.OnLeasedLineModeClicked(click.clicked);
    const LeasedLinePageControls& controls = sheet.leased_line_page.Controls();
    EXPECT_EQ(sheet.leased_line.current.leased_line_mode, click.clicked);
    EXPECT_EQ(controls.standard_dialup, click.dialup);
    EXPECT_EQ(controls.master, click.master);
    EXPECT_EQ(controls.slave, click.slave);
    EXPECT_EQ(sheet.leased_line.written, 0);
    EXPECT_EQ(sheet.leased_line.saved, 0);
  }
}

// The first field of LeasedLineSettings is the block setting and the second the mode, so {1,
// master} means master with blocking. Restoring gives the default-constructed settings, which the
// page shows as standard dialup with the box cleared. It also clears written and reports one
// message.
TEST_F(LeasedLinePageTest, TheBlockBoxCommitsAndRestoreBringsBackTheFactoryValues) {
  Show();
  sheet.leased_line_page.OnLeasedLineModeClicked(kLeasedLineMasterMode);
  LeasedLinePageControls shown = sheet.leased_line_page.Controls();
  shown.block_com_port = true;
  sheet.leased_line_page.OnLeasedLineSettingChanged(shown);
  EXPECT_EQ(sheet.leased_line.current, (LeasedLineSettings{1, kLeasedLineMasterMode}));

  sheet.leased_line.written = 1;
  sheet.leased_line_page.OnRestoreLeasedLineDefaults();
  EXPECT_EQ(sheet.leased_line.current, LeasedLineSettings{});
  EXPECT_TRUE(sheet.leased_line_page.Controls().standard_dialup);
  EXPECT_FALSE(sheet.leased_line_page.Controls().block_com_port);
  EXPECT_EQ(sheet.leased_line.written, 0);
  EXPECT_EQ(ui.Messages(), (Texts{"Factory defaults have been loaded."}));
}

// Mode 7, as a loaded file could hold, checks none of the three buttons. Validation fails with one
// listed error and asks to focus the mode field. The same value passes for an Advanced56K modem,
// so the check applies only to the LeasedLine model; mode 2 then passes there too.
TEST_F(LeasedLinePageTest, AModeFromAFileOutsideTheThreeFailsValidationOnlyOnALeasedLineModem) {
  sheet.leased_line.current.leased_line_mode = 7;
  const LeasedLinePageControls& controls = Show();
  EXPECT_FALSE(controls.standard_dialup || controls.master || controls.slave);
  EXPECT_FALSE(sheet.leased_line_page.ValidateLeasedLinePage());
  EXPECT_EQ(ui.Messages(), (Texts{"The following errors were found:\n\n* Choose Standard Dialup "
                                  "Mode, Leased Line Master or Leased Line Slave.\n"}));
  EXPECT_EQ(sheet.TakeFieldToFocus(), SettingsField::LeasedLineMode);
  sheet.identity.model = Advanced56K;
  EXPECT_TRUE(sheet.leased_line_page.ValidateLeasedLinePage());
  sheet.identity.model = LeasedLine;
  sheet.leased_line.current.leased_line_mode = 2;
  EXPECT_TRUE(sheet.leased_line_page.ValidateLeasedLinePage());
}

TEST_F(LeasedLinePageTest, DetectingAnotherModelMovesOnToThatModelsPage) {
  Show();
  // The detection dialog is replaced by a lambda that sets a general-purpose identity. Clicking
  // the band runs it, and the sheet goes to that model's page rather than staying on the
  // leased-line page.
  sheet.SetDetectModemDialog([this] { sheet.identity = {GeneralPurpose, 1, "Rev 2", 0}; });
  sheet.leased_line_page.OnHeaderBandClicked();
  EXPECT_EQ(sheet.ActivePage(), PageId::GeneralModem);
}

// The leased-line write against a simulated leased-line modem.
class LeasedLineWriteTest : public ::testing::Test {
 protected:
  // Every test gets a detected leased-line modem before its body runs.
  LeasedLineWriteTest() { Reset(); }
  // A new simulated modem replaces the old one, so sent commands and chip state start empty. The
  // three written flags are cleared after detection, so each case starts unwritten.
  void Reset(SimulatedFaults faults = {}) {
    modem = std::make_unique<SimulatedSheet>(SimulatedModemVariant{LeasedLine, "Rev 2", 0}, faults);
    modem->Detected(LeasedLine);
    modem->sheet.com.written = 0;
    modem->sheet.modem.written = 0;
    modem->sheet.leased_line.written = 0;
  }
  // The reference belongs to the current modem; it must not be kept across Reset, which destroys
  // that modem.
  WizardSheet& sheet() { return modem->sheet; }

  std::unique_ptr<SimulatedSheet> modem;
};

// Each pass sends "+++" with 1200, then &L with the mode, %DC with the block setting, and &W0.
// Each of those three carries a number that follows the baud rate: 750 at 9600, 790 at 19200 and
// 1990 at 300. Afterwards the chip must store the same &L and %DC values, and no message is shown.
TEST_F(LeasedLineWriteTest, ThePassSendsTheModeTheBlockSettingAndTheSaveProfileCommand) {
  const struct {
    LeasedLineSettings settings;
    std::string baud;
    std::vector<SentCommand> sent;
  } cases[] = {
      {{1, kLeasedLineSlaveMode},
       "9600",
       {{"+++", 1200}, {"AT&L2\r\n", 750}, {"AT%DC1\r\n", 750}, {"AT&W0\r\n", 750}}},
      {{0, kLeasedLineMasterMode},
       "19200",
       {{"+++", 1200}, {"AT&L1\r\n", 790}, {"AT%DC0\r\n", 790}, {"AT&W0\r\n", 790}}},
      {{0, kStandardDialupMode},
       "300",
       {{"+++", 1200}, {"AT&L0\r\n", 1990}, {"AT%DC0\r\n", 1990}, {"AT&W0\r\n", 1990}}},
  };
  for (const auto& c : cases) {
    // Reset for each case, so Sent and the chip hold only this case's traffic.
    Reset();
    sheet().leased_line.current = c.settings;
    sheet().com.current.baud_rate = c.baud;
    EXPECT_TRUE(WriteLeasedLinePass(sheet().Services(), SheetWritePlan(sheet())));
    EXPECT_EQ(modem->Sent(), c.sent) << c.baud;
    EXPECT_TRUE(modem->ui.Messages().empty());
    EXPECT_EQ(modem->modem.chip().StoredSetting("&L"), c.settings.leased_line_mode);
    EXPECT_EQ(modem->modem.chip().StoredSetting("%DC"), c.settings.block_com_port);
  }
}

// Restoring after master mode with blocking must write &L0 and %DC0, not the values set before.
TEST_F(LeasedLineWriteTest, RestoredFactoryValuesWriteDialupWithoutBlocking) {
  sheet().leased_line.current = {1, kLeasedLineMasterMode};
  sheet().leased_line_page.OnRestoreLeasedLineDefaults();
  EXPECT_TRUE(WriteLeasedLinePass(sheet().Services(), SheetWritePlan(sheet())));
  EXPECT_EQ(modem->SentBytes(), (Texts{"+++", "AT&L0\r\n", "AT%DC0\r\n", "AT&W0\r\n"}));
}

// The 8-bit case asks for Even parity and 2 stop bits, yet both fields are expected as 0. The
// 7-bit case keeps the parity value 2 the test expects for Even.
TEST_F(LeasedLineWriteTest, EightDataBitsAlwaysGoWithoutParityAndWithOneStopBit) {
  const struct {
    const char* data_bits;
    const char* parity;
    const char* stop_bits;
    uint8_t byte_size, want_parity, want_stop;
  } cases[] = {{"8", "Even", "2", 8, 0, 0}, {"7", "Even", "1", 7, 2, 0}};
  for (const auto& c : cases) {
    Reset();
    sheet().com.current.data_bits = c.data_bits;
    sheet().com.current.parity = c.parity;
    sheet().com.current.stop_bits = c.stop_bits;
    EXPECT_TRUE(WriteLeasedLinePass(sheet().Services(), SheetWritePlan(sheet())));
    // The device keeps the settings of its last open.
    std::unique_ptr<SerialLine> line = modem->lines.OpenLine(0);
    // The ASSERT stops this case if the simulated line cannot be opened, so GetState is never
    // called through a null pointer.
    ASSERT_NE(line, nullptr);
    const DeviceControlBlock state = line->GetState();
    EXPECT_EQ(state.byte_size, c.byte_size);
    EXPECT_EQ(state.parity, c.want_parity);
    EXPECT_EQ(state.stop_bits, c.want_stop);
  }
}

// An error answer to "+++" ends the pass at once: only that string goes out, the pass returns
// false and one message is shown.
TEST_F(LeasedLineWriteTest, AnErrorToTheAttentionStopsThePassBeforeAnyAtCommand) {
  SimulatedFaults faults;
  faults.commands.push_back({FaultKind::Error, "+++", 0, -1});
  Reset(faults);
  EXPECT_FALSE(WriteLeasedLinePass(sheet().Services(), SheetWritePlan(sheet())));
  EXPECT_EQ(modem->SentBytes(), (Texts{"+++"}));
  ASSERT_EQ(modem->ui.Messages().size(), 1u);
  // rfind with position 0 only matches at the start, so this is a prefix check and the message may
  // continue after the newline.
  EXPECT_EQ(modem->ui.Messages()[0].rfind(
                "ERROR: Problems encountered while sending Modem Attention String +++\n", 0),
            0u);
}

// The whole write is 13 sends. The general write's nine come first: "+++" at index 0, the factory
// reset at 1, the serial-rate slot at 3 and AT&W0 at 8. The four-send leased-line pass follows.
// BuildCommandStrings runs first so command_slots.serial_rate holds what the general write sends.
TEST_F(LeasedLineWriteTest, TheWholeWriteRunsTheGeneralWriteFirstAndSetsTheFlags) {
  sheet().leased_line.current = {1, kLeasedLineSlaveMode};
  BuildCommandStrings(sheet());
  EXPECT_TRUE(sheet().leased_line_page.WriteLeasedLineModemConfiguration());
  const Texts sent = modem->SentBytes();
  ASSERT_EQ(sent.size(), 13u);
  EXPECT_EQ(sent[0], "+++");
  EXPECT_EQ(sent[1], "AT&F0W0\r\n");
  EXPECT_EQ(sent[3], sheet().command_slots.serial_rate);
  EXPECT_EQ(sent[8], "AT&W0\r\n");
  EXPECT_EQ(Texts(sent.begin() + 9, sent.end()),
            (Texts{"+++", "AT&L2\r\n", "AT%DC1\r\n", "AT&W0\r\n"}));
  EXPECT_EQ(sheet().com.written, 1);
  EXPECT_EQ(sheet().modem.written, 1);
  EXPECT_EQ(sheet().leased_line.written, 1);
}

// An error on AT&F0 stops the general write after its second send, so no leased-line command goes
// out and no flag is set.
TEST_F(LeasedLineWriteTest, AFailingGeneralWriteLeavesTheLeasedLineCommandsUnsent) {
  SimulatedFaults faults;
  faults.commands.push_back({FaultKind::Error, "AT&F0", 0, -1});
  Reset(faults);
  BuildCommandStrings(sheet());
  EXPECT_FALSE(sheet().leased_line_page.WriteLeasedLineModemConfiguration());
  EXPECT_EQ(modem->SentBytes(), (Texts{"+++", "AT&F0W0\r\n"}));
  EXPECT_EQ(modem->ui.Messages().size(), 1u);
  EXPECT_EQ(sheet().com.written, 0);
  EXPECT_EQ(sheet().leased_line.written, 0);
}

// An error on AT%DC makes the block command the last send, and leased_line.written stays 0.
TEST_F(LeasedLineWriteTest, AFailingLeasedLinePassLeavesTheLeasedLineFlagUnset) {
  SimulatedFaults faults;
  faults.commands.push_back({FaultKind::Error, "AT%DC", 0, -1});
  Reset(faults);
  BuildCommandStrings(sheet());
  EXPECT_FALSE(sheet().leased_line_page.WriteLeasedLineModemConfiguration());
  EXPECT_EQ(modem->SentBytes().back(), "AT%DC0\r\n");
  EXPECT_EQ(modem->ui.Messages().size(), 1u);
  EXPECT_EQ(sheet().leased_line.written, 0);
}

}  // namespace
}  // namespace orvant
