/*
 * Tests how a configuration is saved to and loaded from a profile file, and what that does to the
 * sheet's flags. Round trips load into an OtherSheet, standing for a later run, and compare the
 * whole configuration or the bytes. Other tests fix the factory layout, the cleaning of line
 * breaks, the escaped ID message, the description stored one line per key so that the Windows
 * wizard still reads its first line, load edge cases, unreadable or missing files that give
 * factory values, saving over a file, and the written, saved and detected flags. SheetFixture
 * supplies the sheet and the recording ui, and dir holds the files.
 */
#include "file/configuration_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_test_util.h"
#include "file/profile_file.h"
#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using app_test::TempDir;
using testing::SheetFixture;

// Names each case of a table after its "name" field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  // The case name becomes the test's suffix, so it may hold only letters, digits and underscores.
  return param_info.param.name;
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps the CR LF ends for exact comparison; a file that cannot be opened gives an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream writes and closes the file before the statement ends.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every value of every page away from its factory value, with the awkward texts a technician
// may type: line breaks in the description and the ID message, backslashes in the user command
// and the description, blanks at the ends and quotes around a value.
void FillEveryValue(WizardSheet& sheet) {
  sheet.open_page.OnModemTypeSelected(ModelDisplayName(Rs485Port));
  sheet.open_page.OnCountrySelected("Canada");
  sheet.app.description = "Pump station 7\r\nC:\\new\\site\r\n";

  ComSettings& com = sheet.com.current;
  // Device index 4, then the baud rate, parity, data bits, stop bits and flow control, in the
  // struct's order.
  com = {4, "19200", "Even", "7", "2", "Software (Xon/Xoff)"};

  ModemSettings& modem = sheet.modem.current;
  modem.auto_answer = 0;
  modem.rings = 3;
  modem.ignore_dtr = 0;
  modem.ignore_carrier_detect = 1;
  modem.disable_error_correction = 1;
  modem.disable_command_echo = 1;
  modem.disable_data_compression = 1;
  modem.flow_control = "None";
  modem.save_power = 1;
  modem.save_power_seconds = "60";
  modem.auto_detect_speed = 0;
  modem.auto_detect_maximum = "33600";
  modem.fixed_speed = "14400";
  modem.user_command = "AT\\N0 S0=2 ";

  SelfDialSettings& dial = sheet.self_dial.current;
  dial.self_dial_enabled = 1;
  dial.first_phone_number = "5551234";
  dial.second_phone_number = "5559876";
  dial.dial_order = "Alternate Between 1st and 2nd";
  dial.transmit_id = 1;
  dial.id_message = "Pump 4\r\nSite \"B\"\n";
  dial.send_id_delay = 35;
  dial.ack_message = "'ACK'";
  dial.resend_id_count = 3;
  dial.resend_id_delay = 45;
  dial.retry_enabled = 1;
  dial.retry_count = 5;
  dial.retry_delay = 3000;
  dial.block_com_port = 1;
  dial.continuous_connection = 1;

  sheet.rs485.current = {1, 1, "2 Wire RS485 Half Duplex", 1};
  sheet.leased_line.current = {1, kLeasedLineSlaveMode};
  sheet.advanced.current = {1, 1, "secret", " new pass ", "loc", "5550000"};
}

// A second wizard on the same machine, as a later run of the program.
struct OtherSheet {
  // Member order matters: ui, clock and lines are built before the sheet that takes them, and the
  // factory defaults give a start that owes nothing to the fixture's sheet.
  OtherSheet() : sheet(ui, clock, lines) { sheet.LoadFactoryDefaults(); }
  testing::RecordingUi ui;
  VirtualClock clock;
  NoLines lines;
  WizardSheet sheet;
};

class ConfigurationFileTest : public SheetFixture {
 protected:
  std::string Path(const std::string& name = "site.qmx") const { return dir / name; }

  // Checks the two flags on each page of kValidationOrder, naming the page by number when one
  // differs.
  void ExpectFlags(int32_t written, int32_t saved) {
    for (ConfigPageId page : kValidationOrder) {
      EXPECT_EQ(sheet.Flags(page).written, written) << static_cast<int>(page);
      EXPECT_EQ(sheet.Flags(page).saved, saved) << static_cast<int>(page);
    }
  }

  TempDir dir;
};

// ---- Round trips ------------------------------------------------------------------------------

