/*
 * Drives the advanced features page of a wizard sheet against a simulated advanced 56K modem. The
 * tests check which fields and buttons are enabled as detection, password acceptance and the
 * callback switch change, and how edits are committed. They also check the exact AT lines and
 * their paired delays sent for password validation, password change and callback writes, the
 * validation report and its focus field, and when the written flags are set. A modem button shows
 * as enabled only after Detect, and the password and callback writes only after ValidatePassword
 * has succeeded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::SentCommand;
using testing::SimulatedSheet;
using Texts = std::vector<std::string>;

// The advanced features page of a sheet whose modem jobs reach a simulated advanced 56K modem
// (factory password KELPWORT).
class AdvancedPageTest : public ::testing::Test {
 protected:
  // The constructor builds the first sheet through Reset; tests that loop over cases call Reset
  // again so each case starts from a new modem and untouched settings.
  AdvancedPageTest() { Reset(); }
  // Replaces the whole simulated sheet, so commands sent, messages shown and settings changed by
  // earlier steps are gone; the faults are handed to the new sheet.
  void Reset(SimulatedFaults faults = {}) {
    modem =
        std::make_unique<SimulatedSheet>(SimulatedModemVariant{Advanced56K, "Rev 2", 0}, faults);
    sheet().identity.model = Advanced56K;
    sheet().SetActivePage(PageId::Advanced);
  }
  WizardSheet& sheet() { return modem->sheet; }
  AdvancedPage& page() { return modem->sheet.advanced_page; }
  const AdvancedPageControls& controls() { return page().Controls(); }
  AdvancedSettings& current() { return modem->sheet.advanced.current; }
  // Copies the controls as shown, edits the copy and hands it to OnAdvancedSettingChanged, the
  // path a user's edit takes, so the page itself decides what reaches current().
  template <class Edit>
  void Change(Edit edit) {
    AdvancedPageControls shown = page().Controls();
    edit(shown);
    page().OnAdvancedSettingChanged(shown);
  }
  // Reports the model as detected and refreshes the controls so their enabled states reflect the
  // found modem.
  void Detect() {
    modem->Detected(Advanced56K);
    page().RefreshAdvancedControls();
  }

  std::unique_ptr<SimulatedSheet> modem;
};

TEST_F(AdvancedPageTest, EditingAndTheModemButtonsFollowDetectionValidationAndCallback) {
  struct Case {
    bool detected;
    bool validated;
    bool callback;
    bool new_password_enabled, callback_enabled, fields_enabled;
    bool validate_button, write_password_button, write_callback_button;
  };
  // Each row reads: detected, validated, callback, then the three field states and the three
  // button states; Validate needs a modem, the writes also need acceptance, and the callback write
  // also needs the switch on.
  const std::vector<Case> cases = {
      // No modem: everything can be edited for the file, no modem button.
      {false, false, false, true, true, false, false, false, false},
      {false, false, true, true, true, true, false, false, false},
      // A modem that has not accepted the password yet: only the current password.
      {true, false, true, false, false, false, true, false, false},
      // Accepted: everything, and the buttons whose inputs are there.
      {true, true, false, true, true, false, true, true, false},
      {true, true, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.detected << c.validated << c.callback);
    Reset();
    current().new_password = "NEWPASS1";
    current().callback_security = c.callback ? 1 : 0;
    if (c.detected) {
      Detect();
    }
    if (c.validated) {
      page().ValidatePassword();
      ASSERT_TRUE(page().PasswordValidated());
    }
    page().RefreshAdvancedControls();
    // The current password field holds the factory password in every case, whether or not a modem
    // was found.
    EXPECT_TRUE(controls().validation_password == "KELPWORT");
    EXPECT_EQ(controls().new_password_enabled, c.new_password_enabled);
    EXPECT_EQ(controls().callback_security_enabled, c.callback_enabled);
    EXPECT_EQ(controls().callback_fields_enabled, c.fields_enabled);
    EXPECT_EQ(controls().validate_password_enabled, c.validate_button);
    EXPECT_EQ(controls().write_password_enabled, c.write_password_button);
    EXPECT_EQ(controls().write_callback_enabled, c.write_callback_button);
  }
}

TEST_F(AdvancedPageTest, ClearingTheCurrentPasswordDisablesValidateAtOnce) {
  Detect();
  EXPECT_TRUE(controls().validate_password_enabled);
  // Clearing the field disables Validate at once, with no refresh call, and commits the empty text
  // without marking the page written or saved.
  Change([](AdvancedPageControls& shown) { shown.validation_password.clear(); });
  EXPECT_FALSE(controls().validate_password_enabled);
  EXPECT_EQ(current().validation_password, "");
  EXPECT_EQ(sheet().advanced.written, 0);
  EXPECT_EQ(sheet().advanced.saved, 0);
}

TEST_F(AdvancedPageTest, EditsAreCommittedAsSingleLines) {
  Change([](AdvancedPageControls& shown) {
    shown.validation_password = "KELP\r\nWORT";
    shown.new_password = "NEW\rPASS";
    shown.callback_security = true;
    shown.location_password = "LOC\n";
    shown.callback_phone_number = "555\r\n1234";
    shown.block_com_port = true;
  });
  // Line breaks are dropped rather than ending the text, so "555\r\n1234" becomes "5551234"; the
  // record's fields run block_com_port, callback_security, then the four texts.
  EXPECT_EQ(current(), (AdvancedSettings{1, 1, "KELPWORT", "NEWPASS", "LOC", "5551234"}));
  EXPECT_EQ(controls().callback_phone_number, "5551234");
}

TEST_F(AdvancedPageTest, ARightPasswordIsAcceptedWithoutAMessage) {
  Detect();
  page().ValidatePassword();
  EXPECT_TRUE(page().PasswordValidated());
  EXPECT_TRUE(modem->modem.chip().PasswordValidated());
  // Validation sends the escape with its longer delay, then AT#S with the password; success shows
  // no message and leaves the saved count at zero.
  EXPECT_EQ(modem->Sent(), (std::vector<SentCommand>{{"+++", 1200}, {"AT#SKELPWORT\r\n", 750}}));
  EXPECT_TRUE(modem->ui.Messages().empty());
  EXPECT_EQ(sheet().advanced.saved, 0);
}

TEST_F(AdvancedPageTest, AWrongPasswordLeavesTheChangeButtonsDisabled) {
  current().new_password = "NEWPASS1";
  current().callback_security = 1;
  Detect();
  page().ValidatePassword();
  ASSERT_TRUE(controls().write_password_enabled && controls().write_callback_enabled);
  Change([](AdvancedPageControls& shown) { shown.validation_password = "WRONG"; });
  page().ValidatePassword();
  EXPECT_FALSE(page().PasswordValidated());
  ASSERT_EQ(modem->ui.Messages().size(), 1u);
  // The message shows the command with the password masked; the modem got the password.
  EXPECT_EQ(modem->ui.Messages()[0].rfind(
                "ERROR: Problems encountered while sending Password Validation String "
                "AT#S********\r\n\nReturn Value: ",
                0),
            0u);
  EXPECT_EQ(modem->ui.Messages()[0].find("WRONG"), std::string::npos);
  EXPECT_NE(modem->modem.Received().find("AT#SWRONG\r\n"), std::string::npos);
  // Failing after an earlier success withdraws the acceptance, so both write buttons and the new
  // password field go disabled again.
  EXPECT_FALSE(controls().write_password_enabled);
  EXPECT_FALSE(controls().write_callback_enabled);
  EXPECT_FALSE(controls().new_password_enabled);
}

TEST_F(AdvancedPageTest, AValidationThatCannotOpenThePortWithdrawsAnEarlierAcceptance) {
  current().new_password = "NEWPASS1";
  Detect();
  page().ValidatePassword();
  ASSERT_TRUE(controls().write_password_enabled);
  // Even when the port cannot be opened, the earlier acceptance is withdrawn; the message joins
  // the timeout text and the port's reason with a blank line.
  modem->lines.SetHeldByOtherProgram(true);
  page().ValidatePassword();
  EXPECT_FALSE(page().PasswordValidated());
  EXPECT_FALSE(controls().write_password_enabled);
  EXPECT_EQ(modem->ui.Messages().back(),
            "ERROR: Timeout opening COM port. Make sure the device exists and is not in use.\n\n"
            "Device or resource busy: another program holds the simulated modem's port.");
}

TEST_F(AdvancedPageTest, WritingANewPasswordMakesItTheCurrentOneForLaterWrites) {
  Detect();
  page().ValidatePassword();
  Change([](AdvancedPageControls& shown) { shown.new_password = "NEWPASS1"; });
  // ClearLog drops the validation's commands, so Sent() shows only the write: escape, AT#S= with
  // the new password, then the store command AT&W0.
  modem->modem.ClearLog();
  page().WritePassword();
  EXPECT_EQ(modem->Sent(), (std::vector<SentCommand>{
                               {"+++", 1200}, {"AT#S=NEWPASS1\r\n", 750}, {"AT&W0\r\n", 750}}));
  EXPECT_EQ(modem->ui.Messages(), (Texts{"Setup/Remote Configuration Password has been changed"}));
  EXPECT_EQ(modem->modem.chip().Password(), "NEWPASS1");
  // A successful change makes the new password the current one on the page and in current(), and
  // the acceptance stays.
  EXPECT_EQ(controls().validation_password, "NEWPASS1");
  EXPECT_EQ(current().validation_password, "NEWPASS1");
  EXPECT_TRUE(page().PasswordValidated());

  // A later model-5 write unlocks the modem with the new password.
  modem->modem.PowerCycle(modem->clock.NowMs());  // locked again
  modem->modem.ClearLog();
  EXPECT_TRUE(WriteCallbackSecurityPass(sheet().Services(), SheetWritePlan(sheet())));
  // Index 1 is the line after the escape, the unlock line of the callback pass, which must carry
  // the new password.
  EXPECT_EQ(modem->SentBytes()[1], "AT#SNEWPASS1\r\n");
}

TEST_F(AdvancedPageTest, ARefusedNewPasswordKeepsTheCurrentOne) {
  Detect();  // the modem was never unlocked, so it refuses the change
  Change([](AdvancedPageControls& shown) { shown.new_password = "NEWPASS1"; });
  page().WritePassword();
  // A refused change sends no AT&W0, shows an error instead of the success text, and leaves the
  // current password as it was.
  EXPECT_EQ(modem->SentBytes(), (Texts{"+++", "AT#S=NEWPASS1\r\n"}));
  ASSERT_EQ(modem->ui.Messages().size(), 1u);
  EXPECT_NE(modem->ui.Messages()[0], "Setup/Remote Configuration Password has been changed");
  EXPECT_EQ(current().validation_password, "KELPWORT");
  EXPECT_EQ(modem->modem.chip().Password(), "KELPWORT");
}

TEST_F(AdvancedPageTest, CallbackSettingsWriteOnlyWhatTheSwitchAsksFor) {
  const struct {
    int32_t callback;
    std::vector<SentCommand> sent;
    int32_t chip_callback;
  } cases[] = {
      {0, {{"+++", 1200}, {"AT#S=CBS0\r\n", 750}, {"AT&W0\r\n", 750}}, 0},
      {1,
       {{"+++", 1200},
        {"AT#S=CBS2\r\n", 750},
        {"AT#CBN0=PLANT7\r\n", 750},
        {"AT&Z0=ATDT5551234\r\n", 750},
        {"AT&W0\r\n", 750}},
       2},
  };
  // With callback off only CBS0 and the store are sent; with it on, CBS2 is followed by the
  // location password and a dial command built from the phone number, and the chip reports 2. The
  // written flag stays 0 either way.
  for (const auto& c : cases) {
    Reset();
    Detect();
    page().ValidatePassword();
    Change([&](AdvancedPageControls& shown) {
      shown.callback_security = c.callback != 0;
      shown.location_password = "PLANT7";
      shown.callback_phone_number = "5551234";
    });
    modem->modem.ClearLog();
    page().WriteCallbackSettings();
    EXPECT_EQ(modem->Sent(), c.sent);
    EXPECT_EQ(modem->ui.Messages(), (Texts{"Callback Information has been updated"}));
    EXPECT_EQ(modem->modem.chip().CallbackSecurity(), c.chip_callback);
    EXPECT_EQ(sheet().advanced.written, 0);
  }
}

TEST_F(AdvancedPageTest, ValidationListsTheMissingTextsInOrder) {
  const std::string heading = "The following errors were found:\n\n";
  const std::string no_password = "* The validation password must be specified.\n";
  const std::string no_location =
      "* When remote callback security is enabled, the location password must be specified.\n";
  const std::string no_phone =
      "* When remote callback security is enabled, the phone number must be specified.\n";
  struct Case {
    int32_t model;
    AdvancedSettings settings;
    std::string report;                 // empty: passes
    std::vector<SettingsField> fields;  // the setting each line names
  };
  using F = SettingsField;
  const std::vector<Case> cases = {
      {Advanced56K, AdvancedSettings{}, "", {}},
      {Advanced56K,
       {0, 1, "KELPWORT", "", "PLANT7", ""},
       heading + no_phone,
       {F::CallbackPhoneNumber}},
      {Advanced56K,
       {0, 1, "KELPWORT", "", "", ""},
       heading + no_location + no_phone,
       {F::LocationPassword, F::CallbackPhoneNumber}},
      {Advanced56K,
       {0, 1, "", "", "", ""},
       heading + no_password + no_location + no_phone,
       {F::ValidationPassword, F::LocationPassword, F::CallbackPhoneNumber}},
      {Advanced56K, {0, 0, "", "", "", ""}, heading + no_password, {F::ValidationPassword}},
      {Advanced56K, {0, 1, "KELPWORT", "", "PLANT7", "5551234"}, "", {}},
      {LeasedLine, {0, 1, "", "", "", ""}, "", {}},
      {NoModel, {0, 1, "", "", "", ""}, "", {}},
      // Every text goes into an AT line as it is: a control character is refused per field.
      {Advanced56K,
       {0, 1, "KELP\rWORT", "NEW\x1B", "PLANT\x01",
        std::string("555\0"
                    "1234",
                    8)},
       heading + "* Current Password cannot contain control characters.\n"
                 "* New Password cannot contain control characters.\n"
                 "* Location Password cannot contain control characters.\n"
                 "* Callback Phone Number cannot contain control characters.\n",
       {F::ValidationPassword, F::NewPassword, F::LocationPassword, F::CallbackPhoneNumber}},
  };
  // The cases share one sheet without Reset, so the events are cleared per case; only the
  // Advanced56K model is checked, other models pass with empty texts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    modem->ui.events.clear();
    sheet().identity.model = c.model;
    current() = c.settings;
    EXPECT_EQ(AdvancedSettingsProblems(c.settings, c.model).Fields(), c.fields);
    // Passing means an empty report; a failure shows the whole report as one message and lists the
    // fields in the same order as its lines.
    EXPECT_EQ(page().ValidateAdvancedPage(), c.report.empty());
    EXPECT_EQ(modem->ui.Messages(), c.report.empty() ? Texts{} : Texts{c.report});
    // The focus goes to the field of the first line.
    EXPECT_EQ(sheet().TakeFieldToFocus(),
              c.fields.empty() ? std::nullopt : std::optional<SettingsField>(c.fields.front()));
  }
}

// At 19200 baud every line after the escape carries 790 instead of 750; the pass ignores the new
// password text and sends block_com_port as AT%DC, which the chip stores.
TEST_F(AdvancedPageTest, TheCallbackSecurityPassUnlocksSetsCallbackAndBlockAndSaves) {
  const struct {
    AdvancedSettings settings;
    std::string baud;
    std::vector<SentCommand> sent;
  } cases[] = {
      {{0, 0, "KELPWORT", "IGNORED", "", ""},
       "9600",
       {{"+++", 1200},
        {"AT#SKELPWORT\r\n", 750},
        {"AT#S=CBS0\r\n", 750},
        {"AT%DC0\r\n", 750},
        {"AT&W0\r\n", 750}}},
      {{1, 1, "KELPWORT", "", "PLANT7", "5551234"},
       "19200",
       {{"+++", 1200},
        {"AT#SKELPWORT\r\n", 790},
        {"AT#S=CBS2\r\n", 790},
        {"AT#CBN0=PLANT7\r\n", 790},
        {"AT&Z0=ATDT5551234\r\n", 790},
        {"AT%DC1\r\n", 790},
        {"AT&W0\r\n", 790}}},
  };
  for (const auto& c : cases) {
    Reset();
    current() = c.settings;
    sheet().com.current.baud_rate = c.baud;
    EXPECT_TRUE(WriteCallbackSecurityPass(sheet().Services(), SheetWritePlan(sheet())));
    EXPECT_EQ(modem->Sent(), c.sent) << c.baud;
    EXPECT_TRUE(modem->ui.Messages().empty());
    EXPECT_EQ(modem->modem.chip().StoredSetting("%DC"), c.settings.block_com_port);
  }
}

TEST_F(AdvancedPageTest, TheWholeWriteSetsTheFlagsOnlyWhenBothPartsSucceed) {
  modem->Detected(Advanced56K);
  BuildCommandStrings(sheet());
  for (ConfigPageId page_id : kValidationOrder) {
    // The flags are cleared first, so the checks below can only pass if the whole write sets them
    // again.
    sheet().Flags(page_id).written = 0;
  }
  EXPECT_TRUE(page().WriteAdvancedModemConfiguration());
  const Texts sent = modem->SentBytes();
  // Nine lines of the general configuration, the last at index 8 being AT&W0, then the five
  // callback-pass lines, with the unlock line at index 10.
  ASSERT_EQ(sent.size(), 9u + 5u);
  EXPECT_EQ(sent[8], "AT&W0\r\n");
  EXPECT_EQ(sent[10], "AT#SKELPWORT\r\n");
  EXPECT_EQ(sheet().com.written, 1);
  EXPECT_EQ(sheet().modem.written, 1);
  EXPECT_EQ(sheet().advanced.written, 1);

  Reset();
  modem->Detected(Advanced56K);
  current().validation_password = "WRONG";
  BuildCommandStrings(sheet());
  sheet().advanced.written = 0;
  EXPECT_FALSE(page().WriteAdvancedModemConfiguration());
  // A wrong password stops the callback pass after the escape and the unlock line, shows one
  // message and leaves the advanced flag at 0.
  EXPECT_EQ(modem->SentBytes().size(), 9u + 2u);
  EXPECT_EQ(modem->ui.Messages().size(), 1u);
  EXPECT_EQ(sheet().advanced.written, 0);
}

TEST_F(AdvancedPageTest, DetectingAnotherModelMovesOnAndAModelFiveRefreshesThePage) {
  // The detect dialog is replaced by a function that reports the model; model 5 keeps this page,
  // leaves the new password disabled since nothing was validated, and fills the band text.
  sheet().SetDetectModemDialog([this] { modem->Detected(Advanced56K); });
  page().OnHeaderBandClicked();
  EXPECT_EQ(sheet().ActivePage(), PageId::Advanced);
  EXPECT_FALSE(controls().new_password_enabled);
  EXPECT_EQ(controls().band.text, "ORVANT-5 (Advanced 56K Modem), Rev 2");

  // Another model moves the sheet on to that model's page.
  sheet().SetDetectModemDialog([this] { modem->Detected(Rs485Port); });
  page().OnHeaderBandClicked();
  EXPECT_EQ(sheet().ActivePage(), PageId::Rs485);
}

}  // namespace
}  // namespace orvant
