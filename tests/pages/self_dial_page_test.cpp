/*
 * Tests the self-dial page, its validation report, the parsers for the self-dial memory dump and
 * for the modem's stored-number line, and the self-dial write and read-back jobs. Page tests go
 * through SelfDialHarness. It holds a sheet loaded with factory values, and its Edit hands an
 * edited copy of the shown controls back to the page, as a view would. Job tests use a
 * SimulatedSheet, which logs each sent command with its wait and holds both the microcontroller's
 * memory and the modem chip's stored numbers. The read-back works on a SelfDialReadBack holding
 * copies of the sheet's COM, self-dial and identity values, which ReadSelfDialStep copies back
 * into the sheet afterwards.
 */
#include "pages/self_dial_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/scripted_line.h"
#include "pages/modem_write.h"
#include "protocol/build_command_strings.h"
#include "protocol/command_encoders.h"
#include "protocol/configuration_rules.h"
#include "protocol/modem_writes.h"
#include "protocol/read_backs.h"
#include "res/messages.h"
#include "support/sheet_fixture.h"
#include "support/simulated_sheet.h"

namespace orvant {
namespace {

using testing::NoLines;
using testing::RecordingUi;
using testing::ScriptedLines;
using testing::ScriptedModem;
using testing::SentCommand;
using testing::SimulatedSheet;

// One step of the self-dial read-back on a sheet's settings, taken back into the sheet as the
// page's read-back does.
int32_t ReadSelfDialStep(
    WizardSheet& sheet, const std::function<int32_t(const JobServices&, SelfDialReadBack&)>& step) {
  // The step works on copies of the sheet's values. The fourth member starts empty.
  SelfDialReadBack read{sheet.com.current, sheet.self_dial.current, sheet.identity, std::nullopt};
  const int32_t failure = step(sheet.Services(), read);
  // The copy-back runs whether the step failed or not, so any change a failing step made would
  // reach the sheet. The cut-off-dump test below expects the sheet to keep its factory values.
  sheet.com.current = read.com;
  sheet.self_dial.current = read.self_dial;
  sheet.identity = read.identity;
  return failure;
}

// Runs one pass of the self-dial memory read. first is passed through unchanged to
// ReadSelfDialPass.
int32_t ReadSelfDialPassOf(WizardSheet& sheet, bool first) {
  return ReadSelfDialStep(sheet, [first](const JobServices& services, SelfDialReadBack& read) {
    return ReadSelfDialPass(services, read, first);
  });
}

// Runs the modem-information read, the AT part of the read-back, and takes its results into the
// sheet.
int32_t ReadModemInformationOf(WizardSheet& sheet) {
  return ReadSelfDialStep(sheet, [](const JobServices& services, SelfDialReadBack& read) {
    return ReadModemInformation(services, read);
  });
}

// --- the page model -------------------------------------------------------------------------

// A sheet with factory values on the open page, and the person's ways through the self-dial
// page.
struct SelfDialHarness {
  // Factory values are loaded and the sheet started before the refresh, so Controls() matches the
  // factory values before any edit.
  SelfDialHarness() {
    sheet.LoadFactoryDefaults();
    sheet.Start();
    page().RefreshSelfDialControls();
  }
  SelfDialPage& page() { return sheet.self_dial_page; }
  SelfDialSettings& current() { return sheet.self_dial.current; }
  // Walks to the self-dial page of a self-dialing modem from the open page.
  void OpenSelfDialPage(const std::string& country = "Germany") {
    sheet.open_page.OnCountrySelected(country);
    sheet.open_page.OnModemTypeSelected(ModelDisplayName(SelfDialing));
    ASSERT_TRUE(sheet.Next());
    ASSERT_TRUE(sheet.Next());
    ASSERT_EQ(sheet.ActivePage(), PageId::SelfDial);
  }
  // The person edits the page: `edit` changes the controls as the view would show them.
  void Edit(const std::function<void(SelfDialPageControls&)>& edit) {
    // Starting from a copy of the shown controls means fields the lambda leaves alone reach
    // OnSelfDialSettingChanged exactly as shown.
    SelfDialPageControls shown = page().Controls();
    edit(shown);
    page().OnSelfDialSettingChanged(shown);
  }