TEST_F(ConfigurationFileTest, EveryValueComesBackInALaterRun) {
  FillEveryValue(sheet);
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));

  OtherSheet later;
  LoadConfiguration(later.sheet, Path());
  // Values outside the Configuration (model, the open page's texts and the description) are
  // checked one by one below.
  EXPECT_EQ(later.sheet.CurrentConfiguration(), sheet.CurrentConfiguration());
  EXPECT_EQ(later.sheet.identity.model, Rs485Port);
  EXPECT_EQ(later.sheet.open_page.ModemTypeText(), ModelDisplayName(Rs485Port));
  EXPECT_EQ(later.sheet.open_page.CountryText(), "Canada");
  EXPECT_EQ(later.sheet.app.description, "Pump station 7\r\nC:\\new\\site\r\n");
  EXPECT_EQ(later.sheet.self_dial.current.id_message, "Pump 4\r\nSite \"B\"\n");
  EXPECT_EQ(ReadConfigurationDescription(Path()), "Pump station 7\r\nC:\\new\\site\r\n");
  // The load showed no message.
  EXPECT_TRUE(later.ui.events.empty());
}

TEST_F(ConfigurationFileTest, SavingWhatWasLoadedGivesTheSameBytes) {
  FillEveryValue(sheet);
  ASSERT_TRUE(SaveConfiguration(sheet, Path("first.qmx")));

  OtherSheet later;
  LoadConfiguration(later.sheet, Path("first.qmx"));
  ASSERT_TRUE(SaveConfiguration(later.sheet, Path("second.qmx")));
  // A loaded file saves to the same bytes, so loading and saving lose or reorder nothing.
  EXPECT_EQ(ReadBytes(Path("second.qmx")), ReadBytes(Path("first.qmx")));
}

TEST_F(ConfigurationFileTest, FactoryConfigurationFileLayout) {
  // The factory layout: section and key order, TRUE/FALSE for flags, empty values written as keys,
  // Description Lines=1 even for an empty description, and CR LF after every line.
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));
  EXPECT_EQ(ReadBytes(Path()),
            "[Modem Settings]\r\n"
            "Modem Type=\r\n"
            "Description=\r\n"
            "Description Lines=1\r\n"
            "Country=\r\n"
            "Power Save=FALSE\r\n"
            "Power Save Time=5\r\n"
            "Ignore DTR=TRUE\r\n"
            "Auto-Answer=TRUE\r\n"
            "Answer Rings=1\r\n"
            "Ignore Carrier=FALSE\r\n"
            "Disable Correction=FALSE\r\n"
            "Disable Echo=FALSE\r\n"
            "Flow Control=Hardware (RTS/CTS)\r\n"
            "Disable Compression=FALSE\r\n"
            "Detect Speed=Auto Detect Speed\r\n"
            "Max Speed=56000\r\n"
            "Speed=9600\r\n"
            "User String=\r\n"
            "[COM Settings]\r\n"
            "Device=0\r\n"
            "Flow Control=Hardware (RTS/CTS)\r\n"
            "Baud Rate=9600\r\n"
            "Parity=None\r\n"
            "Data Bits=8\r\n"
            "Stop Bits=1\r\n"
            "[Self-Dial Settings]\r\n"
            "Enable Self-Dial=FALSE\r\n"
            "Phone Number1=\r\n"
            "Phone Number2=\r\n"
            "Dial Order=First Number Only\r\n"
            "Transmit ID=FALSE\r\n"
            "ID Message=\r\n"
            "Send Delay=20\r\n"
            "ACK Message=\r\n"
            "Resend Count=0\r\n"
            "Resend Delay=20\r\n"
            "Retry=FALSE\r\n"
            "Retry Count=2\r\n"
            "Retry Delay=1200\r\n"
            "Continuous Connection=FALSE\r\n"
            "Block Until Connection=FALSE\r\n"
            "[RS422/RS485 Settings]\r\n"
            "RS422/RS485 Mode=RS422/RS485 Port Disabled\r\n"
            "End Station=FALSE\r\n"
            "Master Station=FALSE\r\n"
            "Block Until Connection=FALSE\r\n"
            "[Leased Line Settings]\r\n"
            "Leased Line Mode=0\r\n"
            "Block Until Connection=FALSE\r\n"
            "[Callback Security Settings]\r\n"
            "Old Config Password=KELPWORT\r\n"
            "Config Password=\r\n"
            "Enable Security=FALSE\r\n"
            "Location Password=\r\n"
            "Callback Phone=\r\n"
            "Block Until Connection=FALSE\r\n");
}

