/*
 * Covers the general modem page and the AT write that sends its settings. The fixture's ShowFor
 * sets the model and revision and activates the page, and Change edits a copy of the shown
 * controls and hands it back as a person's edit would. Tests then inspect the page's controls, the
 * stored ModemSettings and the written and saved flags. Validation tests check that every problem
 * lands in one message, that focus goes to the first named field and that out-of-list speeds are
 * reset at once. The remaining tests drive WriteModemAtCommands against a simulated modem and
 * check the exact bytes sent, each step's settle time, the handling of failures and the serial
 * port configuration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "support/sheet_fixture.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SentCommand;
using testing::SheetFixture;
using testing::SimulatedSheet;
using Entries = std::vector<std::string>;

// kShortSpeeds is the short speed list. kLongSpeeds extends it with 36000 to 56000 in steps of
// 4000.
const Entries kShortSpeeds = {"300",   "1200",  "2400",  "4800", "9600",
                              "14400", "19200", "28800", "33600"};
const Entries kLongSpeeds = {"300",   "1200",  "2400",  "4800",  "9600",  "14400", "19200", "28800",
                             "33600", "36000", "40000", "44000", "48000", "52000", "56000"};

class GeneralModemPageTest : public SheetFixture {
 protected:
  // Shows the general modem page for a model and revision as activation does.
  const GeneralModemPageControls& ShowFor(int32_t model, const std::string& revision = "Rev 2") {
    sheet.identity.model = model;
    sheet.identity.revision = revision;
    sheet.SetActivePage(PageId::GeneralModem);
    return sheet.general_modem_page.Controls();
  }
  // The person changes something on the page.
  template <class Edit>
  void Change(Edit edit) {
    GeneralModemPageControls shown = sheet.general_modem_page.Controls();
    edit(shown);
    sheet.general_modem_page.OnModemSettingChanged(shown);
  }
  const ModemSettings& current() const { return sheet.modem.current; }
};

// Only the 56K model gets the long speed lists, and not when its revision is "Version 1.28b" in
// any letter case; "Version 1.28c" gets them again. The leased-line and 56K flow lists omit None.
TEST_F(GeneralModemPageTest, ListsFollowTheModelAndRevision) {
  struct Case {
    int32_t model;
    std::string revision;
    Entries flow;
    Entries speeds;
  };
  const Entries all_flows = {"None", "Hardware (RTS/CTS)", "Software (Xon/Xoff)"};
  const Entries no_none = {"Hardware (RTS/CTS)", "Software (Xon/Xoff)"};
  const std::vector<Case> cases = {
      {GeneralPurpose, "Rev 1", all_flows, kShortSpeeds},
      {Rs485Port, "Rev 3", all_flows, kShortSpeeds},
      {LeasedLine, "Rev 2", no_none, kShortSpeeds},
      {Advanced56K, "Rev 2", no_none, kLongSpeeds},
      {Advanced56K, "Version 1.28b", no_none, kShortSpeeds},
      {Advanced56K, "VERSION 1.28B", no_none, kShortSpeeds},
      {Advanced56K, "Version 1.28c", no_none, kLongSpeeds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "model " << c.model << " " << c.revision);
    const GeneralModemPageControls& controls = ShowFor(c.model, c.revision);
    EXPECT_EQ(controls.flow_control.entries, c.flow);
    EXPECT_EQ(controls.auto_detect_maximum.entries, c.speeds);
    EXPECT_EQ(controls.fixed_speed.entries, c.speeds);
  }
  // Rings offer 255 entries ending at 255. Power-save seconds offer 51 entries running 5, 10 ...
  // 255, which fits steps of 5.
  EXPECT_EQ(ShowFor(GeneralPurpose).rings.entries.size(), 255u);
  EXPECT_EQ(ShowFor(GeneralPurpose).rings.entries.back(), "255");
  const Entries& seconds = ShowFor(GeneralPurpose).save_power_seconds.entries;
  ASSERT_EQ(seconds.size(), 51u);
  EXPECT_EQ(seconds.front(), "5");
  EXPECT_EQ(seconds[1], "10");
  EXPECT_EQ(seconds.back(), "255");
}

// Untouched settings show their factory values, and 56000 can be selected because the 56K model at
// Rev 2 gets the long list. Each dependent control is enabled by its own switch: rings by
// auto-answer, seconds by power save, and the maximum versus the fixed speed by the speed mode.
// Merely showing the page leaves both flags at 1.
TEST_F(GeneralModemPageTest, FactoryValuesShowAsStoredAndEnableByTheirSwitches) {
  const GeneralModemPageControls& controls = ShowFor(Advanced56K);
  EXPECT_TRUE(controls.auto_answer);
  EXPECT_EQ(controls.rings.SelectedText(), "1");
  EXPECT_TRUE(controls.rings_enabled);
  EXPECT_TRUE(controls.ignore_dtr);
  EXPECT_EQ(controls.flow_control.SelectedText(), "Hardware (RTS/CTS)");
  EXPECT_EQ(controls.save_power_seconds.SelectedText(), "5");
  EXPECT_FALSE(controls.save_power_seconds_enabled);
  EXPECT_TRUE(controls.auto_speed_checked);
  EXPECT_FALSE(controls.fixed_speed_checked);
  EXPECT_EQ(controls.auto_detect_maximum.SelectedText(), "56000");
  EXPECT_TRUE(controls.auto_detect_maximum_enabled);
  EXPECT_EQ(controls.fixed_speed.SelectedText(), "9600");
  EXPECT_FALSE(controls.fixed_speed_enabled);
  EXPECT_TRUE(controls.disable_data_compression_enabled);
  EXPECT_EQ(sheet.modem.written, 1);
  EXPECT_EQ(sheet.modem.saved, 1);
}

// The enabled state follows the model alone: NoModel, self-dialing and the RS485 model grey the
// box.
TEST_F(GeneralModemPageTest, CarrierDetectCanBeIgnoredOnlyOnModelsOneFourAndFive) {
  const std::vector<std::pair<int32_t, bool>> cases = {{NoModel, false},     {GeneralPurpose, true},
                                                       {SelfDialing, false}, {Rs485Port, false},
                                                       {LeasedLine, true},   {Advanced56K, true}};
  for (const auto& [model, enabled] : cases) {
    EXPECT_EQ(ShowFor(model).ignore_carrier_detect_enabled, enabled) << "model " << model;
  }
}

// A single edit updates the enabling of the dependent controls and the stored 0/1 values, and it
// clears both flags.
TEST_F(GeneralModemPageTest, SwitchesEnableTheirDependentControlsAtOnce) {
  ShowFor(GeneralPurpose);
  Change([](GeneralModemPageControls& shown) {
    shown.auto_answer = false;
    shown.save_power = true;
  });
  EXPECT_FALSE(sheet.general_modem_page.Controls().rings_enabled);
  EXPECT_TRUE(sheet.general_modem_page.Controls().save_power_seconds_enabled);
  EXPECT_EQ(current().auto_answer, 0);
  EXPECT_EQ(current().save_power, 1);
  EXPECT_EQ(sheet.modem.written, 0);
  EXPECT_EQ(sheet.modem.saved, 0);
}

// Disabling error correction forces compression off. The stored value and the box both become 1,
// and the box is greyed so it cannot be unticked.
TEST_F(GeneralModemPageTest, DisablingErrorCorrectionStoresCompressionDisabledAndGreysItsBox) {
  ShowFor(GeneralPurpose);
  Change([](GeneralModemPageControls& shown) { shown.disable_error_correction = true; });
  EXPECT_EQ(current().disable_error_correction, 1);
  EXPECT_EQ(current().disable_data_compression, 1);
  EXPECT_TRUE(sheet.general_modem_page.Controls().disable_data_compression);
  EXPECT_FALSE(sheet.general_modem_page.Controls().disable_data_compression_enabled);
}

// The loop sets written back to 1 before each click, so clearing it can be seen even when the mode
// already chosen is clicked again. The two radio states always differ, and the enabled list
// follows the stored mode.
TEST_F(GeneralModemPageTest, TheSpeedPairAlwaysShowsExactlyTheChosenMode) {
  ShowFor(GeneralPurpose);
  const struct {
    SpeedButton clicked;
    int32_t auto_detect_speed;
  } clicks[] = {{SpeedButton::Fixed, 0},
                {SpeedButton::Fixed, 0},
                {SpeedButton::AutoDetect, 1},
                {SpeedButton::AutoDetect, 1}};
  for (const auto& click : clicks) {
    sheet.modem.written = 1;
    sheet.general_modem_page.OnSpeedModeClicked(click.clicked);
    const GeneralModemPageControls& controls = sheet.general_modem_page.Controls();
    EXPECT_EQ(current().auto_detect_speed, click.auto_detect_speed);
    EXPECT_NE(controls.auto_speed_checked, controls.fixed_speed_checked);
    EXPECT_EQ(controls.auto_speed_checked, click.auto_detect_speed != 0);
    EXPECT_EQ(controls.fixed_speed_enabled, click.auto_detect_speed == 0);
    EXPECT_EQ(controls.auto_detect_maximum_enabled, click.auto_detect_speed != 0);
    EXPECT_EQ(sheet.modem.written, 0);
  }
}

// On the RS485 model the RS485 record overrides the stored values. Each active mode forces flow
// control to None and greys both flow control and Ignore DTR. 2-wire RS485 forces echo off and
// greys the box, and RS422 full duplex forces echo on and greys it. 4-wire RS485 and a disabled
// port leave the echo box enabled, and a disabled port keeps the stored flow control.
TEST_F(GeneralModemPageTest, AnRs485PortInUseOverridesEchoAndFlowControl) {
  struct Case {
    std::string mode;
    bool echo_disabled_shown;
    bool echo_enabled;
    std::string flow;
    bool flow_and_dtr_enabled;
  };
  const std::vector<Case> cases = {
      {"2 Wire RS485 Half Duplex", true, false, "None", false},
      {"4 Wire RS422 Full Duplex", false, false, "None", false},
      {"4 Wire RS485 Half Duplex", true, true, "None", false},
      {"RS422/RS485 Port Disabled", true, true, "Software (Xon/Xoff)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The stored values are set again each round because the forced values are written back into
    // current.
    sheet.modem.current.disable_command_echo = 1;
    sheet.modem.current.flow_control = "Software (Xon/Xoff)";
    sheet.rs485.current.mode = c.mode;
    const GeneralModemPageControls& controls = ShowFor(Rs485Port);
    EXPECT_EQ(controls.disable_command_echo, c.echo_disabled_shown);
    EXPECT_EQ(current().disable_command_echo, c.echo_disabled_shown ? 1 : 0);
    EXPECT_EQ(controls.disable_command_echo_enabled, c.echo_enabled);
    EXPECT_EQ(controls.flow_control.SelectedText(), c.flow);
    EXPECT_EQ(current().flow_control, c.flow);
    EXPECT_EQ(controls.flow_control_enabled, c.flow_and_dtr_enabled);
    EXPECT_EQ(controls.ignore_dtr_enabled, c.flow_and_dtr_enabled);
  }
  // Another model keeps what was stored whatever the RS485/RS422 record says.
  sheet.rs485.current.mode = "4 Wire RS422 Full Duplex";
  sheet.modem.current.disable_command_echo = 1;
  EXPECT_TRUE(ShowFor(GeneralPurpose).disable_command_echo);
  EXPECT_EQ(current().flow_control, "Software (Xon/Xoff)");
}

// A stored speed that the short list lacks becomes 9600 in both the control and the stored
// settings, with no message.
TEST_F(GeneralModemPageTest, AStoredSpeedTheListLacksBecomes9600WithoutAMessage) {
  sheet.modem.current.fixed_speed = "56000";
  sheet.modem.current.auto_detect_maximum = "56000";
  const GeneralModemPageControls& controls = ShowFor(GeneralPurpose);
  EXPECT_EQ(current().fixed_speed, "9600");
  EXPECT_EQ(current().auto_detect_maximum, "9600");
  EXPECT_EQ(controls.fixed_speed.SelectedText(), "9600");
  EXPECT_TRUE(ui.Messages().empty());
  // The long list keeps it.
  sheet.modem.current.auto_detect_maximum = "52000";
  EXPECT_EQ(ShowFor(Advanced56K).auto_detect_maximum.SelectedText(), "52000");
  EXPECT_EQ(current().auto_detect_maximum, "52000");
}

// What the page shows is what the write sends: a flow control the list lacks (a file's "None"
// on the two models without it) becomes the entry shown in its place.
TEST_F(GeneralModemPageTest, AFlowControlTheListLacksIsStoredAsTheEntryShownInItsPlace) {
  // The stored value is replaced too, because BuildCommandStrings reads current; the setup string
  // built afterwards is therefore built from the hardware entry and contains &K3.
  for (const int32_t model : {LeasedLine, Advanced56K}) {
    SCOPED_TRACE(model);
    sheet.modem.current.flow_control = "None";
    EXPECT_EQ(ShowFor(model).flow_control.SelectedText(), "Hardware (RTS/CTS)");
    EXPECT_EQ(current().flow_control, "Hardware (RTS/CTS)");
    BuildCommandStrings(sheet);
    EXPECT_NE(sheet.command_slots.setup.find("&K3"), std::string::npos)
        << sheet.command_slots.setup;
    EXPECT_TRUE(ui.Messages().empty());
  }
  // A list that has the stored entry keeps it.
  sheet.modem.current.flow_control = "None";
  EXPECT_EQ(ShowFor(GeneralPurpose).flow_control.SelectedText(), "None");
  EXPECT_EQ(current().flow_control, "None");
}

// Line ends are removed, not replaced. The phone number is also upper-cased, so "9w555\r\n1234"
// becomes "9W5551234", while the user command keeps its case. The first phone number is stored in
// the self-dial record, even though it is edited on this page.
TEST_F(GeneralModemPageTest, PhoneNumberOneEditsTheSelfDialFirstNumberAsOneUpperCaseLine) {
  ShowFor(GeneralPurpose);
  Change([](GeneralModemPageControls& shown) {
    shown.phone_number_1 = "9w555\r\n1234";
    shown.user_command = "ATS7=60\r\nAT&F";
  });
  EXPECT_EQ(sheet.self_dial.current.first_phone_number, "9W5551234");
  EXPECT_EQ(current().user_command, "ATS7=60AT&F");
  EXPECT_EQ(sheet.general_modem_page.Controls().phone_number_1, "9W5551234");
  EXPECT_EQ(sheet.modem.saved, 0);
}

// Restore sets current to a default ModemSettings, except that the auto-detect maximum is then
// fitted to the shown list. It also clears both flags.
TEST_F(GeneralModemPageTest, RestoreLoadsTheFactoryValuesAndSaysSo) {
  ShowFor(GeneralPurpose);
  Change([](GeneralModemPageControls& shown) {
    shown.auto_answer = false;
    shown.rings.selected = 9;
    shown.user_command = "ATL3";
  });
  sheet.modem.written = 1;
  sheet.general_modem_page.OnRestoreModemDefaults();
  // The factory maximum of 56000 is more than a general-purpose modem's list offers.
  ModemSettings expected;
  expected.auto_detect_maximum = "9600";
  EXPECT_EQ(current(), expected);
  EXPECT_EQ(sheet.general_modem_page.Controls().rings.SelectedText(), "1");
  EXPECT_EQ(sheet.modem.written, 0);
  EXPECT_EQ(sheet.modem.saved, 0);
  EXPECT_EQ(ui.Messages(), (Entries{"Factory defaults have been loaded."}));
}

// Each case writes the model, revision, phone number, the two speeds and the rings straight into
// the sheet. It then checks the fields from ModemSettingsProblems and the page's message and
// focus. A 32-character phone number is refused on RS485 with "REV 3" and on general-purpose with
// "Rev 3", but accepted on RS485 with "Rev 2", so the limit depends on the revision, matched
// regardless of case.
TEST_F(GeneralModemPageTest, ValidationReportsEveryProblemInOneMessage) {
  struct Case {
    int32_t model;
    std::string revision;
    std::string phone;
    std::string fixed;
    std::string maximum;
    int32_t rings;
    std::string report;                 // empty: passes
    std::vector<SettingsField> fields;  // the setting each line names
  };
  using F = SettingsField;
  // 31 characters is the longest accepted length; 32 is the first refused.
  const std::string phone31(31, '5');
  const std::string phone32(32, '5');
  const std::string heading = "The following errors were found:\n\n";
  const std::vector<Case> cases = {
      {GeneralPurpose, "Rev 1", "", "9600", "33600", 1, "", {}},
      {Rs485Port, "Rev 3", phone31, "9600", "9600", 255, "", {}},
      {Rs485Port,
       "REV 3",
       phone32,
       "9600",
       "9600",
       1,
       heading + "* Phone Number 1 cannot exceed 31 characters.\n",
       {F::FirstPhoneNumber}},
      {Rs485Port, "Rev 2", phone32, "9600", "9600", 1, "", {}},
      {GeneralPurpose,
       "Rev 1",
       "",
       "56000",
       "9600",
       1,
       heading + "* Fixed speed has been reset to 9600.\n",
       {F::FixedSpeed}},
      {Advanced56K, "Rev 2", "", "56000", "56000", 1, "", {}},
      {GeneralPurpose,
       "Rev 3",
       phone32,
       "36000",
       "40000",
       0,
       heading + "* Phone Number 1 cannot exceed 31 characters.\n"
                 "* Fixed speed has been reset to 9600.\n"
                 "* Autodetect speed has been reset to 9600.\n"
                 "* Rings must be between 1 and 255.\n",
       {F::FirstPhoneNumber, F::FixedSpeed, F::AutoDetectMaximum, F::Rings}},
      // A NUL or a line end from a damaged file would cut or split the AT line.
      {SelfDialing,
       "Rev 2",
       std::string("555\0"
                   "1234",
                   8),
       "9600",
       "9600",
       1,
       heading + "* Phone Number 1 cannot contain control characters.\n",
       {F::FirstPhoneNumber}},
      {GeneralPurpose,
       "Rev 1",
       "555\r\nATZ",
       "9600",
       "9600",
       1,
       heading + "* Phone Number 1 cannot contain control characters.\n",
       {F::FirstPhoneNumber}},
      {LeasedLine,
       "Rev 1",
       "",
       "9600",
       "9600",
       256,
       heading + "* Rings must be between 1 and 255.\n",
       {F::Rings}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    // Messages build up in ui.events, so they are cleared before each case.
    ui.events.clear();
    sheet.identity.model = c.model;
    sheet.identity.revision = c.revision;
    sheet.self_dial.current.first_phone_number = c.phone;
    sheet.modem.current.fixed_speed = c.fixed;
    sheet.modem.current.auto_detect_maximum = c.maximum;
    sheet.modem.current.rings = c.rings;
    EXPECT_EQ(ModemSettingsProblems(sheet.modem.current, sheet.self_dial.current, sheet.identity)
                  .Fields(),
              c.fields);
    EXPECT_EQ(sheet.general_modem_page.ValidateModemPage(), c.report.empty());
    EXPECT_EQ(ui.Messages(), c.report.empty() ? Entries{} : Entries{c.report});
    // The focus goes to the field of the first line.
    EXPECT_EQ(sheet.TakeFieldToFocus(),
              c.fields.empty() ? std::nullopt : std::optional<SettingsField>(c.fields.front()));
  }
  // The speeds were reset at once, so they pass the next time.
  EXPECT_EQ(sheet.modem.current.fixed_speed, "9600");
  // Rings are set to a valid value so that only the speed can fail. The first validation resets
  // 56000 to 9600 and fails with its message, and the second one passes on the reset value.
  sheet.modem.current.rings = 3;
  sheet.identity.model = GeneralPurpose;
  sheet.modem.current.fixed_speed = "56000";
  EXPECT_FALSE(sheet.general_modem_page.ValidateModemPage());
  EXPECT_TRUE(sheet.general_modem_page.ValidateModemPage());
}

// ESC, DEL, NUL and CR/LF are refused, while commas and the high byte 0xE9 pass. Each text that
// fails gets its own line and field, in order.
TEST_F(GeneralModemPageTest, EveryTextSentAsItIsIsCheckedForControlCharactersOneLineEach) {
  sheet.identity.model = SelfDialing;
  sheet.self_dial.current.first_phone_number = "555,1234";  // 8-bit and punctuation pass
  sheet.self_dial.current.second_phone_number = "555\x1B[2J";
  sheet.modem.current.user_command = "ATS0=1\x7F";
  EXPECT_FALSE(sheet.general_modem_page.ValidateModemPage());
  EXPECT_EQ(ui.Messages(), Entries{"The following errors were found:\n\n"
                                   "* Phone Number 2 cannot contain control characters.\n"
                                   "* User-Defined \"AT\" String cannot contain control "
                                   "characters.\n"});
  EXPECT_EQ(
      ModemSettingsProblems(sheet.modem.current, sheet.self_dial.current, sheet.identity).Fields(),
      (std::vector<SettingsField>{SettingsField::SecondPhoneNumber, SettingsField::UserCommand}));
  ui.events.clear();
  sheet.self_dial.current.second_phone_number = "5551234\xE9";
  sheet.modem.current.user_command = "ATS0=1";
  EXPECT_TRUE(sheet.general_modem_page.ValidateModemPage());
}

// 300 rings is not in the list, so nothing is selected. An unrelated edit must not overwrite the
// stored 300 from the unselected list, so validation still catches the value.
TEST_F(GeneralModemPageTest, RingsOutOfRangeShowNoSelectionAndAnotherEditKeepsThem) {
  sheet.modem.current.rings = 300;
  EXPECT_EQ(ShowFor(GeneralPurpose).rings.selected, -1);
  Change([](GeneralModemPageControls& shown) { shown.ignore_dtr = false; });
  EXPECT_EQ(current().rings, 300);
  EXPECT_FALSE(sheet.general_modem_page.ValidateModemPage());
}

TEST_F(GeneralModemPageTest, HeaderBandDetectionRefillsTheListsAndCommitsWhatTheyShow) {
  // The 56K model keeps 52000 when shown. After detection switches the identity to a leased line
  // at Rev 1, the lists are refilled with the short speeds and the stored values are committed as
  // the page shows them. The fixed speed and the maximum become 9600, flow None becomes Hardware,
  // written is cleared, and the page stays active.
  sheet.modem.current.flow_control = "None";
  sheet.modem.current.fixed_speed = "52000";
  ShowFor(Advanced56K);
  EXPECT_EQ(current().fixed_speed, "52000");
  sheet.SetDetectModemDialog([this] { sheet.identity = {LeasedLine, 1, "Rev 1", 0}; });
  sheet.general_modem_page.OnHeaderBandClicked();
  const GeneralModemPageControls& controls = sheet.general_modem_page.Controls();
  EXPECT_EQ(controls.fixed_speed.entries, kShortSpeeds);
  EXPECT_EQ(current().fixed_speed, "9600");
  EXPECT_EQ(current().flow_control, "Hardware (RTS/CTS)");
  EXPECT_EQ(current().auto_detect_maximum, "9600");
  EXPECT_EQ(controls.band.text, "ORVANT-4 (Leased Line Industrial Modem), Rev 1");
  EXPECT_EQ(sheet.modem.written, 0);
  EXPECT_EQ(sheet.ActivePage(), PageId::GeneralModem);
}

// The settle time is 750 ms plus 40 ms for each unit of the factor. At 300 baud the factor is 31,
// so 750 + 31 * 40 = 1990. 9600 gets factor 0, while 4800 and every faster rate get 1, and a rate
// of 0 is treated like 300.
TEST(SlowLineFactorTest, WaitsLongerOnSlowLines) {
  const struct {
    uint32_t baud;
    uint32_t factor;
    int settle_ms;
  } cases[] = {{300, 31, 1990}, {1200, 7, 1030}, {2400, 3, 870},   {4800, 1, 790}, {9600, 0, 750},
               {14400, 1, 790}, {19200, 1, 790}, {115200, 1, 790}, {0, 31, 1990}};
  for (const auto& c : cases) {
    EXPECT_EQ(SlowLineFactor(c.baud), c.factor) << c.baud;
    EXPECT_EQ(AtCommandSettleMs(c.baud), c.settle_ms) << c.baud;
  }
}

// With force set, 8 data bits always take parity code 0 and stop code 0. 7-bit settings keep their
// parity and stop codes, and without force nothing is changed. The baud comes from the COM record,
// and flow control is 1 in every case.
TEST(AtJobPortConfigTest, LeasedLineAnd56kModemsTake8BitsWithoutParityAndOneStopBit) {
  const struct {
    const char* data_bits;
    const char* parity;
    const char* stop_bits;
    bool force;
    uint8_t want_parity;
    uint8_t want_stop;
  } cases[] = {
      {"8", "Even", "2", true, 0, 0}, {"7", "Even", "1", true, 2, 0},
      {"7", "Odd", "2", true, 1, 2},  {"8", "Even", "2", false, 2, 2},
      {"8", "None", "1", true, 0, 0},
  };
  for (const auto& c : cases) {
    ComSettings com;
    com.baud_rate = "19200";
    com.data_bits = c.data_bits;
    com.parity = c.parity;
    com.stop_bits = c.stop_bits;
    const SerialPortConfig config = AtJobPortConfig(com, c.force);
    EXPECT_EQ(config.parity, c.want_parity) << c.data_bits << c.parity << c.stop_bits;
    EXPECT_EQ(config.stop_bits, c.want_stop) << c.data_bits << c.parity << c.stop_bits;
    EXPECT_EQ(config.baud_rate, 19200u);
    EXPECT_EQ(config.flow_control, 1);
  }
}

// The AT write against a simulated modem: what reached it, in which order, with which pauses.
class ModemWriteSequenceTest : public ::testing::Test {
 protected:
  // Builds a detected modem whose COM port runs at the given speed. Both written flags are cleared
  // so that a successful write can be seen setting them, and the command strings the write sends
  // are built last. Models from LeasedLine upward get "Rev 2"; the others get "Rev 3".
  std::unique_ptr<SimulatedSheet> Modem(int32_t model, const std::string& baud = "9600",
                                        SimulatedFaults faults = {}) {
    auto simulated = std::make_unique<SimulatedSheet>(
        SimulatedModemVariant{model, model >= LeasedLine ? "Rev 2" : "Rev 3", 0}, faults);
    simulated->Detected(model, model >= LeasedLine ? "Rev 2" : "Rev 3");
    simulated->sheet.com.current.baud_rate = baud;
    simulated->sheet.com.written = 0;
    simulated->sheet.modem.written = 0;
    simulated->sheet.self_dial.current.first_phone_number = "5551234";
    simulated->sheet.modem.current.user_command = "ATS7=60";
    BuildCommandStrings(simulated->sheet);
    return simulated;
  }
};

// The escape step waits 1200 ms, the factory reset 1000 ms and each later step 750 ms. 1200 + 1000
// + 6 * 750 = 6700, which equals the simulated clock, so no other pauses happen. This model has no
// serial-rate slot, so that step is skipped, and the line is closed afterwards.
TEST_F(ModemWriteSequenceTest, AGeneralPurposeWriteSendsEightStepsAndSetsTheWrittenFlags) {
  auto modem = Modem(GeneralPurpose);
  const CommandSlots& slots = modem->sheet.command_slots;
  ASSERT_TRUE(slots.serial_rate.empty());
  EXPECT_TRUE(modem->sheet.general_modem_page.WriteGeneralPurposeModemConfiguration());
  EXPECT_EQ(modem->Sent(), (std::vector<SentCommand>{{"+++", 1200},
                                                     {"AT&F0W0\r\n", 1000},
                                                     {slots.setup, 750},
                                                     {"AT&Z0=5551234\r\n", 750},
                                                     {"AT&Z1=\r\n", 750},
                                                     {slots.speed, 750},
                                                     {"ATS7=60\r\n", 750},
                                                     {"AT&W0\r\n", 750}}));
  EXPECT_EQ(modem->clock.NowMs(), 6700);
  EXPECT_TRUE(modem->ui.Messages().empty());
  EXPECT_EQ(modem->sheet.com.written, 1);
  EXPECT_EQ(modem->sheet.modem.written, 1);
  // The first number reached the simulated chip's stored slot 0 through AT&Z0.
  EXPECT_EQ(modem->modem.chip().StoredNumber(0), "5551234");
  EXPECT_FALSE(modem->lines.LineOpen());
}

TEST_F(ModemWriteSequenceTest, LeasedLineAnd56kWritesAddTheSerialRateStep) {
  for (const int32_t model : {LeasedLine, Advanced56K}) {
    auto modem = Modem(model);
    const CommandSlots& slots = modem->sheet.command_slots;
    ASSERT_FALSE(slots.serial_rate.empty());
    // The serial-rate step comes right after setup and waits 1750 ms, 1000 ms more than the other
    // steps.
    EXPECT_TRUE(WriteModemAtCommands(modem->sheet.Services(), SheetWritePlan(modem->sheet), false));
    EXPECT_EQ(modem->Sent(), (std::vector<SentCommand>{{"+++", 1200},
                                                       {"AT&F0W0\r\n", 1000},
                                                       {slots.setup, 750},
                                                       {slots.serial_rate, 1750},
                                                       {"AT&Z0=5551234\r\n", 750},
                                                       {"AT&Z1=\r\n", 750},
                                                       {slots.speed, 750},
                                                       {"ATS7=60\r\n", 750},
                                                       {"AT&W0\r\n", 750}}))
        << "model " << model;
  }
}

// At 19200 baud the factor is 1, so the factory reset waits 1040 ms and every later step 790 ms.
// The escape step stays at 1200 ms.
TEST_F(ModemWriteSequenceTest, AboveNineThousandSixHundredBaudEveryAtStepWaitsFortyMsLonger) {
  auto modem = Modem(GeneralPurpose, "19200");
  EXPECT_TRUE(WriteModemAtCommands(modem->sheet.Services(), SheetWritePlan(modem->sheet), false));
  const std::vector<SentCommand> sent = modem->Sent();
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[0].settle_ms, 1200);
  EXPECT_EQ(sent[1].settle_ms, 1040);
  for (std::size_t i = 2; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].settle_ms, 790) << sent[i].bytes;
  }
}

TEST_F(ModemWriteSequenceTest, ProfileOnlySendsTheAttentionAndTheSaveProfileCommand) {
  auto modem = Modem(SelfDialing);
  // With the profile-only flag just two steps go out, and the progress log holds "progress:0/2/0",
  // which matches the two-step length.
  EXPECT_TRUE(WriteModemAtCommands(modem->sheet.Services(), SheetWritePlan(modem->sheet), true));
  EXPECT_EQ(modem->Sent(), (std::vector<SentCommand>{{"+++", 1200}, {"AT&W0\r\n", 750}}));
  const std::vector<std::string>& progress = modem->ui.progress_log;
  EXPECT_NE(std::find(progress.begin(), progress.end(), "progress:0/2/0"), progress.end());
}

TEST_F(ModemWriteSequenceTest, AFailingStepShowsOneMessageAndSkipsTheRestAndTheFlags) {
  SimulatedFaults faults;
  // The simulated modem answers the command matching AT+MS with an error, and here that command is
  // the speed slot, the sixth step. The write stops there and shows one message naming the speed
  // string; both flags stay 0 and the line is closed.
  faults.commands.push_back({FaultKind::Error, "AT+MS", 0, -1});
  auto modem = Modem(GeneralPurpose, "9600", faults);
  const std::string speed = modem->sheet.command_slots.speed;
  EXPECT_FALSE(WriteModemAtCommands(modem->sheet.Services(), SheetWritePlan(modem->sheet), false));
  const std::vector<std::string> sent = modem->SentBytes();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent.back(), speed);
  ASSERT_EQ(modem->ui.Messages().size(), 1u);
  EXPECT_EQ(modem->ui.Messages()[0].rfind("ERROR: Problems encountered while sending Modem "
                                          "Speed String " +
                                              speed + "\nReturn Value: ",
                                          0),
            0u);
  EXPECT_EQ(modem->sheet.com.written, 0);
  EXPECT_EQ(modem->sheet.modem.written, 0);
  EXPECT_FALSE(modem->lines.LineOpen());
}

// When another program holds the port, nothing is sent. The message adds the port's own error text
// after the timeout wording, and written stays 0.
TEST_F(ModemWriteSequenceTest, APortThatCannotBeOpenedSendsNothing) {
  auto modem = Modem(GeneralPurpose);
  modem->lines.SetHeldByOtherProgram(true);
  EXPECT_FALSE(WriteModemAtCommands(modem->sheet.Services(), SheetWritePlan(modem->sheet), false));
  EXPECT_TRUE(modem->SentBytes().empty());
  EXPECT_EQ(modem->ui.Messages(),
            (Entries{"ERROR: Timeout opening COM port. Make sure the device exists and is not in "
                     "use.\n\nDevice or resource busy: another program holds the simulated "
                     "modem's port."}));
  EXPECT_EQ(modem->sheet.modem.written, 0);
}

}  // namespace
}  // namespace orvant