  // Members are constructed in declaration order. The ui, the clock and the lines therefore exist
  // before the sheet that is built from them.
  RecordingUi ui;
  VirtualClock clock;
  NoLines lines;
  WizardSheet sheet{ui, clock, lines};
};

class SelfDialPageTest : public ::testing::Test, public SelfDialHarness {};

// Each case resets the settings, applies its change and refreshes, then compares the whole enable
// table. The last case lists all twelve fields by position in declaration order: only the second
// number and the dial order are off.
TEST_F(SelfDialPageTest, RefreshTidiesTheRecordAndEnablesByWhatIsOn) {
  struct Case {
    const char* name;
    std::function<void(SelfDialSettings&)> set;
    SelfDialEnabled expected;
  };
  const std::vector<Case> cases = {
      {"self-dial off: only the two boxes", [](SelfDialSettings& s) { s.transmit_id = 1; }, {}},
      {"on, no first number: no second number, no dial order",
       [](SelfDialSettings& s) { s.self_dial_enabled = 1; },
       {.first_phone_number = true,
        .transmit_id = true,
        .retry_count = true,
        .retry_delay = true,
        .continuous_connection = true}},
      {"on, two numbers, no retries: dial order on, retry delay off",
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.first_phone_number = "1";
         s.second_phone_number = "2";
         s.retry_count = 0;
       },
       {.first_phone_number = true,
        .second_phone_number = true,
        .dial_order = true,
        .transmit_id = true,
        .retry_count = true,
        .continuous_connection = true}},
      {"transmit ID without acknowledgement: no resend fields",
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.transmit_id = 1;
       },
       {.first_phone_number = true,
        .transmit_id = true,
        .id_message = true,
        .send_id_delay = true,
        .ack_message = true,
        .retry_count = true,
        .retry_delay = true,
        .continuous_connection = true}},
      {"transmit ID with acknowledgement: resend fields too",
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.transmit_id = 1;
         s.ack_message = "ACK";
       },
       {true, false, false, true, true, true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are reset to their default-constructed values first, so one case's changes
    // never carry into the next.
    current() = SelfDialSettings{};
    c.set(current());
    page().RefreshSelfDialControls();
    EXPECT_EQ(page().Controls().enabled, c.expected);
  }
}

// Clearing the first number empties the second and sets the dial order back to "First Number
// Only", both in the stored settings and in the shown list. The edit sets neither the written nor
// the saved flag.
TEST_F(SelfDialPageTest, ClearingTheFirstNumberClearsTheSecondAndTheDialOrder) {
  current().self_dial_enabled = 1;
  current().first_phone_number = "5551234";
  current().second_phone_number = "5555678";
  current().dial_order = "Alternate Between 1st and 2nd";
  page().RefreshSelfDialControls();
  Edit([](SelfDialPageControls& shown) { shown.first_phone_number.clear(); });
  EXPECT_EQ(current().second_phone_number, "");
  EXPECT_EQ(current().dial_order, "First Number Only");
  EXPECT_EQ(page().Controls().dial_order.SelectedText(), "First Number Only");
  EXPECT_EQ(sheet.self_dial.written, 0);
  EXPECT_EQ(sheet.self_dial.saved, 0);
}

// The refresh rewrites the stored resend count, not only the shown one: 7 becomes 1.
TEST_F(SelfDialPageTest, AnEmptyAcknowledgementMeansOneResend) {
  current().resend_id_count = 7;
  page().RefreshSelfDialControls();
  EXPECT_EQ(current().resend_id_count, 1);
  EXPECT_EQ(page().Controls().resend_id_count, "1");
}

// The factory delays show as "2", i.e. 20 tenths of a second and 1200 tenths for the two-minute
// retry delay. Send ID delay "2.3" seconds is stored as 23 tenths. "6553.5" becomes 65535, the
// largest 16-bit unsigned value. Retry delay "1.55" minutes is 93 seconds, stored as 930 tenths.
TEST_F(SelfDialPageTest, DelaysShowInSecondsAndMinutesAndStoreTenths) {
  page().RefreshSelfDialControls();
  EXPECT_EQ(page().Controls().send_id_delay, "2");
  EXPECT_EQ(page().Controls().retry_delay, "2");
  Edit([](SelfDialPageControls& shown) {
    shown.send_id_delay = "2.3";
    shown.resend_id_delay = "6553.5";
    shown.retry_delay = "1.55";
  });
  EXPECT_EQ(current().send_id_delay, 23);
  EXPECT_EQ(current().resend_id_delay, 65535);
  EXPECT_EQ(current().retry_delay, 930);
  EXPECT_EQ(page().Controls().send_id_delay, "2.3");
  EXPECT_EQ(page().Controls().retry_delay, "1.55");
}

TEST_F(SelfDialPageTest, AMinuteValueThatDecimalsCannotShowSurvivesOtherEdits) {
  // 1001 tenths is 100.1 seconds, a minute value the shown text can only round. The edit of
  // another field must keep the stored 1001 rather than take back the rounded display.
  current().retry_delay = 1001;  // 1.66833... minutes, from a file
  page().RefreshSelfDialControls();
  Edit([](SelfDialPageControls& shown) { shown.id_message = "PLANT 7"; });
  EXPECT_EQ(current().retry_delay, 1001);
}

// For each refused entry the page shows the message and leaves the stored settings, the shown
// controls and both flags exactly as they were.
TEST_F(SelfDialPageTest, ARefusedFieldIsReportedAndTheStoredValueStays) {
  struct Case {
    std::function<void(SelfDialPageControls&)> type;
    std::string message;
  };
  // 33 characters is one more than the 32 allowed.
  const std::string long_text(33, '5');
  const std::vector<Case> cases = {
      {[&](SelfDialPageControls& s) { s.first_phone_number = long_text; },
       "Please enter no more than 32 characters."},
      {[&](SelfDialPageControls& s) { s.id_message = long_text; },
       "Please enter no more than 32 characters."},
      {[](SelfDialPageControls& s) { s.send_id_delay = "0.9"; },
       "Please enter a number between 1 and 6553.5."},
      {[](SelfDialPageControls& s) { s.resend_id_delay = "6553.51"; },
       "Please enter a number between 1 and 6553.5."},
      {[](SelfDialPageControls& s) { s.send_id_delay = "two"; }, "Please enter a number."},
      {[](SelfDialPageControls& s) { s.resend_id_count = "0"; },
       "Please enter an integer between 1 and 255."},
      {[](SelfDialPageControls& s) { s.resend_id_count = "2.5"; }, "Please enter an integer."},
      {[](SelfDialPageControls& s) { s.retry_count = "256"; },
       "Please enter an integer between 0 and 255."},
      {[](SelfDialPageControls& s) { s.retry_count = ""; }, "Please enter an integer."},
      {[](SelfDialPageControls& s) { s.retry_delay = "100.01"; },
       "Please enter a number between 1 and 100."},
  };
  // The first edit on the page widens the retry limits; the refused edits below keep them.
  Edit([](SelfDialPageControls&) {});
  // Both flags are set to 1, so a refused edit that cleared them would be caught.
  sheet.self_dial.written = 1;
  sheet.self_dial.saved = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Events are cleared so Messages() holds only this case's message. The refresh then rebuilds
    // the shown controls from the stored values before the snapshot is taken.
    ui.events.clear();
    page().RefreshSelfDialControls();
    const SelfDialSettings before = current();
    const SelfDialPageControls shown_before = page().Controls();
    Edit(c.type);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(current(), before);
    EXPECT_EQ(page().Controls(), shown_before);
    EXPECT_EQ(sheet.self_dial.written, 1);
    EXPECT_EQ(sheet.self_dial.saved, 1);
  }
}

