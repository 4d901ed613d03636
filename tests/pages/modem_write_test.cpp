#include "pages/modem_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SimulatedSheet;
using Texts = std::vector<std::string>;

// A detected simulated modem of the model, every page unwritten as after loading a file, and
// the wizard on the general modem page (the page before the write page).
std::unique_ptr<SimulatedSheet> DetectedModem(int32_t model, SimulatedFaults faults = {}) {
  const int32_t attached = model == NoModel ? GeneralPurpose : model;
  auto modem = std::make_unique<SimulatedSheet>(SimulatedModemVariant{attached, "", 0}, faults);
  modem->sheet.Start();
  modem->sheet.OnConfigurationLoaded();
  modem->Detected(model, model >= LeasedLine ? "Rev 2" : "Rev 3");
  modem->sheet.SetActivePage(PageId::GeneralModem);
  return modem;
}

TEST(ModemWriteTest, EachWritableModelSaysItsConfigurationWasLoadedAndIsWritten) {
  const struct {
    int32_t model;
    std::size_t writes;
    std::string loaded;
    ConfigPageId model_page;
  } cases[] = {
      {GeneralPurpose, 8, "General Purpose Modem Configuration Loaded", ConfigPageId::GeneralModem},
      // first self-dial pass, general write, final self-dial pass, the profile once more
      {SelfDialing, 8 + 8 + 6 + 2, "Self-Dialing Modem Configuration Loaded",
       ConfigPageId::SelfDial},
      // first port pass, general write, final port pass
      {Rs485Port, 6 + 8 + 6, "RS485/RS422 Modem Configuration Loaded", ConfigPageId::Rs485},
      {LeasedLine, 9 + 4, "Leased Line Modem Configuration Loaded", ConfigPageId::LeasedLine},
      {Advanced56K, 9 + 5, "Callback Security Configuration Loaded", ConfigPageId::Advanced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    auto modem = DetectedModem(c.model);
    EXPECT_TRUE(WriteConfigurationToModem(modem->sheet));
    EXPECT_EQ(modem->SentBytes().size(), c.writes);
    EXPECT_EQ(modem->ui.Messages(), Texts{c.loaded});
    EXPECT_EQ(modem->sheet.com.written, 1);
    EXPECT_EQ(modem->sheet.modem.written, 1);
    EXPECT_EQ(modem->sheet.Flags(c.model_page).written, 1);
    EXPECT_EQ(modem->sheet.ExitQuestion(), std::nullopt);
  }
}

TEST(ModemWriteTest, TheCommandSlotsAreRebuiltFromTheCurrentSettingsBeforeTheWrite) {
  auto modem = DetectedModem(GeneralPurpose);
  modem->sheet.modem.current.disable_command_echo = 1;
  modem->sheet.self_dial.current.first_phone_number = "5550100";
  EXPECT_TRUE(WriteConfigurationToModem(modem->sheet));
  const Texts sent = modem->SentBytes();
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[2].rfind("ATE0", 0), 0u) << sent[2];
  EXPECT_EQ(sent[3], "AT&Z0=5550100\r\n");
  EXPECT_EQ(modem->modem.chip().StoredSetting("E"), 0);
}

TEST(ModemWriteTest, AFailedValidationShowsThatPageAndSendsNothing) {
  auto modem = DetectedModem(LeasedLine);
  modem->sheet.SetActivePage(PageId::Write);
  modem->sheet.modem.current.rings = 0;
  EXPECT_FALSE(WriteConfigurationToModem(modem->sheet));
  EXPECT_TRUE(modem->SentBytes().empty());
  EXPECT_EQ(modem->ui.Messages(),
            (Texts{"The following errors were found:\n\n* Rings must be between 1 and 255.\n"}));
  EXPECT_EQ(modem->sheet.ActivePage(), PageId::GeneralModem);
  EXPECT_EQ(modem->sheet.modem.written, 0);
  // Nothing reached the modem: the exit question asks about the write, not about a failure.
  EXPECT_EQ(modem->sheet.ExitQuestion(),
            std::optional<std::string>("Settings have not been written. Do you wish to exit?"));
}