TEST_F(ConfigurationFileTest, LineBreaksInSingleLineFieldsNeverReachTheFile) {
  // CR and LF are dropped, not replaced: "555\r\n1234\n" comes back as "5551234".
  sheet.self_dial.current.first_phone_number = "555\r\n1234\n";
  sheet.modem.current.user_command = "AT\\N0\r\n[Injected]\r\nx=y";
  sheet.advanced.current.validation_password = "pass\rword";
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));

  const ProfileFile saved = ProfileFile::Load(Path());
  // The text after the line break stays part of the value and starts no section of its own.
  EXPECT_FALSE(saved.HasSection("Injected"));
  OtherSheet later;
  LoadConfiguration(later.sheet, Path());
  EXPECT_EQ(later.sheet.self_dial.current.first_phone_number, "5551234");
  EXPECT_EQ(later.sheet.modem.current.user_command, "AT\\N0[Injected]x=y");
  EXPECT_EQ(later.sheet.advanced.current.validation_password, "password");
}

// ---- The ID message's escaped form -----------------------------------------------------------

TEST(EscapedTextTest, OnlyBackslashRAndBackslashNAreLineBreaks) {
  struct Case {
    std::string stored;
    std::string id_message;
  };
  for (const Case& c : {
           // Only a backslash followed by a lower-case r or n is turned into CR or LF.
           Case{"a\\rb\\nc", "a\rb\nc"},
           Case{"AT\\N0 \\t", "AT\\N0 \\t"},
           // A typed backslash before "n" is a line break there, as the Windows wizard reads it.
           Case{"C:\\\\new", "C:\\\new"},
           Case{"end\\", "end\\"},
       }) {
    EXPECT_EQ(UnescapeLineBreaks(c.stored), c.id_message) << c.stored;
  }
  // CR and LF are each escaped on their own, so "\r\n" becomes four characters.
  EXPECT_EQ(EscapeLineBreaks("a\r\nb"), "a\\r\\nb");
}

// ---- The description --------------------------------------------------------------------------

struct DescriptionFileCase {
  const char* name;
  std::string modem_settings;  // the lines of [Modem Settings] that hold the description
  std::string description;     // what the load, the preview and a later save all take from it
};

class DescriptionFileTest : public ConfigurationFileTest,
                            public ::testing::WithParamInterface<DescriptionFileCase> {};

// The Windows wizard writes the description as typed and reads it so; this wizard writes each
// line as typed and counts them. Whatever the file held, the Windows wizard reads the saved file's
// "Description" as the description's first line.
TEST_P(DescriptionFileTest, LoadsAndPreviewsTheDescriptionTheFileHolds) {
  const DescriptionFileCase& c = GetParam();
  // The description's lines sit between Modem Type and Country, as this wizard writes them.
  WriteBytes(Path(), "[Modem Settings]\r\nModem Type=\r\n" + c.modem_settings + "Country=\r\n");
  LoadConfiguration(sheet, Path());
  EXPECT_EQ(sheet.app.description, c.description);
  EXPECT_EQ(ReadConfigurationDescription(Path()), c.description);

  // Saved again, then read by the Windows wizard and by a later run: the same description.
  ASSERT_TRUE(SaveConfiguration(sheet, Path("again.qmx")));
  // DescriptionLines always gives at least one line, so front() is the first line typed, even when
  // the description is empty.
  EXPECT_EQ(ProfileFile::Load(Path("again.qmx")).GetString("Modem Settings", "Description", ""),
            DescriptionLines(c.description).front());
  OtherSheet later;
  LoadConfiguration(later.sheet, Path("again.qmx"));
  EXPECT_EQ(later.sheet.app.description, c.description);
}