// Letters in phone numbers are stored upper-cased: "9w5551234" is stored as "9W5551234".
TEST_F(SelfDialPageTest, PhoneNumbersAreStoredInCapitals) {
  Edit([](SelfDialPageControls& shown) { shown.first_phone_number = "9w5551234"; });
  EXPECT_EQ(current().first_phone_number, "9W5551234");
}

// "rev 3" in lower case still counts as revision 3. The first edit is checked against the limit in
// force before it (32), so 32 digits are taken, and that same edit narrows the limit to 31. The
// second number of 32 digits is refused.
TEST_F(SelfDialPageTest, ARevision3ModemTakes31DigitsFromTheFirstEditOn) {
  sheet.identity.revision = "rev 3";
  const std::string digits_32(32, '1');
  Edit([&](SelfDialPageControls& shown) { shown.first_phone_number = digits_32; });
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(page().Controls().limits.phone_max_length, 31);
  Edit([&](SelfDialPageControls& shown) { shown.second_phone_number = digits_32; });
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Please enter no more than 31 characters."});
}

// The edit itself is always taken. The country limits are applied only when the page is left:
// Australia allows 0 to 2 retries and a retry delay of 15 to 100 minutes, Canada 0 to 14 retries,
// while 14 in the United States and 255 in Germany pass.
TEST_F(SelfDialPageTest, CountryRetryLimitsActWhenThePageIsLeftNotOnTheEdit) {
  struct Case {
    const char* country;
    const char* retry_count;
    const char* retry_delay;
    std::string message;  // empty: the page is left
  };
  const std::vector<Case> cases = {
      {"Australia", "5", "15", "Please enter an integer between 0 and 2."},
      {"Australia", "2", "14.9", "Please enter a number between 15 and 100."},
      {"Australia", "0", "1", ""},
      {"Canada", "15", "1", "Please enter an integer between 0 and 14."},
      {"United States of America", "14", "1", ""},
      {"Germany", "255", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.retry_count + " " + c.retry_delay);
    // Leaving the page moves the sheet on, so each case gets a fresh harness.
    SelfDialHarness test;
    test.OpenSelfDialPage(c.country);
    test.Edit([&](SelfDialPageControls& shown) {
      shown.retry_count = c.retry_count;
      shown.retry_delay = c.retry_delay;
    });
    EXPECT_TRUE(test.ui.Messages().empty()) << "the edit itself is taken";
    EXPECT_EQ(test.current().retry_count, std::stoi(c.retry_count));
    const bool left = test.sheet.Next();
    if (c.message.empty()) {
      EXPECT_TRUE(left);
      EXPECT_TRUE(test.ui.Messages().empty());
    } else {
      EXPECT_FALSE(left);
      EXPECT_EQ(test.sheet.ActivePage(), PageId::SelfDial);
      EXPECT_EQ(test.ui.Messages(), std::vector<std::string>{c.message});
    }
  }
}

// Australia sets the limits to a retry count of at most 2 and a minimum delay of 9000 tenths (15
// minutes). Going back and choosing Germany restores 255 and 600 tenths (1 minute); the stored
// delay is then 1200 tenths, so Next passes with no message.
TEST_F(SelfDialPageTest, AnotherCountryDropsTheRetryLimitsOfTheFormerOne) {
  OpenSelfDialPage("Australia");
  EXPECT_EQ(page().Controls().limits.retry_count_max, 2);
  EXPECT_EQ(page().Controls().limits.retry_delay_min, 9000);
  ASSERT_TRUE(sheet.Back());
  ASSERT_TRUE(sheet.Back());
  sheet.open_page.OnCountrySelected("Germany");
  ASSERT_TRUE(sheet.Next());
  ASSERT_TRUE(sheet.Next());
  ASSERT_EQ(sheet.ActivePage(), PageId::SelfDial);
  EXPECT_EQ(current().retry_delay, 1200);
  EXPECT_EQ(page().Controls().limits.retry_count_max, 255);
  EXPECT_EQ(page().Controls().limits.retry_delay_min, 600);
  EXPECT_TRUE(sheet.Next());
  EXPECT_TRUE(ui.Messages().empty());
}