// A write that fails after the general write has gone through still leaves every written flag
// as it was: the modem holds only part of the configuration.
TEST(ModemWriteTest, AWriteThatFailsAfterTheGeneralWriteSetsNoWrittenFlag) {
  // The first command of the kind passes, the next one is answered with an error.
  const auto second_fails = [](const std::string& prefix) {
    SimulatedFaults faults;
    faults.commands.push_back({FaultKind::Late, prefix, 0, 1});
    faults.commands.push_back({FaultKind::Error, prefix, 0, -1});
    return faults;
  };
  SimulatedFaults leased_line;
  leased_line.commands.push_back({FaultKind::Error, "AT&L", 0, -1});
  SimulatedFaults callback;
  callback.commands.push_back({FaultKind::Error, "AT#S", 0, -1});
  const struct {
    int32_t model;
    SimulatedFaults faults;
    ConfigPageId model_page;
  } cases[] = {
      {SelfDialing, second_fails("S"), ConfigPageId::SelfDial},  // the final self-dial pass
      {Rs485Port, second_fails("C"), ConfigPageId::Rs485},       // the final port pass
      {LeasedLine, leased_line, ConfigPageId::LeasedLine},
      {Advanced56K, callback, ConfigPageId::Advanced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    auto modem = DetectedModem(c.model, c.faults);
    EXPECT_FALSE(WriteConfigurationToModem(modem->sheet));
    ASSERT_EQ(modem->ui.Messages().size(), 1u);
    EXPECT_EQ(modem->ui.Messages()[0].rfind("ERROR: Problems encountered while sending", 0), 0u);
    // The general write went out whole before the failure.
    const Texts sent = modem->SentBytes();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "AT&W0\r\n"), sent.end());
    EXPECT_EQ(modem->sheet.com.written, 0);
    EXPECT_EQ(modem->sheet.modem.written, 0);
    EXPECT_EQ(modem->sheet.Flags(c.model_page).written, 0);
    modem->sheet.OnConfigurationSaved();
    EXPECT_EQ(
        modem->sheet.ExitQuestion(),
        std::optional<std::string>("The last write to the modem failed. Do you wish to exit?"));
  }
}

// The exit question names a failed last write even when an earlier write set every written
// flag and the file is saved; the next write that succeeds ends that.
TEST(ModemWriteTest, TheExitQuestionNamesAFailedLastWriteUntilAWriteSucceeds) {
  SimulatedFaults second_write_fails;
  second_write_fails.commands.push_back({FaultKind::Late, "AT&F", 0, 1});
  second_write_fails.commands.push_back({FaultKind::Error, "AT&F", 0, 1});
  auto modem = DetectedModem(GeneralPurpose, second_write_fails);
  modem->sheet.OnConfigurationSaved();
  ASSERT_TRUE(WriteConfigurationToModem(modem->sheet));
  EXPECT_EQ(modem->sheet.ExitQuestion(), std::nullopt);

  EXPECT_FALSE(WriteConfigurationToModem(modem->sheet));
  EXPECT_EQ(modem->sheet.com.written, 1);
  EXPECT_EQ(modem->sheet.ExitQuestion(),
            std::optional<std::string>("The last write to the modem failed. Do you wish to exit?"));
  EXPECT_EQ(modem->sheet.LeftUndone(),
            std::optional<std::string>("The last write to the modem failed."));

  ASSERT_TRUE(WriteConfigurationToModem(modem->sheet));
  EXPECT_EQ(modem->sheet.ExitQuestion(), std::nullopt);
}

TEST(ModemWriteTest, NoModelWritesNothing) {
  auto modem = DetectedModem(NoModel);
  EXPECT_FALSE(WriteConfigurationToModem(modem->sheet));
  EXPECT_TRUE(modem->SentBytes().empty());
  EXPECT_TRUE(modem->ui.Messages().empty());
}

}  // namespace
}  // namespace orvant