// A file without Description Lines is read as one line with no escapes undone; a file with the
// count is read key by key, names matched in any case. A count past the keys stops at the first
// missing one, and a count below one reads a single line; in "Lines" the empty third key gives the
// final CR LF.
INSTANTIATE_TEST_SUITE_P(
    Files, DescriptionFileTest,
    ::testing::Values(
        // Written by the Windows wizard: every value as typed, backslashes and all.
        DescriptionFileCase{"WindowsPaths",
                            "Description=Panel in C:\\Projects\\north, share \\\\srv\\new\r\n",
                            "Panel in C:\\Projects\\north, share \\\\srv\\new"},
        DescriptionFileCase{"WindowsSingleBackslash", "Description=Site C:\\Plant\r\n",
                            "Site C:\\Plant"},
        DescriptionFileCase{"WindowsNewAndRackFolders", "Description=C:\\new\\rack\r\n",
                            "C:\\new\\rack"},
        DescriptionFileCase{"WindowsReportsFolder", "Description=Logs in \\reports\r\n",
                            "Logs in \\reports"},
        DescriptionFileCase{"WindowsServerShare", "Description=\\\\nas\\new\r\n", "\\\\nas\\new"},
        DescriptionFileCase{"WindowsBackslashN", "Description=Pumps\\north\r\n", "Pumps\\north"},
        DescriptionFileCase{"WindowsBackslashRBackslashN",
                            "Description=Pump station 7\\r\\nNorth field\r\n",
                            "Pump station 7\\r\\nNorth field"},
        DescriptionFileCase{"WindowsDoubledBackslash", "Description=Site C:\\\\Plant\r\n",
                            "Site C:\\\\Plant"},
        DescriptionFileCase{"WindowsDoubledAfterServer", "Description=see \\\\srv\\\\north\r\n",
                            "see \\\\srv\\\\north"},
        DescriptionFileCase{"WindowsDrivePathWithBreaks",
                            "Description=Pump 7\\nC:\\\\new\\\\site\\r\\n\r\n",
                            "Pump 7\\nC:\\\\new\\\\site\\r\\n"},
        DescriptionFileCase{"WindowsTrailingBackslash", "Description=Panel D:\\\r\n", "Panel D:\\"},
        DescriptionFileCase{"WindowsPlainText", "Description=Pump station 7\r\n", "Pump station 7"},
        DescriptionFileCase{"Missing", "", ""},
        // Written by this wizard: one key per line, and their number.
        DescriptionFileCase{"Lines",
                            "Description=Panel C:\\new\r\nDescription 2=\\\\srv\\rack\r\n"
                            "Description 3=\r\nDescription Lines=3\r\n",
                            "Panel C:\\new\r\n\\\\srv\\rack\r\n"},
        DescriptionFileCase{"OneLineThatLooksEscaped",
                            "Description=Pump 7\\r\\nNorth\r\nDescription Lines=1\r\n",
                            "Pump 7\\r\\nNorth"},
        DescriptionFileCase{"LinesInAnyOrderAndCase",
                            "DESCRIPTION LINES=2\r\ndescription 2=second\r\nDescription=first\r\n",
                            "first\r\nsecond"},
        // A count beyond the keys there are stops at the first missing line.
        DescriptionFileCase{"CountBeyondTheLines",
                            "Description=first\r\nDescription 2=second\r\n"
                            "Description Lines=2000000000\r\n",
                            "first\r\nsecond"},
        DescriptionFileCase{"CountBelowOne", "Description=only\r\nDescription Lines=-4\r\n",
                            "only"}),
    CaseName<DescriptionFileCase>);

TEST_F(ConfigurationFileTest, DescriptionIsStoredAsTypedOneLinePerKey) {
  struct Case {
    std::string description;
    std::string stored;  // the description's lines of [Modem Settings]
  };
  for (const Case& c : {
           // A description that ends in a line break gets an empty last key, which makes the count
           // 3.
           Case{"Site C:\\Plant", "Description=Site C:\\Plant\r\nDescription Lines=1\r\n"},
           Case{"Pump 7\r\nC:\\new\\rack\r\n",
                "Description=Pump 7\r\nDescription 2=C:\\new\\rack\r\nDescription 3=\r\n"
                "Description Lines=3\r\n"},
           // Blanks at a line's ends are kept inside quotes, which every reader removes.
           Case{" indented\r\nlast ",
                "Description=\" indented\"\r\nDescription 2=\"last \"\r\nDescription Lines=2\r\n"},
       }) {
    sheet.app.description = c.description;
    ASSERT_TRUE(SaveConfiguration(sheet, Path()));
    const std::string bytes = ReadBytes(Path());
    // The description's keys must follow Modem Type directly and come just before Country.
    EXPECT_NE(bytes.find("Modem Type=\r\n" + c.stored + "Country="), std::string::npos) << bytes;
    // The Windows wizard reads "Description" alone: the first line as typed.
    EXPECT_EQ(ProfileFile::Load(Path()).GetString("Modem Settings", "Description", ""),
              DescriptionLines(c.description).front());
    OtherSheet later;
    LoadConfiguration(later.sheet, Path());
    EXPECT_EQ(later.sheet.app.description, c.description);
  }
}

TEST_F(ConfigurationFileTest, OtherLineBreaksComeBackAsCrLf) {
  // A lone LF, a lone CR and CR LF each count as one break, and the reload joins the lines with CR
  // LF.
  sheet.app.description = "a\nb\rc\r\n";
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));
  LoadConfiguration(sheet, Path());
  EXPECT_EQ(sheet.app.description, "a\r\nb\r\nc\r\n");
}

