/*
 * Tests the wizard's write page: its buttons and header band, the save-button caption, writing to
 * a simulated modem, the job-history rows a write leaves, and saving to a file. WritePageTest
 * builds on the sheet fixture, points XDG_CONFIG_HOME into a temporary folder and walks the sheet
 * to the write page with Next. WritePageBench does the same against a simulated modem and then
 * marks the model detected, which is what enables writing. Tests queue answers or file choices on
 * the recording UI before the call that consumes them, then check its events, file requests and
 * messages, or the bytes the modem received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_test_util.h"
#include "app/paths.h"
#include "file/configuration_file.h"
#include "history/job_history.h"
#include "sim/simulated_faults.h"
#include "support/sheet_fixture.h"
#include "support/simulated_sheet.h"
#include "wizard/detect_modem_dialog.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;
using app_test::WriteFile;
using testing::RecordingUi;

constexpr const char* kSaveCaption = "Save Configuration File";

class WritePageTest : public testing::SheetFixture {
 protected:
  // Members are built in declaration order, so dir exists before config_home uses it here;
  // XDG_CONFIG_HOME points inside dir for the fixture's lifetime.
  WritePageTest() : config_home("XDG_CONFIG_HOME", dir / "config") {}

  // Presses Next until the write page is active or Next refuses, so the loop body is empty on
  // purpose. The ASSERT only returns from this helper, so a page that blocks Next still lets the
  // calling test carry on.
  void GoToWritePage(int32_t model) {
    ChooseModel(model);
    while (sheet.ActivePage() != PageId::Write && sheet.Next()) {
    }
    ASSERT_EQ(sheet.ActivePage(), PageId::Write);
  }
  const WritePageControls& controls() { return sheet.write_page.Controls(); }
  // Keeps only events of kind "error", in order, so tests can count error boxes apart from
  // questions and plain messages.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const RecordingUi::Event& event : ui.events) {
      if (event.kind == "error") {
        errors.push_back(event.text);
      }
    }
    return errors;
  }

  TempDir dir;
  ScopedEnv config_home;
};

TEST_F(WritePageTest, ActivationOffersBackAndFinishAndShowsTheSaveCaption) {
  GoToWritePage(GeneralPurpose);
  // Back and Finish are on and the middle flag is off, as the test name states.
  EXPECT_EQ(sheet.Buttons(), (WizardButtons{true, false, true}));
  EXPECT_EQ(controls().save_caption, kSaveCaption);
  // With nothing detected, the band invites a click to detect.
  EXPECT_EQ(controls().band.text, "NO MODEM DETECTED. PLEASE CLICK HERE TO DETECT THE MODEM.");
}

// name becomes the test-name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct CaptionCase {
  std::string name;
  std::string path;
  std::string caption;
};

class SaveCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SaveCaptionTest, NamesTheCurrentFileOnASecondLine) {
  EXPECT_EQ(SaveButtonCaption(GetParam().path), GetParam().caption);
}

// The caption is the base text alone for an empty path. Otherwise it gets a second line, "\r (",
// the file name without its folder, and ")"; e.g. "/data/plant.qmx" gives "... File\r
// (plant.qmx)". Blanks in folder or file names are kept as they are.
INSTANTIATE_TEST_SUITE_P(Paths, SaveCaptionTest,
                         ::testing::Values(CaptionCase{"NoFile", "", "Save Configuration File"},
                                           CaptionCase{"InAFolder", "/data/plant.qmx",
                                                       "Save Configuration File\r (plant.qmx)"},
                                           CaptionCase{"Blanks",
                                                       "/home/ann/VELNOR Tools/Projects/Pump 7.qmx",
                                                       "Save Configuration File\r (Pump 7.qmx)"},
                                           CaptionCase{"NoFolder", "plant.qmx",
                                                       "Save Configuration File\r (plant.qmx)"}),
                         [](const auto& case_info) { return case_info.param.name; });

// --- the write button -----------------------------------------------------------------------

TEST_F(WritePageTest, WriteIsOfferedOnlyWhileAModemIsDetected) {
  // The model is only chosen by name here, so writing is off; the handler returns false and shows
  // nothing on the UI.
  GoToWritePage(LeasedLine);
  EXPECT_FALSE(controls().write_enabled);
  EXPECT_FALSE(sheet.write_page.OnWriteConfiguration());
  EXPECT_TRUE(ui.events.empty());

  sheet.SetDetectModemDialog([&] { sheet.identity = {LeasedLine, 1, "Rev 2", 0}; });
  sheet.write_page.OnHeaderBandClicked();
  EXPECT_TRUE(controls().write_enabled);
  EXPECT_EQ(controls().band.text, "ORVANT-4 (Leased Line Industrial Modem), Rev 2");
  EXPECT_EQ(sheet.ActivePage(), PageId::Write);

  // Choosing a model by name on the open page forgets the detection.
  sheet.SetActivePage(PageId::Open);
  ChooseModel(LeasedLine);
  sheet.SetActivePage(PageId::Write);
  EXPECT_FALSE(controls().write_enabled);
}

// A wizard on COM1 with a simulated modem of this model, walked to the write page with the
// model chosen by name, then detected.
struct WritePageBench {
  // The simulated modem reports this model and revision "Rev 2", and applies any faults given.
  explicit WritePageBench(int32_t model, SimulatedFaults faults = {})
      : sim({model, "Rev 2", 0}, std::move(faults)) {
    sim.sheet.Start();
    // The model is chosen by display name first, as a user would, before any detection.
    sim.sheet.open_page.OnModemTypeSelected(ModelDisplayName(model));
    while (sim.sheet.ActivePage() != PageId::Write && sim.sheet.Next()) {
    }
    EXPECT_EQ(sim.sheet.ActivePage(), PageId::Write);
    sim.Detected(model);
    // Set after Detected, so this firmware value holds whatever detection stored.
    sim.sheet.identity.firmware = model == SelfDialing ? 0x0106 : 0;
    // Activating the write page again recomputes its controls from the detection, as the page
    // switch in the test above shows.
    sim.sheet.SetActivePage(PageId::Write);
  }
  testing::SimulatedSheet sim;
};

TEST(WritePageWriteTest, AnInvalidSelfDialValueShowsTheSelfDialPageInsteadOfWriting) {
  WritePageBench bench(SelfDialing);
  testing::SimulatedSheet& sim = bench.sim;
  // Self-dial switched on with an empty first number is the invalid combination. The write stops
  // before anything is sent and moves to the self-dial page with a single error list.
  sim.sheet.self_dial.current.self_dial_enabled = 1;
  sim.sheet.self_dial.current.first_phone_number.clear();

  EXPECT_FALSE(sim.sheet.write_page.OnWriteConfiguration());
  EXPECT_EQ(sim.sheet.ActivePage(), PageId::SelfDial);
  ASSERT_EQ(sim.ui.Messages().size(), 1u);
  EXPECT_TRUE(sim.ui.Messages()[0].starts_with("The following errors were found:\n\n* "));
  EXPECT_TRUE(sim.SentBytes().empty());
  EXPECT_EQ(sim.sheet.self_dial.written, 1);  // untouched by a write that never started
}

TEST(WritePageWriteTest, AWriteThatSucceededLetsFinishCloseWithoutAQuestion) {
  WritePageBench bench(GeneralPurpose);
  testing::SimulatedSheet& sim = bench.sim;
  // The edit is recorded and then marked saved, so Finish is expected to close with no answer
  // queued on the UI.
  sim.sheet.modem.MarkEdited();
  sim.sheet.OnConfigurationSaved();

  EXPECT_TRUE(sim.sheet.write_page.OnWriteConfiguration());
  EXPECT_EQ(sim.ui.Messages(),
            std::vector<std::string>{"General Purpose Modem Configuration Loaded"});
  EXPECT_FALSE(sim.SentBytes().empty());
  EXPECT_TRUE(sim.sheet.Finish());
}

// The write leaves its row in the job history: the wizard, the modem as detected, the file the
// sheet names with the SHA-256 of its bytes, and whether it succeeded.
TEST(WritePageWriteTest, AWriteIsRecordedInTheJobHistory) {
  TempDir dir;
  // XDG_DATA_HOME points into dir, so HistoryDatabasePath resolves there. Opening with
  // Open::Existing relies on the write having created the database.
  ScopedEnv data_home("XDG_DATA_HOME", dir / "data");
  WritePageBench bench(GeneralPurpose);
  testing::SimulatedSheet& sim = bench.sim;
  // "abc": its SHA-256 is well known.
  WriteFile(dir / "plant.qmx", "abc");
  sim.sheet.app.current_file_path = dir / "plant.qmx";

  ASSERT_TRUE(sim.sheet.write_page.OnWriteConfiguration());
  std::vector<JobRecord> rows;
  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  // Find returns nullopt when it succeeds and fills rows.
  ASSERT_EQ(history.Find(JobFilter{}, rows), std::nullopt);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].program, "orvant-wizard");
  EXPECT_EQ(rows[0].job, "write");
  EXPECT_TRUE(rows[0].succeeded);
  EXPECT_EQ(rows[0].model, GeneralPurpose);
  EXPECT_EQ(rows[0].revision, "Rev 2");
  EXPECT_EQ(rows[0].file, dir / "plant.qmx");
  EXPECT_EQ(rows[0].file_sha256,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A write the modem refuses half-way leaves the step it stopped at; a verified write leaves its
// verify and the commands it sent.
TEST(WritePageWriteTest, TheHistoryKeepsTheFailedStepTheVerifyAndTheCommandsSent) {
  TempDir dir;
  ScopedEnv data_home("XDG_DATA_HOME", dir / "data");
  ScopedEnv config_home("XDG_CONFIG_HOME", dir / "config");
  SimulatedFaults refuses_save;
  // AddFault returns an empty message when it accepts the spec. This one makes the modem answer
  // "error" to AT&W0, the save-profile step, so the first write fails there.
  ASSERT_EQ(AddFault("error:AT&W0", refuses_save), "");
  WritePageBench bench(GeneralPurpose, refuses_save);
  testing::SimulatedSheet& sim = bench.sim;
  // This number is looked for later as "AT&Z0=5551234" in the verified write's sent commands.
  sim.sheet.self_dial.current.first_phone_number = "5551234";

  ASSERT_FALSE(sim.sheet.write_page.OnWriteConfiguration());
  // Clearing the fault commands lets the second write succeed; it runs with verify-after-writing
  // on.
  sim.modem.faults().commands.clear();
  sim.sheet.write_page.OnVerifyAfterWritingChanged(true);
  ASSERT_TRUE(sim.sheet.write_page.OnWriteConfiguration());

  std::vector<JobRecord> rows;
  JobHistory history(HistoryDatabasePath(), JobHistory::Open::Existing);
  ASSERT_EQ(history.Find(JobFilter{}, rows), std::nullopt);
  ASSERT_EQ(rows.size(), 2u);
  // The rows come back newest first, so the verified second write is rows[0].
  const JobRecord& verified = rows[0];
  const JobRecord& refused = rows[1];
  EXPECT_FALSE(refused.succeeded);
  EXPECT_EQ(refused.failed_step,
            "Writing Modem Configuration: Sending Modem Save Profile String...");
  // Only the successful write records its sent commands and a verify result. The refused write
  // records the step it stopped at instead.
  EXPECT_EQ(refused.sent_commands, std::nullopt);
  EXPECT_EQ(refused.verify, std::nullopt);
  EXPECT_TRUE(verified.succeeded);
  EXPECT_EQ(verified.failed_step, "");
  EXPECT_EQ(verified.verify, "verified");
  ASSERT_TRUE(verified.sent_commands);
  EXPECT_NE(verified.sent_commands->find("\nAT&Z0=5551234\n"), std::string::npos)
      << *verified.sent_commands;
}

// A file made for a general-purpose modem, written into the RS485/RS422 modem that the header
// band of the write page detects: the general settings are tidied for the port in use (echo
// off, no flow control) before anything is sent, as on the general modem page itself.
TEST(WritePageWriteTest, ADetectionFromTheHeaderBandTidiesTheModelPagesBeforeTheWrite) {
  // The modem is an RS485/RS422 unit, but the sheet is set up for a general-purpose model with
  // echo on and hardware flow control, which do not suit that port.
  testing::SimulatedSheet sim({Rs485Port, "Rev 2", 0x0103});
  sim.sheet.Start();
  sim.sheet.open_page.OnModemTypeSelected(ModelDisplayName(GeneralPurpose));
  sim.sheet.rs485.current.mode = "2 Wire RS485 Half Duplex";
  sim.sheet.modem.current.disable_command_echo = 0;
  sim.sheet.modem.current.flow_control = "Hardware (RTS/CTS)";
  while (sim.sheet.ActivePage() != PageId::Write && sim.sheet.Next()) {
  }
  ASSERT_EQ(sim.sheet.ActivePage(), PageId::Write);
  // A real DetectModemDialog runs against the simulated modem, so the detection goes through the
  // sheet's own path rather than setting the identity directly.
  sim.sheet.SetDetectModemDialog([&sim] {
    DetectModemDialog dialog(sim.sheet);
    dialog.OnDetectClicked();
    dialog.Close();
  });
  sim.sheet.write_page.OnHeaderBandClicked();
  ASSERT_EQ(sim.sheet.identity.model, Rs485Port);
  ASSERT_TRUE(sim.sheet.write_page.Controls().write_enabled);
  // Detection has tidied the general settings, both in the data and in the combo box on the
  // general modem page.
  EXPECT_EQ(sim.sheet.modem.current.disable_command_echo, 1);
  EXPECT_EQ(sim.sheet.modem.current.flow_control, "None");
  EXPECT_EQ(sim.sheet.general_modem_page.Controls().flow_control.SelectedText(), "None");

  // The log is cleared so only bytes from this write are searched.
  sim.modem.ClearLog();
  EXPECT_TRUE(sim.sheet.write_page.OnWriteConfiguration());
  const std::vector<std::string> sent = sim.SentBytes();
  // The tidied profile string is sent, and the string built from the untidied settings is not.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "ATE0&D0&K0S0=1S24=0\r\n"), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "AT&D0&K3S0=1S24=0\r\n"), sent.end());
}

// --- saving ---------------------------------------------------------------------------------

TEST_F(WritePageTest, SaveWithoutAFileAsksForOneAndCancellingSavesNothing) {
  // With no current file, saving opens a save dialog, not an open dialog. No file choice is
  // queued, so the dialog is cancelled: no path, no save, caption unchanged.
  GoToWritePage(GeneralPurpose);
  sheet.modem.MarkEdited();
  EXPECT_FALSE(sheet.write_page.OnSaveConfigurationFile());
  ASSERT_EQ(ui.file_requests.size(), 1u);
  EXPECT_FALSE(ui.file_requests[0].open);
  EXPECT_EQ(sheet.app.current_file_path, "");
  EXPECT_EQ(sheet.modem.saved, 0);
  EXPECT_EQ(controls().save_caption, kSaveCaption);
}

TEST_F(WritePageTest, SaveAsAddsTheExtensionTakesTheDescriptionAndNamesTheFileOnTheButton) {
  GoToWritePage(GeneralPurpose);
  sheet.modem.MarkEdited();
  sheet.app.description = "Pump station";
  // The chosen name has no extension. The dialog also returns a new two-line description with
  // CRLF.
  ui.file_choices = {FileChoice{dir / "plant", "Pump station 7\r\nNorth field"}};
  EXPECT_TRUE(sheet.write_page.OnSaveConfigurationFileAs());

  ASSERT_EQ(ui.file_requests.size(), 1u);
  // The request is a save dialog with default extension "qmx", no initial name, the file filter,
  // and the current description offered for editing.
  EXPECT_EQ(ui.file_requests[0],
            (FileDialogRequest{false, "qmx", "", "Industrial Modem Files (*.qmx)|*.qmx||",
                               "Pump station"}));
  EXPECT_EQ(sheet.app.current_file_path, dir / "plant.qmx");
  EXPECT_EQ(sheet.app.description, "Pump station 7\r\nNorth field");
  EXPECT_EQ(ReadConfigurationDescription(dir / "plant.qmx"), "Pump station 7\r\nNorth field");
  EXPECT_EQ(controls().save_caption, "Save Configuration File\r (plant.qmx)");
  EXPECT_EQ(sheet.modem.saved, 1);

  // The plain save goes to the same file without a dialog.
  sheet.modem.MarkEdited();
  // The plain save reuses the stored path, so no second file request appears; saved still reads 1.
  EXPECT_TRUE(sheet.write_page.OnSaveConfigurationFile());
  EXPECT_EQ(ui.file_requests.size(), 1u);
  EXPECT_EQ(sheet.modem.saved, 1);
}

struct InitialNameCase {
  std::string name;
  std::string current_file;  // "" for none
  std::string quillon_ini;   // "" for no file
  std::string initial_name;  // "$" stands for the temporary folder
};

class WritePageSaveAsStartTest : public WritePageTest,
                                 public ::testing::WithParamInterface<InitialNameCase> {};

// Start-up reads the installation folder from "Path32"; saving looks at "Path".
TEST_P(WritePageSaveAsStartTest, StartsAtTheCurrentFileOrInTheProjectsFolderOfPath) {
  // The ini file is written into the config directory only when the case gives contents.
  ASSERT_TRUE(MakeConfigDirectory());
  if (!GetParam().quillon_ini.empty()) {
    WriteFile(ConfigFilePath("quillon.ini"), GetParam().quillon_ini);
  }
  sheet.app.current_file_path = GetParam().current_file;
  GoToWritePage(GeneralPurpose);
  sheet.write_page.OnSaveConfigurationFileAs();
  ASSERT_EQ(ui.file_requests.size(), 1u);
  EXPECT_EQ(ui.file_requests[0].initial_name, GetParam().initial_name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritePageSaveAsStartTest,
    ::testing::Values(
        InitialNameCase{"CurrentFile", "/data/plant.qmx",
                        "[Installation Directory]\r\nPath=/srv/tools\r\n", "/data/plant.qmx"},
        InitialNameCase{"PathKey", "",
                        "[Installation Directory]\r\nPath32=/opt/other\r\nPath=/srv/tools\r\n",
                        "/srv/tools/Projects/*.qmx"},
        InitialNameCase{"OnlyPath32", "", "[Installation Directory]\r\nPath32=/opt/other\r\n", ""},
        InitialNameCase{"NoIniFile", "", "", ""}),
    [](const auto& case_info) { return case_info.param.name; });

struct FailedSaveCase {
  std::string name;
  std::string file;  // below the temporary folder
};

class WritePageFailedSaveTest : public WritePageTest,
                                public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(WritePageFailedSaveTest, SaysSoAndFinishStillAsks) {
  // notes.txt is a regular file, so a path beneath it cannot be created, just as with the missing
  // folder.
  WriteFile(dir / "notes.txt", "not a folder");
  GoToWritePage(GeneralPurpose);
  sheet.modem.MarkEdited();
  const std::string path = dir / GetParam().file;
  ui.file_choices = {FileChoice{path, ""}};
  EXPECT_FALSE(sheet.write_page.OnSaveConfigurationFileAs());

  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The error names the path and then a colon and newline; the reason after that is not checked.
  EXPECT_TRUE(errors[0].starts_with("The configuration could not be saved to " + path + ":\n"))
      << errors[0];
  EXPECT_EQ(sheet.modem.saved, 0);
  // Declining the exit question makes Finish return false; the question is then the last UI event.
  ui.answers = {false};
  EXPECT_FALSE(sheet.Finish());
  EXPECT_EQ(ui.events.back().text, "Settings have not been saved or written. Do you wish to exit?");
}

INSTANTIATE_TEST_SUITE_P(Paths, WritePageFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"MissingFolder", "missing/plant.qmx"},
                                           FailedSaveCase{"UnderARegularFile",
                                                          "notes.txt/plant.qmx"}),
                         [](const auto& case_info) { return case_info.param.name; });

TEST_F(WritePageTest, TheTerminalButtonRunsTheTerminal) {
  int runs = 0;
  sheet.SetTerminalDialog([&] { ++runs; });
  GoToWritePage(GeneralPurpose);
  sheet.write_page.OnRunTerminalEmulator();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace orvant