// Back applies the same country check as Next: with Australia's limits, a retry count of 3 keeps
// the page open.
TEST_F(SelfDialPageTest, BackFromThePageChecksTheCountryLimitsToo) {
  OpenSelfDialPage("Australia");
  Edit([](SelfDialPageControls& shown) { shown.retry_count = "3"; });
  EXPECT_FALSE(sheet.Back());
  EXPECT_EQ(sheet.ActivePage(), PageId::SelfDial);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Please enter an integer between 0 and 2."});
}

// The refresh brings in Australia's narrower limits, so picking an acknowledgement reports the
// stored count of 5. The pick is stored all the same, and the count is left at 5.
TEST_F(SelfDialPageTest, PickingAnAcknowledgementChecksTheCountryLimitsAndStillTakesThePick) {
  OpenSelfDialPage("Australia");
  Edit([](SelfDialPageControls& shown) { shown.retry_count = "5"; });
  page().RefreshSelfDialControls();  // the page is shown again: the country narrows the limits
  page().OnAckSelected(page().Controls(), 1);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Please enter an integer between 0 and 2."});
  EXPECT_EQ(current().ack_message, "***Any Acknowledgement***");
  EXPECT_EQ(current().retry_count, 5);
}

// Entry 1 of the acknowledgement list is stored as its text, "***Any Acknowledgement***". The
// acknowledge string built from it starts with "K21".
TEST_F(SelfDialPageTest, AnyAcknowledgementIsStoredAsItsTextAndSentWithCount21) {
  page().RefreshSelfDialControls();
  page().OnAckSelected(page().Controls(), 1);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(current().ack_message, "***Any Acknowledgement***");
  EXPECT_EQ(BuildSelfDialAckString(current()).substr(0, 3), "K21");
}

// A count of 0 from a file meets a minimum of 1 until the first edit on the page, so Next is
// refused. The edit widens the minimum to 0, after which Next passes and the stored 0 is kept.
TEST_F(SelfDialPageTest, NoRetriesLeaveThePageOnlyAfterAnEditOnIt) {
  current().retry_count = 0;  // from a file or a read-back
  OpenSelfDialPage();
  EXPECT_EQ(page().Controls().limits.retry_count_min, 1);
  EXPECT_FALSE(sheet.Next());
  EXPECT_EQ(sheet.ActivePage(), PageId::SelfDial);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Please enter an integer between 1 and 255."});

  ui.events.clear();
  Edit([](SelfDialPageControls& shown) { shown.first_phone_number = "5551234"; });
  EXPECT_EQ(page().Controls().limits.retry_count_min, 0);
  EXPECT_TRUE(sheet.Next());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(current().retry_count, 0);
}

// Restore loads the factory values, and its refresh then sets the resend count to 1. The flags
// stay 0, and the message is shown once.
TEST_F(SelfDialPageTest, RestoreLoadsTheFactoryValuesAndSaysSo) {
  current().self_dial_enabled = 1;
  current().first_phone_number = "5551234";
  current().retry_count = 9;
  page().OnRestoreSelfDialDefaults();
  SelfDialSettings expected = sheet.self_dial.factory_defaults;
  expected.resend_id_count = 1;  // shown again: no acknowledgement, one resend
  EXPECT_EQ(current(), expected);
  EXPECT_EQ(sheet.self_dial.written, 0);
  EXPECT_EQ(sheet.self_dial.saved, 0);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Factory defaults have been loaded."});
}