TEST_F(ConfigurationFileTest, WindowsSaveOverOurFileLeavesItsFirstLine) {
  sheet.app.description = "Pump 7\r\nNorth field";
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));
  // The Windows wizard clears [Modem Settings] and writes its own keys back.
  ProfileFile windows = ProfileFile::Load(Path());
  const std::string first_line = windows.GetString("Modem Settings", "Description", "");
  windows.DeleteSection("Modem Settings");
  // Only the first line is written back, and with no Description Lines key the file is then read
  // as one line.
  windows.WriteString("Modem Settings", "Description", first_line);
  ASSERT_TRUE(windows.Save(Path()).ok);

  LoadConfiguration(sheet, Path());
  EXPECT_EQ(sheet.app.description, "Pump 7");
}

TEST(DescriptionFormTest, SplitsAtEveryKindOfLineBreak) {
  // An empty text is one empty line; a trailing break gives an empty last line; "\r\r\n" splits as
  // CR, then CR LF.
  EXPECT_EQ(DescriptionLines(""), std::vector<std::string>{""});
  EXPECT_EQ(DescriptionLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(DescriptionLines("a\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(DescriptionLines("\r\r\n"), (std::vector<std::string>{"", "", ""}));
}

// ---- Reading files ----------------------------------------------------------------------------

struct LoadCase {
  const char* name;
  std::string file;
  // Picks the one field that the case compares.
  std::function<int32_t(const WizardSheet&)> value;
  int32_t expected;
};

int32_t SendDelay(const WizardSheet& s) {
  return s.self_dial.current.send_id_delay;
}
int32_t RetryDelay(const WizardSheet& s) {
  return s.self_dial.current.retry_delay;
}
int32_t IgnoreDtr(const WizardSheet& s) {
  return s.modem.current.ignore_dtr;
}
int32_t AutoSpeed(const WizardSheet& s) {
  return s.modem.current.auto_detect_speed;
}
int32_t Model(const WizardSheet& s) {
  return s.identity.model;
}

class LoadEdgeCaseTest : public ConfigurationFileTest,
                         public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadEdgeCaseTest, LoadsValue) {
  const LoadCase& c = GetParam();
  // What was in use before the load must not leak into a key the file lacks.
  sheet.self_dial.current.retry_delay = 4321;
  sheet.modem.current.auto_detect_speed = 0;
  sheet.identity.model = Advanced56K;
  WriteBytes(Path(), c.file);
  LoadConfiguration(sheet, Path());
  EXPECT_EQ(c.value(sheet), c.expected);
}

// Worked cases: Send Delay 5 becomes 10 and 10 stays; Retry Delay 300 becomes 600 and 700 stays;
// with no Retry Delay, Canada gives 1200 and Australia 9000. Only "false", in any letter case,
// reads as 0, so "no" and an empty value read as 1. Only "fixed speed" in any case selects fixed
// speed. Modem Type must match the name's exact case, and an empty or unmatched name gives model
// 0. These files use LF only.
INSTANTIATE_TEST_SUITE_P(
    Edges, LoadEdgeCaseTest,
    ::testing::Values(
        LoadCase{"SendDelayBelowTenReadsTen", "[Self-Dial Settings]\nSend Delay=5\n", SendDelay,
                 10},
        LoadCase{"SendDelayTenStays", "[Self-Dial Settings]\nSend Delay=10\n", SendDelay, 10},
        LoadCase{"RetryDelayBelow600Reads600", "[Self-Dial Settings]\nRetry Delay=300\n",
                 RetryDelay, 600},
        LoadCase{"RetryDelay700Stays", "[Self-Dial Settings]\nRetry Delay=700\n", RetryDelay, 700},
        LoadCase{"MissingRetryDelayIsFactory", "[Modem Settings]\nCountry=Canada\n", RetryDelay,
                 1200},
        // No country chosen (as in the command-line tool): the file's country stands in.
        LoadCase{"MissingRetryDelayInAustralia", "[Modem Settings]\nCountry=Australia\n",
                 RetryDelay, 9000},
        LoadCase{"FalseInLowerCase", "[Modem Settings]\nIgnore DTR=false\n", IgnoreDtr, 0},
        LoadCase{"FalseInMixedCase", "[Modem Settings]\nIgnore DTR=FaLsE\n", IgnoreDtr, 0},
        LoadCase{"NoReadsTrue", "[Modem Settings]\nIgnore DTR=no\n", IgnoreDtr, 1},
        LoadCase{"EmptyReadsTrue", "[Modem Settings]\nIgnore DTR=\n", IgnoreDtr, 1},
        LoadCase{"FixedSpeedInLowerCase", "[Modem Settings]\nDetect Speed=fixed speed\n", AutoSpeed,
                 0},
        LoadCase{"OtherSpeedWordReadsAuto", "[Modem Settings]\nDetect Speed=manual\n", AutoSpeed,
                 1},
        LoadCase{"MissingSpeedModeIsFactoryAuto", "[Modem Settings]\nSpeed=2400\n", AutoSpeed, 1},
        LoadCase{"EmptyModemTypeIsModelZero", "[Modem Settings]\nModem Type=\n", Model, 0},
        LoadCase{"ModelNameMatchesExactly",
                 "[Modem Settings]\nModem Type=orvant-2 (plc self-dialing modem)\n", Model, 0},
        LoadCase{"ModelName",
                 "[Modem Settings]\nModem Type=ORVANT-4 (Leased Line Industrial Modem)\n", Model,
                 LeasedLine}),
    CaseName<LoadCase>);

TEST_F(ConfigurationFileTest, MissingRetryDelayIsTheOneTheChosenCountrySet) {
  struct Case {
    std::string chosen, in_file;
    int32_t retry_delay;
  };
  for (const Case& c : {Case{"Australia", "Canada", 9000}, Case{"Canada", "Australia", 1200},
                        Case{"Australia", "", 9000}}) {
    // The chosen country decides over the file's: chosen Australia with Canada in the file gives
    // 9000, chosen Canada with Australia gives 1200, and Australia with no country in the file
    // gives 9000.
    sheet.open_page.OnCountrySelected(c.chosen);
    // Reset each pass, so a value left by the previous load cannot pass the check.
    sheet.self_dial.current.retry_delay = 4321;
    WriteBytes(Path(), "[Modem Settings]\nCountry=" + c.in_file + "\n");
    LoadConfiguration(sheet, Path());
    EXPECT_EQ(sheet.self_dial.current.retry_delay, c.retry_delay) << c.chosen << " " << c.in_file;
  }
}

TEST_F(ConfigurationFileTest, LongTextIsCutTo1023Characters) {
  // A 5000-character value comes back as its first 1023 characters.
  WriteBytes(Path(), "[Modem Settings]\nUser String=" + std::string(5000, 'A') + "\n");
  LoadConfiguration(sheet, Path());
  EXPECT_EQ(sheet.modem.current.user_command, std::string(1023, 'A'));
}

// The same configuration as Windows may have written it: another section order, other letter
// case, blanks around "=", comments and blank lines, CR LF line ends.
std::string WindowsStyleFile(const Configuration& config) {
  // std::greater<> orders the sections in reverse, unlike the order of a saved file.
  std::map<std::string, std::vector<const ConfigurationEntry*>, std::greater<>> sections;
  const std::vector<ConfigurationEntry> entries = ConfigurationEntries(config);
  for (const ConfigurationEntry& entry : entries) {
    // The pointers lead into entries, which outlives the map and is not changed while they are in
    // use.
    sections[std::string(entry.section)].push_back(&entry);
  }
  std::string file = "; written by hand\r\n\r\n";
  for (const auto& [section, keys] : sections) {  // reverse alphabetical order
    file += "[" + section + "]\r\n; " + section + "\r\n";
    for (const ConfigurationEntry* entry : keys) {
      std::string key(entry->key);
      // Keys are upper-cased through unsigned char, since toupper on a negative char value is
      // undefined.
      std::transform(key.begin(), key.end(), key.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      // Blanks on both sides of "=" and after the value, which the reader has to trim.
      file += key + "  =  " + entry->value + "  \r\n";
    }
    file += "\r\n";
  }
  return file;
}

TEST_F(ConfigurationFileTest, FileWrittenTheWindowsWayLoadsTheSameValues) {
  FillEveryValue(sheet);
  const Configuration config = sheet.CurrentConfiguration();
  WriteBytes(Path(), WindowsStyleFile(config));

  OtherSheet later;
  LoadConfiguration(later.sheet, Path());
  EXPECT_EQ(later.sheet.CurrentConfiguration(), config);
}

struct BadFileCase {
  const char* name;
  std::string bytes;
};

class NotAConfigurationFileTest : public ConfigurationFileTest,
                                  public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(NotAConfigurationFileTest, LoadsFactoryValues) {
  // Every value is moved away from factory first, so any value kept from before the load would
  // show.
  FillEveryValue(sheet);
  WriteBytes(Path(), GetParam().bytes);
  LoadConfiguration(sheet, Path());
  EXPECT_EQ(sheet.CurrentConfiguration(), sheet.FactoryConfiguration());
  // No model is taken from the file, and no message is shown.
  EXPECT_EQ(sheet.identity.model, NoModel);
  EXPECT_TRUE(ui.events.empty());
}

std::string BinaryBytes() {
  std::string bytes;
  for (int i = 0; i < 65536; ++i) {
    // The multiplier is odd, so every run of 256 bytes holds each byte value once, NUL, CR and LF
    // included.
    bytes.push_back(static_cast<char>((i * 7919) % 256));
  }
  return bytes;
}

// Binary bytes; a 10 MiB line with no line end; keys before any section, with a bare "[" and "=";
// and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAConfigurationFileTest,
    ::testing::Values(BadFileCase{"BinaryBytes", BinaryBytes()},
                      BadFileCase{"TenMegabyteLine", std::string(10 * 1024 * 1024, 'x')},
                      BadFileCase{"NoSections", "Baud Rate=19200\nDescription=x\n[\n=\n"},
                      BadFileCase{"Empty", ""}),
    CaseName<BadFileCase>);

TEST_F(ConfigurationFileTest, MissingFileLoadsFactoryValues) {
  FillEveryValue(sheet);
  LoadConfiguration(sheet, Path("absent.qmx"));
  EXPECT_EQ(sheet.CurrentConfiguration(), sheet.FactoryConfiguration());
}

// ---- Saving over a file -----------------------------------------------------------------------

TEST_F(ConfigurationFileTest, SavingOverAFileKeepsForeignKeysOnlyWhereTheyMayStay) {
  WriteBytes(Path(),
             "[COM Settings]\r\nPort Name=/dev/ttyS0\r\n"
             "[Leased Line Settings]\r\nLine Type=4-wire\r\nLeased Line Mode=1\r\n"
             "[Notes]\r\nTechnician=J. Doe\r\n");
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));

  const ProfileFile saved = ProfileFile::Load(Path());
  // A key this wizard does not know is dropped from COM Settings but kept in Leased Line Settings
  // and in a section of its own; Leased Line Mode takes the sheet's factory 0.
  EXPECT_FALSE(saved.HasKey("COM Settings", "Port Name"));
  EXPECT_EQ(saved.GetString("Leased Line Settings", "Line Type", ""), "4-wire");
  EXPECT_EQ(saved.GetString("Leased Line Settings", "Leased Line Mode", ""), "0");
  EXPECT_EQ(saved.GetString("Notes", "Technician", ""), "J. Doe");

  // The three cleared sections are written anew at the end of the file.
  const std::string bytes = ReadBytes(Path());
  // Leased Line Settings stays where it was, before the rewritten sections, which follow in the
  // order Modem, COM, Self-Dial.
  EXPECT_LT(bytes.find("[Leased Line Settings]"), bytes.find("[Modem Settings]"));
  EXPECT_LT(bytes.find("[Notes]"), bytes.find("[Modem Settings]"));
  EXPECT_LT(bytes.find("[Modem Settings]"), bytes.find("[COM Settings]"));
  EXPECT_LT(bytes.find("[COM Settings]"), bytes.find("[Self-Dial Settings]"));
}

