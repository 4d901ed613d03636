/*
 * Tests the wizard's open page: the lists and texts of its first display, country preselection
 * from the locale, choosing a model, and loading a configuration from the command line, the file
 * dialog or a handed-over path. It also covers parsing the command line and the help and version
 * actions. OpenPageHarness builds a sheet with factory defaults and sets the locale name and
 * command-line file before Start, since the first display is where both take effect.
 * SavedConfiguration writes only the keys the page reads, with CRLF line ends. Results are read
 * from the sheet's state, the page's controls and texts, and the UI events recorded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/command_line.h"
#include "app/help.h"
#include "app/version.h"
#include "file/configuration_file.h"
#include "res/countries.h"
#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using app_test::TempDir;
using app_test::WriteFile;
using testing::RecordingUi;

// The band text the COM page shows while no modem is detected.
constexpr const char* kNoModemDetected =
    "NO MODEM DETECTED. PLEASE CLICK HERE TO DETECT THE MODEM.";

// A sheet whose open page is first shown with this locale name and command-line file.
struct OpenPageHarness {
  // The order matters. Factory defaults come first so a loaded file or the locale can override
  // them, and Start comes last because the tests expect the file to be loaded and the country
  // chosen at the first display.
  explicit OpenPageHarness(const std::string& locale_name = "C",
                           const std::string& command_line_file = "") {
    sheet.LoadFactoryDefaults();
    sheet.open_page.SetLocaleName(locale_name);
    sheet.open_page.SetCommandLineFile(command_line_file);
    sheet.Start();
  }
  OpenPage& page() { return sheet.open_page; }
  const OpenPageControls& controls() { return sheet.open_page.Controls(); }

  // The members are built in declaration order, so ui, clock and lines exist before sheet, which
  // is constructed with them.
  RecordingUi ui;
  VirtualClock clock;
  NoLines lines;
  WizardSheet sheet{ui, clock, lines};
};

// The keys of a configuration file that matter to the open page.
std::string SavedConfiguration(const std::string& country, const std::string& modem_type,
                               int retry_delay) {
  // An empty modem_type or country writes the key with no value. The description is fixed because
  // only its reading is checked.
  return "[Modem Settings]\r\nModem Type=" + modem_type + "\r\nDescription=Pump station\r\n" +
         "Country=" + country +
         "\r\n[Self-Dial Settings]\r\nRetry Delay=" + std::to_string(retry_delay) + "\r\n";
}

// --- first display --------------------------------------------------------------------------

TEST(OpenPageFirstDisplayTest, FillsBothListsAndShowsTheVersion) {
  OpenPageHarness harness;
  const OpenPageControls& controls = harness.controls();
  // Six entries: the auto-detect entry at index 0, then one per model, so index 4 holds model 4.
  ASSERT_EQ(controls.modem_type.entries.size(), 6u);
  EXPECT_EQ(controls.modem_type.SelectedText(), "AUTO-DETECT MODEM TYPE");
  EXPECT_EQ(controls.modem_type.entries[4], "ORVANT-4 (Leased Line Industrial Modem)");
  EXPECT_EQ(controls.country.entries, res::CountryList());
  EXPECT_EQ(controls.country.entries.size(), 111u);
  EXPECT_EQ(controls.version_text, VersionText());
  EXPECT_EQ(controls.version_text_colour, colours::kYellow);
  EXPECT_EQ(controls.version_background, colours::kDarkBlue);
  EXPECT_EQ(harness.page().ModemTypeText(), "AUTO-DETECT MODEM TYPE");
  // The first page's button state, as the sheet reports it before anything is chosen.
  EXPECT_EQ(harness.sheet.Buttons(), (WizardButtons{false, true, false}));
}

struct LocaleCase {
  // locale_name has the form Language_Country.CodeSet, as in "German_Germany.1252".
  std::string name;
  std::string locale_name;
  std::string country;  // "" for none selected
  int32_t retry_delay;
};

class LocalePreselectionTest : public ::testing::TestWithParam<LocaleCase> {};

// The list shows the locale's country, and the page acts on it as on a choice: the country is
// what a save stores, and Australia's longer retry delay applies.
TEST_P(LocalePreselectionTest, SelectsTheFirstCountryThatBeginsWithTheLocalesCountry) {
  // The cases show how the country is chosen. The country part between '_' and '.' is matched,
  // ignoring case, against the start of the list entries, and the first match wins. So "United
  // States" picks "United States of America", and "India" picks India before Indonesia. "C", a
  // name without a code set, or an unknown country selects nothing. Only Australia changes
  // retry_delay, to 9000 in both the current settings and the factory defaults; every other case
  // keeps 1200. No UI event is raised in any case.
  OpenPageHarness harness(GetParam().locale_name);
  EXPECT_EQ(harness.controls().country.SelectedText(), GetParam().country);
  EXPECT_EQ(harness.page().CountryText(), GetParam().country);
  EXPECT_EQ(harness.sheet.self_dial.current.retry_delay, GetParam().retry_delay);
  EXPECT_EQ(harness.sheet.self_dial.factory_defaults.retry_delay, GetParam().retry_delay);
  EXPECT_TRUE(harness.ui.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocalePreselectionTest,
    ::testing::Values(LocaleCase{"Germany", "German_Germany.1252", "Germany", 1200},
                      LocaleCase{"PlainC", "C", "", 1200},
                      LocaleCase{"UnitedStates", "English_United States.1252",
                                 "United States of America", 1200},
                      LocaleCase{"IndiaBeforeIndonesia", "English_India.UTF-8", "India", 1200},
                      LocaleCase{"CaseIgnored", "english_SWITZERLAND.UTF-8", "Switzerland", 1200},
                      LocaleCase{"Australia", "English_Australia.1252", "Australia", 9000},
                      LocaleCase{"NoCodeSet", "German_Germany", "", 1200},
                      LocaleCase{"UnknownCountry", "Esperanto_Utopia.UTF-8", "", 1200}),
    [](const auto& case_info) { return case_info.param.name; });

// --- the lists ------------------------------------------------------------------------------

TEST(OpenPageListsTest, ChoosingAModelClearsDetectedSoTheNextPageAsksForADetection) {
  // Choosing model 1 replaces a detected model 2 identity: the model becomes GeneralPurpose,
  // detected drops to 0 and the list selects index 1. The next page therefore shows the
  // not-detected band.
  OpenPageHarness harness;
  harness.page().OnCountrySelected("Austria");
  EXPECT_EQ(harness.controls().country.SelectedText(), "Austria");
  harness.sheet.identity = {SelfDialing, 1, "Rev 3", 0x0106};
  harness.page().OnModemTypeSelected("ORVANT-1 (Industrial Modem)");
  EXPECT_EQ(harness.sheet.identity.model, GeneralPurpose);
  EXPECT_EQ(harness.sheet.identity.detected, 0);
  EXPECT_EQ(harness.controls().modem_type.selected, 1);

  // The ASSERT makes sure the band checked below belongs to the COM page, not to this one.
  ASSERT_TRUE(harness.sheet.Next());
  EXPECT_EQ(harness.sheet.com_page.Controls().band.text, kNoModemDetected);

  harness.sheet.SetActivePage(PageId::Open);
  // Going back and choosing the auto-detect entry sets NoModel again.
  harness.page().OnModemTypeSelected("AUTO-DETECT MODEM TYPE");
  EXPECT_EQ(harness.sheet.identity.model, NoModel);
}

// --- loading files --------------------------------------------------------------------------

TEST(OpenPageCommandLineTest, LoadsAnExistingFileAtTheFirstDisplayAndShowsItsTexts) {
  // A file named at start is loaded silently. Its country and model override the locale's Germany,
  // and its retry delay 7000 replaces the factory value. Loading leaves the pages unwritten, so
  // the exit question asks about the write.
  TempDir dir;
  const std::string path = dir / "plant.qmx";
  WriteFile(path, SavedConfiguration("Australia", "ORVANT-3 (Modem with RS485 Port)", 7000));
  OpenPageHarness harness("German_Germany.1252", path);

  EXPECT_TRUE(harness.ui.events.empty());
  EXPECT_EQ(harness.sheet.app.current_file_path, path);
  EXPECT_EQ(harness.sheet.app.description, "Pump station");
  EXPECT_EQ(harness.sheet.identity.model, Rs485Port);
  // The file's country and model, not the locale's, and the retry delay the file stores.
  EXPECT_EQ(harness.controls().country.SelectedText(), "Australia");
  EXPECT_EQ(harness.controls().modem_type.SelectedText(), "ORVANT-3 (Modem with RS485 Port)");
  EXPECT_EQ(harness.sheet.self_dial.current.retry_delay, 7000);
  EXPECT_EQ(harness.sheet.ExitQuestion(), "Settings have not been written. Do you wish to exit?");
}

// A file with no model and no country undoes an earlier choice of model 1. The model becomes
// NoModel and the list shows auto-detect. No country is selected (index -1) and its text is empty,
// so the locale is not applied again.
TEST(OpenPageCommandLineTest, AFileThatNamesNoModelLeavesItToDetection) {
  TempDir dir;
  const std::string path = dir / "plant.qmx";
  WriteFile(path, SavedConfiguration("", "", 1200));
  OpenPageHarness harness("German_Germany.1252");
  harness.page().OnModemTypeSelected("ORVANT-1 (Industrial Modem)");
  ASSERT_TRUE(harness.page().OpenConfigurationFile(path));

  EXPECT_EQ(harness.sheet.identity.model, NoModel);
  EXPECT_EQ(harness.controls().modem_type.SelectedText(), "AUTO-DETECT MODEM TYPE");
  // The COM page detects the modem before going on.
  EXPECT_EQ(harness.page().ModemTypeText(), "AUTO-DETECT MODEM TYPE");
  // An empty country selects none, not the locale's.
  EXPECT_EQ(harness.controls().country.selected, -1);
  EXPECT_EQ(harness.page().CountryText(), "");
}

// Names absent from the lists leave the lists as they were: Germany from the locale, and model 2
// chosen by hand. The page still holds the file's country text. The model becomes NoModel, since
// ModelFromName gives NoModel for an unknown name.
TEST(OpenPageCommandLineTest, ACountryOrModelNoListHoldsKeepsTheListsSelection) {
  TempDir dir;
  const std::string path = dir / "plant.qmx";
  WriteFile(path, SavedConfiguration("Atlantis", "ORVANT-9 (Harbour Modem)", 1200));
  OpenPageHarness harness("German_Germany.1252");
  harness.page().OnModemTypeSelected("ORVANT-2 (PLC Self-Dialing Modem)");
  ASSERT_TRUE(harness.page().OpenConfigurationFile(path));

  EXPECT_EQ(harness.controls().country.SelectedText(), "Germany");
  EXPECT_EQ(harness.controls().modem_type.SelectedText(), "ORVANT-2 (PLC Self-Dialing Modem)");
  // The page holds the file's texts, and the model follows the file's name.
  EXPECT_EQ(harness.page().CountryText(), "Atlantis");
  EXPECT_EQ(harness.sheet.identity.model, NoModel);
}

struct MissingFileCase {
  std::string name;
  std::string file;  // relative to a temporary folder; "" for the folder itself
  bool quoted;
};

class CommandLineMissingFileTest : public ::testing::TestWithParam<MissingFileCase> {};

TEST_P(CommandLineMissingFileTest, SaysFileNotFoundWithThePathAsGivenAndKeepsFactoryValues) {
  TempDir dir;
  WriteFile(dir / "plant.qmx",
            SavedConfiguration("Canada", "ORVANT-2 (PLC Self-Dialing Modem)", 900));
  // The second case quotes the path of a file that exists. The quotes stay part of the name, so it
  // is not found, and the message repeats the path with its quotes. The third case names a path
  // under a regular file.
  std::string path = GetParam().file.empty() ? dir.path() : dir / GetParam().file;
  if (GetParam().quoted) {
    path = "\"" + path + "\"";
  }
  OpenPageHarness harness("C", path);

  // Nothing loads in any case: no current path, NoModel, default-constructed self-dial settings
  // and no exit question.
  EXPECT_EQ(harness.ui.Messages(), std::vector<std::string>{"File not found: " + path});
  EXPECT_EQ(harness.sheet.app.current_file_path, "");
  EXPECT_EQ(harness.sheet.identity.model, NoModel);
  EXPECT_EQ(harness.sheet.self_dial.current, SelfDialSettings{});
  EXPECT_EQ(harness.sheet.ExitQuestion(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Paths, CommandLineMissingFileTest,
                         ::testing::Values(MissingFileCase{"Missing", "none.qmx", false},
                                           MissingFileCase{"QuotedExisting", "plant.qmx", true},
                                           MissingFileCase{"UnderAFile", "plant.qmx/x.qmx", false}),
                         [](const auto& case_info) { return case_info.param.name; });

// Something is there, but not a file a configuration can be read from: the person is told
// what stands in the way, not that nothing was found.
TEST(OpenPageCommandLineTest, FolderOrNamedPipeIsNamedAsSuch) {
  TempDir dir;
  const std::string pipe = dir / "pipe.qmx";
  // mkfifo creates a named pipe. The ASSERT stops the test if the pipe cannot be made, so no case
  // runs against a missing path.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c :
       {Case{dir.path(), "It is a folder, not a file"}, Case{pipe, "It is not a regular file"}}) {
    SCOPED_TRACE(c.path);
    OpenPageHarness harness("C", c.path);
    // Each case raises one error event that names the path and the reason, not the file-not-found
    // message, and loads nothing.
    ASSERT_EQ(harness.ui.events.size(), 1u);
    EXPECT_EQ(harness.ui.events[0].kind, "error");
    EXPECT_EQ(harness.ui.events[0].text,
              "The configuration could not be read from " + c.path + ":\n" + c.reason);
    EXPECT_EQ(harness.sheet.app.current_file_path, "");
  }
}

struct CommandLineCase {
  std::string name;
  std::vector<std::string> args;  // after the program name
  int32_t simulated_model;
  std::string file;
  bool error;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, JoinsTheArgumentsAsOnePathAfterAnySimulateOption) {
  // Each std::string in args is kept alive and never resized, so the pointers from data() stay
  // valid for the parse. data() gives a writable char* since C++17.
  std::vector<std::string> args = {"orvant-wizard"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  const WizardCommandLine parsed =
      ParseWizardCommandLine(static_cast<int>(argv.size()), argv.data());
  // From the cases: later words are joined with single blanks into one path, and quotes are kept.
  // --simulate counts only as the first word, needs a model number, and rejects 6. A leading "--"
  // word that is not an option sets error but is still copied into file. "./--help" and a
  // "--version" after --simulate are plain files.
  EXPECT_EQ(parsed.simulated_model, GetParam().simulated_model);
  EXPECT_EQ(parsed.file, GetParam().file);
  EXPECT_EQ(!parsed.error.empty(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, 0, "", false},
        CommandLineCase{"OnePath", {"/data/plant.qmx"}, 0, "/data/plant.qmx", false},
        CommandLineCase{"SplitAtBlanks", {"/data/My", "Plant.qmx"}, 0, "/data/My Plant.qmx", false},
        CommandLineCase{"QuotesKept", {"\"/data/plant.qmx\""}, 0, "\"/data/plant.qmx\"", false},
        CommandLineCase{"Simulate", {"--simulate", "3"}, 3, "", false},
        CommandLineCase{
            "SimulateWithFile", {"--simulate", "5", "/data/a", "b.qmx"}, 5, "/data/a b.qmx", false},
        CommandLineCase{"SimulateWithoutModel", {"--simulate"}, 0, "", true},
        CommandLineCase{"SimulateUnknownModel", {"--simulate", "6"}, 0, "", true},
        CommandLineCase{
            "OptionOnlyFirst", {"/data/x", "--simulate", "2"}, 0, "/data/x --simulate 2", false},
        // A first word beginning with "--" that names no file is a mistyped option.
        CommandLineCase{"HelpWithMoreIsNoFile", {"--help", "me.qmx"}, 0, "--help me.qmx", true},
        CommandLineCase{"MistypedOption", {"--versoin"}, 0, "--versoin", true},
        CommandLineCase{"HelpBehindAFolderIsAFile", {"./--help"}, 0, "./--help", false},
        CommandLineCase{"VersionAfterSimulateIsAFile",
                        {"--simulate", "1", "--version"},
                        1,
                        "--version",
                        false}),
    [](const auto& case_info) { return case_info.param.name; });

// "--help" and "--version" alone ask for the text, not for a file of that name.
TEST(CommandLineOptionsTest, HelpAndVersionAloneAreOptions) {
  struct Case {
    std::string arg;
    bool help;
    bool version;
  };
  // "--help", "-h" and "--version" on their own set a flag and leave file empty with no error.
  // "--versions" is no option, so it becomes the file and sets an error.
  for (Case c : {Case{"--help", true, false}, Case{"-h", true, false},
                 Case{"--version", false, true}, Case{"--versions", false, false}}) {
    char program[] = "orvant-wizard";
    char* argv[] = {program, c.arg.data()};
    const WizardCommandLine parsed = ParseWizardCommandLine(2, argv);
    EXPECT_EQ(parsed.show_help, c.help) << c.arg;
    EXPECT_EQ(parsed.show_version, c.version) << c.arg;
    EXPECT_EQ(parsed.file, c.help || c.version ? "" : c.arg) << c.arg;
    EXPECT_EQ(parsed.error.empty(), c.help || c.version) << c.arg;
  }
  EXPECT_NE(WizardUsage().find("Usage: orvant-wizard [--simulate N] [FILE]\n"), std::string::npos);
}

// A file whose name begins with "--" opens when it is there; the toolkit's own options are not
// mistakes of the wizard's.
TEST(CommandLineOptionsTest, AnExistingFileBeginningWithDashesIsAFile) {
  // The file is created under GoogleTest's temporary folder, and the working folder is switched so
  // the bare relative name resolves. The working folder is restored and the folder removed before
  // the checks, so a failed check cannot leave the process in the wrong folder.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "dashes";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "--plant.qmx") << "[Modem Settings]\r\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  char program[] = "orvant-wizard";
  char file[] = "--plant.qmx";
  char* argv[] = {program, file};
  const WizardCommandLine parsed = ParseWizardCommandLine(2, argv);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.file, "--plant.qmx");
  // Names with one or two dashes, such as -platform, --platform, -style=fusion and --reverse,
  // belong to the toolkit. --simulate, the mistyped --versoin, a bare "platform" and a lone "-" do
  // not.
  for (const char* option : {"-platform", "--platform", "-style=fusion", "--reverse"}) {
    EXPECT_TRUE(IsToolkitOption(option)) << option;
  }
  for (const char* option : {"--versoin", "platform", "--simulate", "-"}) {
    EXPECT_FALSE(IsToolkitOption(option)) << option;
  }
}

// A later copy hands its file to the running one, which works in another folder.
TEST(CommandLineOptionsTest, HandedOverFileIsTakenInTheStartingFolder) {
  struct Case {
    std::string file, folder, expected;
  };
  for (const Case& c :
       {Case{"plant.qmx", "/home/ann", "/home/ann/plant.qmx"},
        Case{"../b/My Plant.qmx", "/home/ann/a", "/home/ann/a/../b/My Plant.qmx"},
        Case{"plant.qmx", "/", "/plant.qmx"},
        Case{"/data/plant.qmx", "/home/ann", "/data/plant.qmx"}, Case{"", "/home/ann", ""}}) {
    // A relative name is joined to the folder with '/' and not normalised, so "../b" is kept as
    // written. The root folder gives "/plant.qmx" with no doubled slash, an absolute path is
    // returned unchanged, and an empty name stays empty.
    EXPECT_EQ(PathInFolder(c.file, c.folder), c.expected) << c.file;
  }
}

class OpenConfigurationFileTest : public testing::SheetFixture {
 protected:
  // The installation folder is the temporary folder, so the dialog's Projects path can be
  // predicted. A leased-line file for Canada with retry delay 900 is ready for each test.
  OpenConfigurationFileTest() {
    sheet.app.installation_directory = dir.path();
    WriteFile(dir / "plant.qmx",
              SavedConfiguration("Canada", "ORVANT-4 (Leased Line Industrial Modem)", 900));
  }
  TempDir dir;
};

TEST_F(OpenConfigurationFileTest, StartsInTheProjectsFolderThenAtTheCurrentFile) {
  // No choice is queued, so the dialog counts as cancelled and the call returns false.
  EXPECT_FALSE(sheet.open_page.OnOpenConfigurationFile());  // cancelled
  sheet.app.current_file_path = dir / "plant.qmx";
  sheet.open_page.OnOpenConfigurationFile();
  ASSERT_EQ(ui.file_requests.size(), 2u);
  // Without a current file, the first request starts at *.qmx in the Projects folder under the
  // installation folder. Once a current file is set, the second request starts at that file.
  EXPECT_EQ(ui.file_requests[0], (FileDialogRequest{true, "qmx", dir.path() + "/Projects/*.qmx",
                                                    "Industrial Modem Files (*.qmx)|*.qmx||", ""}));
  EXPECT_EQ(ui.file_requests[1].initial_name, dir / "plant.qmx");
}

TEST_F(OpenConfigurationFileTest, LoadsTheChosenFile) {
  // The page is marked edited before loading, yet the loaded file still sets the path, the model
  // from its name, the country, the retry delay and the exit question.
  sheet.modem.MarkEdited();
  ui.file_choices = {FileChoice{dir / "plant.qmx", ""}};
  EXPECT_TRUE(sheet.open_page.OnOpenConfigurationFile());
  EXPECT_EQ(sheet.app.current_file_path, dir / "plant.qmx");
  EXPECT_EQ(sheet.identity.model, LeasedLine);
  EXPECT_EQ(sheet.open_page.Controls().country.SelectedText(), "Canada");
  EXPECT_EQ(sheet.self_dial.current.retry_delay, 900);
  EXPECT_EQ(sheet.ExitQuestion(), "Settings have not been written. Do you wish to exit?");
}

// A name typed for a file that is not there must not pass for a configuration: nothing is
// loaded, nothing the person set is lost.
TEST_F(OpenConfigurationFileTest, ChoosingAMissingFileChangesNothing) {
  ChooseModel(SelfDialing);
  sheet.self_dial.current.first_phone_number = "5551234";
  sheet.self_dial.MarkEdited();
  sheet.app.current_file_path = dir / "plant.qmx";
  const SelfDialSettings before = sheet.self_dial.current;

  ui.file_choices = {FileChoice{dir / "typo.qmx", ""}};
  // A missing chosen file gives false and one not-found message. The current path, the model, the
  // self-dial settings and their saved flag all stay as they were.
  EXPECT_FALSE(sheet.open_page.OnOpenConfigurationFile());
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"File not found: " + dir / "typo.qmx"});
  EXPECT_EQ(sheet.app.current_file_path, dir / "plant.qmx");
  EXPECT_EQ(sheet.identity.model, SelfDialing);
  EXPECT_EQ(sheet.self_dial.current, before);
  EXPECT_EQ(sheet.self_dial.saved, 0);
}

// A later copy of the wizard hands over a file: it opens as the button opens a chosen file,
// and settings that are not saved are given up only after a Yes.
TEST_F(OpenConfigurationFileTest, HandedOverFileOpensAfterAskingWhenSettingsAreNotSaved) {
  struct Case {
    const char* name;
    bool edited;
    bool answer;
    bool loaded;
  };
  // Each case gets its own UI and sheet, so events and answers do not carry over between cases.
  for (const Case& c : {Case{"saved", false, false, true}, Case{"edited, Yes", true, true, true},
                        Case{"edited, No", true, false, false}}) {
    SCOPED_TRACE(c.name);
    RecordingUi case_ui;
    WizardSheet case_sheet(case_ui, clock, lines);
    case_sheet.LoadFactoryDefaults();
    case_sheet.Start();
    case_sheet.open_page.OnModemTypeSelected(ModelDisplayName(GeneralPurpose));
    // Next returns false once it cannot move on; the ASSERT below expects that to be the write
    // page.
    while (case_sheet.Next()) {
    }
    ASSERT_EQ(case_sheet.ActivePage(), PageId::Write);
    if (c.edited) {
      case_sheet.modem.MarkEdited();
    }
    // The queued answer is used only if a question is asked, and only the edited cases ask.
    case_ui.answers = {c.answer};

    EXPECT_EQ(case_sheet.OpenHandedOverFile(dir / "plant.qmx"), c.loaded);
    const std::vector<RecordingUi::Event> asked = {
        {"question", "Open Configuration File",
         "Settings have not been saved. Do you wish to open " + dir / "plant.qmx" + "?"}};
    // The question appears only when settings are unsaved. Answering No keeps the model and the
    // write page. A load sets the leased-line model, marks the modem page saved and returns to the
    // open page.
    EXPECT_EQ(case_ui.events, c.edited ? asked : std::vector<RecordingUi::Event>{});
    EXPECT_EQ(case_sheet.app.current_file_path, c.loaded ? dir / "plant.qmx" : "");
    EXPECT_EQ(case_sheet.identity.model, c.loaded ? LeasedLine : GeneralPurpose);
    EXPECT_EQ(case_sheet.modem.saved, c.loaded || !c.edited ? 1 : 0);
    EXPECT_EQ(case_sheet.ActivePage(), c.loaded ? PageId::Open : PageId::Write);
  }
}

TEST_F(OpenConfigurationFileTest, HandedOverMissingFileIsReportedAndChangesNothing) {
  sheet.app.current_file_path = dir / "plant.qmx";
  // A handed-over path that does not exist gets the same not-found message as the dialog and keeps
  // the current file.
  EXPECT_FALSE(sheet.OpenHandedOverFile(dir / "typo.qmx"));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"File not found: " + dir / "typo.qmx"});
  EXPECT_EQ(sheet.app.current_file_path, dir / "plant.qmx");
}

// --- help and the version text --------------------------------------------------------------

TEST(OpenPageHelpTest, DocumentationShowsTheIndexAndTheLicenceItsTopicFromOneHelpFile) {
  TempDir dir;
  WriteFile(dir / "orvant.chm", "help");
  std::vector<std::pair<std::string, HtmlHelpCall>> calls;
  // The first function gives the program's path inside the temporary folder, and the help file is
  // looked for beside it. The second function records each launch and reports success.
  HelpRouter help([&] { return dir / "orvant-wizard"; },
                  [&](const std::string& path, const HtmlHelpCall& call) {
                    calls.emplace_back(path, call);
                    return true;
                  });
  OpenPageHarness harness;
  harness.page().SetHelpRouter(&help);
  harness.page().OnRunOnlineDocumentation();
  harness.page().OnSoftwareLicense();
  // Both actions open the same help file, with different call values.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, dir / "orvant.chm");
  EXPECT_EQ(calls[0].second, (HtmlHelpCall{0x00, 0}));
  EXPECT_EQ(calls[1].first, dir / "orvant.chm");
  EXPECT_EQ(calls[1].second, (HtmlHelpCall{0x0F, 131500}));
}

TEST(OpenPageVersionTextTest, AClickRunsTheHandlerTheFrontEndGave) {
  OpenPageHarness harness;
  int clicks = 0;
  // Clicking before any handler is set does nothing. Once set, one click runs the handler exactly
  // once.
  harness.page().OnVersionTextClicked();  // nothing set: nothing happens
  harness.page().SetVersionTextClickHandler([&] { ++clicks; });
  harness.page().OnVersionTextClicked();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orvant