// SelfDialSettingsProblems puts a fixed heading before the lines and returns an empty string when
// none apply. Only the self-dialing model is checked. The revision test ignores case ("REV 3").
// The firmware checks need 1.05 for continuous connect and 1.06 for the block box, and an
// undetected modem counts as firmware 0. Resend ID Count is only checked when an acknowledgement
// is set.
TEST_F(SelfDialPageTest, ValidationListsEveryProblemInOrder) {
  struct Case {
    const char* name;
    ModemIdentity identity;
    std::function<void(SelfDialSettings&)> set;
    std::string country;
    std::string lines;  // after the heading; empty: passes
  };
  // v106 is a self-dialing modem with firmware 1.06, which passes both firmware checks.
  const ModemIdentity v106{SelfDialing, 1, "Rev 2", 0x0106};
  const std::vector<Case> cases = {
      {"factory values pass", v106, [](SelfDialSettings&) {}, "Germany", ""},
      {"another model passes whatever is stored",
       {GeneralPurpose, 1, "Rev 1", 0},
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.send_id_delay = 0;
       },
       "Germany",
       ""},
      {"no number, long numbers on Rev 3",
       {SelfDialing, 1, "REV 3", 0x0106},
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.second_phone_number = std::string(32, '2');
       },
       "Germany",
       "* When self-dial is enabled, at least one phone number must be specified.\n"
       "* Second Phone Number cannot exceed 31 characters.\n"},
      {"first number of 32 digits on Rev 3",
       {SelfDialing, 1, "Rev 3", 0x0106},
       [](SelfDialSettings& s) {
         s.self_dial_enabled = 1;
         s.first_phone_number = std::string(32, '1');
       },
       "Germany",
       "* First Phone Number cannot exceed 31 characters.\n"},
      {"firmware V1.04 with continuous connection and block",
       {SelfDialing, 1, "Rev 2", 0x0104},
       [](SelfDialSettings& s) {
         s.continuous_connection = 1;
         s.block_com_port = 1;
       },
       "Germany",
       "* Continuous Connect mode requires firmware version 1.05 or greater.\n"
       "* 'Block Com Port Until Connected' requires firmware version 1.06 or greater.\n"},
      {"never detected: firmware 0",
       {SelfDialing, 0, "", 0},
       [](SelfDialSettings& s) { s.continuous_connection = 1; },
       "Germany",
       "* Continuous Connect mode requires firmware version 1.05 or greater.\n"},
      {"values from a file that the strings cannot carry", v106,
       [](SelfDialSettings& s) {
         s.send_id_delay = 70000;
         s.resend_id_delay = 5;
         s.ack_message = "OK";
         s.resend_id_count = 300;
         s.retry_count = -1;
         s.retry_delay = 60001;
         s.id_message = std::string(33, 'I');
         s.ack_message = std::string(40, 'A');
       },
       "Germany",
       "* Send ID Delay must be between 1.0 and 6553.5 seconds.\n"
       "* Resend ID Delay must be between 1.0 and 6553.5 seconds.\n"
       "* Resend ID Count must be between 1 and 255.\n"
       "* Self-Dial Retry Count must be between 0 and 255.\n"
       "* Self-Dial Retry Delay must be between 1.0 and 100.0 minutes.\n"
       "* ID Message cannot exceed 32 characters.\n"
       "* ACK Message cannot exceed 32 characters.\n"},
      {"Australian retry rules", v106,
       [](SelfDialSettings& s) {
         s.retry_count = 3;
         s.retry_delay = 1200;
       },
       "Australia",
       "* Self-Dial Retry Count must be between 0 and 2.\n"
       "* Self-Dial Retry Delay must be between 15.0 and 100.0 minutes.\n"},
      {"Canadian retry rule", v106, [](SelfDialSettings& s) { s.retry_count = 15; }, "Canada",
       "* Self-Dial Retry Count must be between 0 and 14.\n"},
      {"no resend count needed without an acknowledgement", v106,
       [](SelfDialSettings& s) { s.resend_id_count = 0; }, "Germany", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelfDialSettings settings;
    c.set(settings);
    // The country is passed in directly rather than read from the sheet, so each case can pick its
    // own retry rules.
    const std::string report = SelfDialSettingsProblems(settings, c.identity, c.country);
    EXPECT_EQ(report, c.lines.empty() ? "" : "The following errors were found:\n\n" + c.lines);
  }
}

// ValidateSelfDialPage checks the sheet's own identity and shows the whole report as one message
// before returning false.
TEST_F(SelfDialPageTest, AFailedValidationShowsOneReport) {
  sheet.identity = {SelfDialing, 1, "Rev 2", 0x0106};
  current().self_dial_enabled = 1;
  EXPECT_FALSE(page().ValidateSelfDialPage());
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"The following errors were found:\n\n* When self-dial is "
                                     "enabled, at least one phone number must be specified.\n"});
}

// --- replies the read-back parses -------------------------------------------------------------

// A self-dial memory dump: "M=" and the bytes of memory, each as two hexadecimal digits.
std::string SelfDialDump(const std::string& id, const std::string& ack, const std::string& setup,
                         int major, int minor) {
  // The layout uses a 128-byte memory. Byte 1 holds the ID length and the ID starts at byte 2;
  // byte 34 holds the acknowledgement length and the text starts at byte 35.
  std::string memory(128, '\0');
  memory[1] = static_cast<char>(id.size());
  memory.replace(2, id.size(), id);
  memory[34] = static_cast<char>(ack.size());
  memory.replace(35, ack.size(), ack);
  std::string dump = "M=";
  for (const char byte : memory) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
    dump += hex;
  }
  // Each byte takes two hex digits after "M=", so byte 68 begins at character 2 + 136 = 138. The
  // 24 setup digits cover 12 bytes.
  dump.replace(2 + 2 * 68, setup.size(), setup);  // the setup record's 24 digits from byte 68
  char version[5];
  std::snprintf(version, sizeof version, "%02X%02X", major, minor);
  // The firmware major and minor bytes sit at bytes 80 and 81, starting at character 162.
  dump.replace(2 + 2 * 80, 4, version);
  return dump + "\r\n";
}