TEST_F(ConfigurationFileTest, SavingClearsEveryCopyOfTheSectionsItRewrites) {
  WriteBytes(Path(),
             "[COM Settings]\r\nBaud Rate=2400\r\n"
             "[Leased Line Settings]\r\nLeased Line Mode=1\r\n"
             "[com settings]\r\nPort Name=/dev/ttyS0\r\nBaud Rate=300\r\n"
             "[Self-Dial Settings]\r\nOld Key=1\r\n[Self-Dial Settings]\r\nOld Key=2\r\n");
  sheet.com.current.baud_rate = "19200";
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));

  const std::string bytes = ReadBytes(Path());
  // Counts occurrences case-sensitively, searching on one character past each match.
  const auto count = [&bytes](std::string_view text) {
    std::size_t found = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos;
         at = bytes.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  // Both copies of COM Settings, the lower-case one included, are merged into one, which keeps
  // none of their old keys.
  EXPECT_EQ(count("[COM Settings]"), 1U) << bytes;
  EXPECT_EQ(count("[com settings]"), 0U) << bytes;
  EXPECT_EQ(count("[Self-Dial Settings]"), 1U) << bytes;
  EXPECT_EQ(count("Port Name"), 0U) << bytes;
  EXPECT_EQ(count("Old Key"), 0U) << bytes;
  // Only COM Settings holds Baud Rate, so one match means no old value survived.
  EXPECT_EQ(count("Baud Rate="), 1U) << bytes;
  OtherSheet later;
  LoadConfiguration(later.sheet, Path());
  // The sheet's 19200 wins over both of the file's old values.
  EXPECT_EQ(later.sheet.com.current.baud_rate, "19200");
}

// ---- Flags ------------------------------------------------------------------------------------

TEST_F(ConfigurationFileTest, SaveMarksEveryPageSavedAndLeavesWrittenAndDetected) {
  // MarkEdited leaves the page unwritten, and the save does not change that: Com, left alone,
  // stays written.
  sheet.modem.MarkEdited();
  sheet.advanced.MarkEdited();
  sheet.identity.detected = 1;
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));

  EXPECT_EQ(sheet.Flags(ConfigPageId::GeneralModem).written, 0);
  EXPECT_EQ(sheet.Flags(ConfigPageId::Advanced).written, 0);
  EXPECT_EQ(sheet.Flags(ConfigPageId::Com).written, 1);
  for (ConfigPageId page : kValidationOrder) {
    EXPECT_EQ(sheet.Flags(page).saved, 1);
  }
  // The save leaves detection alone and shows no message.
  EXPECT_EQ(sheet.identity.detected, 1);
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(ConfigurationFileTest, LoadMarksEveryPageSavedUnwrittenAndTheModemUndetected) {
  FillEveryValue(sheet);
  ASSERT_TRUE(SaveConfiguration(sheet, Path()));
  // A page edited after the save must still come back unwritten and saved.
  sheet.rs485.MarkEdited();
  sheet.identity.detected = 1;
  int redraws = 0;
  sheet.SetDisplayChangedListener([&] { ++redraws; });

  LoadConfiguration(sheet, Path());
  ExpectFlags(/*written=*/0, /*saved=*/1);
  EXPECT_EQ(sheet.identity.detected, 0);
  EXPECT_EQ(sheet.identity.model, Rs485Port);
  // The load asks for exactly one redraw.
  EXPECT_EQ(redraws, 1);
}