// The ID's trailing spaces are dropped. The setup digits split as 0014, 0032 and 04B0 for the
// first three fields and one byte each after that, giving {0x14, 0x32, 0x4B0, 3, 10, 0xC2, 2, 4,
// 1}.
TEST(SelfDialMemory, TheDumpGivesMessagesSetupAndFirmware) {
  const std::string dump =
      SelfDialDump("PLANT 7  ", "***Any Acknowledgement***", "0014003204B0030AC2020401", 1, 6);
  const auto memory = ParseSelfDialMemory(dump);
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->id_message, "PLANT 7");
  EXPECT_EQ(memory->ack_message, "***Any Acknowledgement***");
  EXPECT_EQ(memory->setup, (SelfDialSetupRecord{0x14, 0x32, 0x4B0, 3, 10, 0xC2, 2, 4, 1}));
  EXPECT_EQ(memory->firmware, 0x0106);
  // Text before "M=" (an echo, a line end) does not move the fields.
  EXPECT_EQ(ParseSelfDialMemory("\r\nM\r\n" + dump), memory);
}

// 166 characters are "M=" plus 164 digits, i.e. bytes 0 to 81, ending with the firmware minor
// byte. 165 characters cut into that byte, and the parse fails.
TEST(SelfDialMemory, NoDumpOrACutOffDumpGivesNothing) {
  const std::string dump = SelfDialDump("ID", "", "0014003204B0030AC2020401", 1, 6);
  EXPECT_FALSE(ParseSelfDialMemory(""));
  EXPECT_FALSE(ParseSelfDialMemory("OKSD"));
  EXPECT_FALSE(ParseSelfDialMemory(dump.substr(0, 165)));
  EXPECT_TRUE(ParseSelfDialMemory(dump.substr(0, 166)));
}

// Both reads get the same cut-off dump. Each must report the incomplete dump, send nothing after
// "M", and leave every settings group at its factory values.
TEST(MemoryDumpReadBack, ACutOffDumpIsReportedAndNothingIsTaken) {
  // Both microcontrollers answer "@", then a dump that stops after a few bytes.
  for (const char* confirmation : {"OKSD", "OKMP"}) {
    SCOPED_TRACE(confirmation);
    RecordingUi ui;
    VirtualClock clock;
    ScriptedModem modem(clock);
    ScriptedLines lines(modem);
    WizardSheet sheet(ui, clock, lines);
    sheet.LoadFactoryDefaults();
    modem.Answer("@", confirmation, 20);
    modem.Answer("M", "M=0014001404B00102\r\n", 20);
    const bool self_dial = std::string(confirmation) == "OKSD";
    // ReadSelfDialPassOf returns 0 on success, so success is compared against 0. The RS485 read
    // returns a bool.
    const bool read = self_dial ? ReadSelfDialPassOf(sheet, true) == 0
                                : sheet.rs485_page.ReadBackRs485Parameters();
    EXPECT_FALSE(read);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{std::string(msg::kMemoryDumpIncomplete)});
    EXPECT_EQ(modem.AllWritten(), "+++@@@M");
    EXPECT_EQ(sheet.self_dial.current, sheet.self_dial.factory_defaults);
    EXPECT_EQ(sheet.rs485.current, sheet.rs485.factory_defaults);
    EXPECT_EQ(sheet.com.current, sheet.com.factory_defaults);
  }
}

// The numbers are read from the one line that holds both "0=" and "1=". Extra spaces are trimmed,
// and an empty number is kept as an empty string. Numbers on separate lines, or a reply with no
// "0=", give nothing.
TEST(StoredPhoneNumbers, TheLineFromZeroEqualsSplitsAtOneEquals) {
  struct Case {
    std::string reply;
    std::optional<StoredPhoneNumbers> expected;
  };
  const std::vector<Case> cases = {
      {"0=1234 1=5678", StoredPhoneNumbers{"1234", "5678"}},
      {"0=1234  1=5678", StoredPhoneNumbers{"1234", "5678"}},
      {"AT&V\r\n&C1 &D2\r\nTELEPHONE NUMBERS:\r\n0=9W555 1=  \r\nOK\r\n",
       StoredPhoneNumbers{"9W555", ""}},
      {"0= 1=5678\r\n", StoredPhoneNumbers{"", "5678"}},
      {"0=1234\r\n1=5678\r\n", std::nullopt},
      {"OK\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(ParseStoredPhoneNumbers(c.reply), c.expected);
  }
}

// --- the modem jobs against the simulated self-dialing modem --------------------------------

const std::vector<SentCommand> kAttention = {{"+++", 1200}, {"@", 500}, {"@", 500}, {"@", 750}};

std::vector<SentCommand> Join(std::vector<std::vector<SentCommand>> parts) {
  std::vector<SentCommand> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The fixture turns on every option, so each string and flag bit takes part. The COM settings
// differ from the factory ones. The firmware defaults to 0x0106; the parameter is only there for
// the default constructor gtest calls.
class SelfDialJobTest : public ::testing::Test {
 protected:
  explicit SelfDialJobTest(int32_t firmware = 0x0106) : sim({SelfDialing, "Rev 2", firmware}) {
    sim.Detected(SelfDialing);
    sim.sheet.identity.firmware = firmware;
    SelfDialSettings& s = sim.sheet.self_dial.current;
    s.self_dial_enabled = 1;
    s.first_phone_number = "5551234";
    s.second_phone_number = "5555678";
    s.dial_order = "Alternate Between 1st and 2nd";
    s.transmit_id = 1;
    s.id_message = "PLANT 7";
    s.ack_message = "OK7";
    s.resend_id_count = 3;
    s.retry_count = 4;
    s.retry_delay = 3000;
    s.block_com_port = 1;
    s.continuous_connection = 1;
    // The person's port settings are not those of the microcontroller.
    sim.sheet.com.current.baud_rate = "19200";
    sim.sheet.com.current.data_bits = "7";
    sim.sheet.com.current.parity = "Even";
    BuildCommandStrings(sim.sheet);
  }
  SelfDialPage& page() { return sim.sheet.self_dial_page; }
  const CommandSlots& slots() { return sim.sheet.command_slots; }
  const SimulatedMicrocontroller& microcontroller() { return *sim.modem.microcontroller(); }

  SimulatedSheet sim;
};

// The first pass sends the ID, the acknowledgement and the non-blocking setup, then X with a 3500
// wait. The block bit at memory byte 76 stays clear.
TEST_F(SelfDialJobTest, TheFirstPassSendsIdAcknowledgeAndSetupWithoutTheBlockBit) {
  ASSERT_TRUE(WriteSelfDialPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), false));
  EXPECT_EQ(sim.Sent(), Join({kAttention,
                              {{slots().self_dial_id, 500},
                               {slots().self_dial_ack, 500},
                               {slots().self_dial_setup_non_blocking, 500},
                               {"X", 3500}}}));
  EXPECT_EQ(microcontroller().Memory()[76] & kDialFlagBlockComPort, 0);
  EXPECT_TRUE(sim.ui.Messages().empty());
  const std::vector<std::string>& progress = sim.ui.progress_log;
  EXPECT_NE(std::find(progress.begin(), progress.end(), "caption:Writing Self-Dial Configuration"),
            progress.end());
}