struct FailedSaveCase {
  const char* name;
  // Captureless lambdas convert to this function pointer.
  std::string (*path)(const TempDir& dir);
};

class FailedSaveTest : public ConfigurationFileTest,
                       public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, SaysSoAndChangesNoFlag) {
  // The plain file is made for every case; ParentIsAFile uses it as the parent of the path.
  WriteBytes(Path("plain-file"), "not a folder");
  const std::string path = GetParam().path(dir);
  sheet.modem.MarkEdited();
  sheet.self_dial.MarkEdited();
  sheet.identity.detected = 1;
  // Gathers the written and saved flags of each page, in kValidationOrder.
  const auto flags_before = [&] {
    std::vector<int32_t> flags;
    for (ConfigPageId page : kValidationOrder) {
      flags.push_back(sheet.Flags(page).written);
      flags.push_back(sheet.Flags(page).saved);
    }
    return flags;
  };
  const std::vector<int32_t> before = flags_before();

  EXPECT_FALSE(SaveConfiguration(sheet, path));
  // Exactly one error is shown: the path, a colon and a line break, then a reason that is not
  // empty.
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].kind, "error");
  EXPECT_EQ(ui.events[0].text.rfind("The configuration could not be saved to " + path + ":\n", 0),
            0u)
      << ui.events[0].text;
  EXPECT_GT(ui.events[0].text.size(),
            ("The configuration could not be saved to " + path + ":\n").size())
      << "the reason is missing";
  // A failed save changes no flag and leaves detection as it was.
  EXPECT_EQ(flags_before(), before);
  EXPECT_EQ(sheet.identity.detected, 1);
}

// A folder that is not there, a parent that is a file, a path that is a folder, and an empty path.
INSTANTIATE_TEST_SUITE_P(
    Paths, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"MissingFolder",
                       [](const TempDir& d) { return d / "no-such-folder/site.qmx"; }},
        FailedSaveCase{"ParentIsAFile", [](const TempDir& d) { return d / "plain-file/site.qmx"; }},
        FailedSaveCase{"PathIsAFolder", [](const TempDir& d) { return d.path(); }},
        FailedSaveCase{"EmptyPath", [](const TempDir&) { return std::string(); }}),
    CaseName<FailedSaveCase>);

}  // namespace
}  // namespace orvant