// The final pass sends only the blocking setup, which sets the block bit at byte 76.
TEST_F(SelfDialJobTest, TheFinalPassSendsTheSetupWithTheBlockBit) {
  ASSERT_TRUE(WriteSelfDialPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), true));
  EXPECT_EQ(sim.Sent(), Join({kAttention, {{slots().self_dial_setup_blocking, 500}, {"X", 3500}}}));
  EXPECT_NE(microcontroller().Memory()[76] & kDialFlagBlockComPort, 0);
}

// The COM settings are set back to 9600, 8 data bits and no parity, and the strings rebuilt before
// the write. The general write stores both phone numbers through AT&Z0= and AT&Z1=. After the
// final pass, "+++" and AT&W0 save the profile once more.
TEST_F(SelfDialJobTest, TheModelWriteInterleavesTwoPassesWithTheGeneralWrite) {
  sim.sheet.com.current.baud_rate = "9600";
  sim.sheet.com.current.data_bits = "8";
  sim.sheet.com.current.parity = "None";
  BuildCommandStrings(sim.sheet);
  sim.sheet.com.written = sim.sheet.modem.written = sim.sheet.self_dial.written = 0;
  ASSERT_TRUE(page().WriteSelfDialModemConfiguration());
  const std::vector<std::string> sent = sim.SentBytes();
  const std::vector<std::string> expected = {
      "+++", "@", "@", "@", slots().self_dial_id, slots().self_dial_ack,
      slots().self_dial_setup_non_blocking, "X",
      // the general modem write
      "+++", "AT&F0W0\r\n", slots().setup, "AT&Z0=5551234\r\n", "AT&Z1=5555678\r\n", slots().speed,
      "AT\r\n", "AT&W0\r\n",
      // the final pass, then the profile once more
      "+++", "@", "@", "@", slots().self_dial_setup_blocking, "X", "+++", "AT&W0\r\n"};
  EXPECT_EQ(sent, expected);
  EXPECT_TRUE(sim.ui.Messages().empty());
  EXPECT_EQ(sim.sheet.com.written, 1);
  EXPECT_EQ(sim.sheet.modem.written, 1);
  EXPECT_EQ(sim.sheet.self_dial.written, 1);
  EXPECT_EQ(sim.modem.chip().StoredNumber(1), "5555678");
  EXPECT_EQ(microcontroller().Memory()[76], 0x80 | 0x40 | 3);
}

// The fault makes the modem answer the acknowledge string (the "K" command) with an error. The job
// shows one message, sends nothing after that string, leaves both flags at 0 and closes the line.
TEST_F(SelfDialJobTest, AFailingStepShowsOneMessageAndSkipsTheRest) {
  sim.modem.faults().commands.push_back({FaultKind::Error, "K"});
  sim.sheet.com.written = sim.sheet.self_dial.written = 0;
  EXPECT_FALSE(page().WriteSelfDialModemConfiguration());
  EXPECT_EQ(sim.SentBytes(), (std::vector<std::string>{"+++", "@", "@", "@", slots().self_dial_id,
                                                       slots().self_dial_ack}));
  EXPECT_EQ(sim.ui.Messages(),
            std::vector<std::string>{"ERROR: Problems encountered while sending Self-Dial "
                                     "Acknowledge String " +
                                     slots().self_dial_ack + "\nReturn Value: ERRORSD\r\n"});
  EXPECT_EQ(sim.sheet.com.written, 0);
  EXPECT_EQ(sim.sheet.self_dial.written, 0);
  EXPECT_FALSE(sim.lines.LineOpen());
}

// With the port held by another program, each of the three jobs shows the same timeout message and
// sends nothing.
TEST_F(SelfDialJobTest, APortHeldByAnotherProgramSendsNothing) {
  sim.lines.SetHeldByOtherProgram(true);
  EXPECT_FALSE(WriteSelfDialPass(sim.sheet.Services(), SheetWritePlan(sim.sheet), false));
  EXPECT_NE(ReadSelfDialPassOf(sim.sheet, true), 0);
  EXPECT_NE(ReadModemInformationOf(sim.sheet), 0);
  EXPECT_TRUE(sim.SentBytes().empty());
  const std::string timeout =
      "ERROR: Timeout opening COM port. Make sure the device exists and is not in use.\n\n"
      "Device or resource busy: another program holds the simulated modem's port.";
  EXPECT_EQ(sim.ui.Messages(), std::vector<std::string>(3, timeout));
}

// After a full write, the sheet's settings, identity and baud rate are overwritten. The read-back
// must then restore them from the microcontroller and from the modem's AT replies, without setting
// the written flag. The stored delay of 3000 tenths shows as "5" minutes.
TEST_F(SelfDialJobTest, ReadBackTakesTheMicrocontrollerSettingsAndTheStoredNumbers) {
  sim.sheet.com.current.baud_rate = "9600";
  sim.sheet.com.current.data_bits = "8";
  sim.sheet.com.current.parity = "None";
  BuildCommandStrings(sim.sheet);
  ASSERT_TRUE(page().WriteSelfDialModemConfiguration());
  const SelfDialSettings written = sim.sheet.self_dial.current;
  sim.sheet.self_dial.current = SelfDialSettings{};
  sim.sheet.identity = {SelfDialing, 0, "", 0};
  sim.sheet.com.current.baud_rate = "2400";
  sim.sheet.self_dial.written = 0;
  sim.modem.ClearLog();
  sim.ui.events.clear();

  ASSERT_TRUE(page().ReadBackSelfDialParameters());

  // The block bit comes off for the AT reads and goes back on at the end.
  SelfDialSetupRecord record =
      MakeSelfDialSetupRecord(written, sim.sheet.com.current, 0x0106, true);
  const std::string blocked = EncodeSelfDialSetupRecord(record);
  record.dial_flags &= ~kDialFlagBlockComPort;
  const std::string unblocked = EncodeSelfDialSetupRecord(record);
  EXPECT_EQ(sim.Sent(), Join({kAttention,
                              {{"M", 500}, {unblocked, 500}, {"X", 3000}},
                              {{"+++", 1200}, {"ATI3\r\n", 300}, {"AT&V\r\n", 1000}},
                              kAttention,
                              {{"M", 500}, {unblocked, 500}, {blocked, 500}, {"X", 3000}}}));
  EXPECT_EQ(microcontroller().Memory()[76], 0x80 | 0x40 | 3);

  SelfDialSettings expected = written;
  expected.retry_enabled = 0;  // not part of the microcontroller's memory
  EXPECT_EQ(sim.sheet.self_dial.current, expected);
  EXPECT_EQ(sim.sheet.com.current.baud_rate, "9600");
  EXPECT_EQ(sim.sheet.identity, (ModemIdentity{SelfDialing, 1, "Rev 2", 0x0106}));
  EXPECT_EQ(sim.ui.Messages(), std::vector<std::string>{std::string(msg::kSelfDialReadBackDone)});
  EXPECT_EQ(sim.sheet.self_dial.written, 0);
  EXPECT_EQ(page().Controls().retry_delay, "5");
}

// With the revision set to "Unknown", the information read takes "Rev 3" from the modem's ATI3
// reply. It sends no "@" and no "M", only "+++", ATI3 and AT&V.
TEST_F(SelfDialJobTest, TheModemInformationFollowsTheRevisionRule) {
  SimulatedSheet rev3({SelfDialing, "Rev 3", 0x0106});
  rev3.sheet.identity.revision = "Unknown";
  EXPECT_EQ(ReadModemInformationOf(rev3.sheet), 0);
  EXPECT_EQ(rev3.sheet.identity.revision, "Rev 3");
  // The modem's stored numbers are empty: the line "0= 1=" empties the page's numbers.
  EXPECT_EQ(rev3.sheet.self_dial.current.first_phone_number, "");
  EXPECT_EQ(rev3.SentBytes(), (std::vector<std::string>{"+++", "ATI3\r\n", "AT&V\r\n"}));
}

// A reply without a dump ends the read quietly: no message is shown, nothing is sent after "M" and
// the settings are unchanged.
TEST_F(SelfDialJobTest, AMemoryReplyWithoutADumpEndsTheReadQuietly) {
  sim.modem.faults().commands.push_back({FaultKind::Garbage, "M"});
  const SelfDialSettings before = sim.sheet.self_dial.current;
  EXPECT_FALSE(page().ReadBackSelfDialParameters());
  EXPECT_EQ(sim.SentBytes(), (std::vector<std::string>{"+++", "@", "@", "@", "M"}));
  EXPECT_TRUE(sim.ui.Messages().empty());
  EXPECT_EQ(sim.sheet.self_dial.current, before);
}

}  // namespace
}  // namespace orvant
