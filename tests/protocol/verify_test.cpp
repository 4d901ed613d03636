/*
 * Tests the read-back verify that follows a write. Each case writes a site configuration into a
 * simulated modem of one model and runs VerifyWrite against the same WritePlan, so the verify
 * compares what the modem holds with what the plan sent. VerifiedModem ties a recording UI, a
 * virtual clock, the modem and its lines together, and WriteAndVerify always writes before it
 * verifies. Parameterized suites cover a modem that keeps everything and one that keeps a single
 * field wrongly through a named fault. Further tests call CompareWithPlan on hand-built readings,
 * check what the read-back sends, and round-trip the setup-string encoders through their decoders.
 */
#include "protocol/verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/clock.h"
#include "protocol/command_encoders.h"
#include "protocol/memory_dump.h"
#include "protocol/modem_writes.h"
#include "protocol/write_plan.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "sim/sim_line.h"
#include "sim/simulated_faults.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"

namespace orvant {
namespace {

using testing::RecordingUi;

// A configuration that sets every field a verify reads back to something other than the
// factory value, so that a field the modem drops or spoils shows.
Configuration SiteConfiguration() {
  Configuration config;
  config.self_dial.self_dial_enabled = 1;
  config.self_dial.first_phone_number = "5551234";
  config.self_dial.second_phone_number = "5559876";
  config.self_dial.dial_order = res::Text(ids::kDialSecondAfterRetries);
  config.self_dial.transmit_id = 1;
  config.self_dial.id_message = "PUMP 7";
  config.self_dial.ack_message = "OK7";
  // The wrong-field cases show 35 read back as "3.5 Sec" and 45 as "4.5 Sec", so these delays are
  // counted in tenths of a second.
  config.self_dial.send_id_delay = 35;
  config.self_dial.resend_id_count = 3;
  config.self_dial.resend_id_delay = 45;
  config.self_dial.retry_count = 4;
  // Shown as "3.00 Min (1800)". The raw count stays in the text, so a one-step change to 1801
  // still differs, although the minutes read the same.
  config.self_dial.retry_delay = 1800;
  config.self_dial.continuous_connection = 1;
  config.rs485.mode = res::Text(ids::kRs485Mode2WireRs485Half);
  config.rs485.biasing = 1;
  config.com.baud_rate = "19200";
  return config;
}

// One simulated modem of a model on COM1 under a virtual clock: the site configuration is
// written into it, then verified.
struct VerifiedModem {
  // The lines initializer uses modem and clock. It relies on the member order below, where ui,
  // clock and modem are declared before lines and so are built first.
  explicit VerifiedModem(int32_t model, SimulatedFaults faults = {})
      : modem(SimulatedModemVariant(model), std::move(faults)), lines(modem, clock) {
    // The identity takes revision and firmware from the completed variant, so the plan is made for
    // the same modem the simulation reports to be.
    const SimulatedModemVariant variant = CompleteModemVariant(SimulatedModemVariant(model));
    identity = {model, 1, variant.revision, variant.firmware};
  }

  // The plan depends on both the configuration and the identity, so different models yield
  // different slots and field lists from the same configuration.
  WritePlan Plan(Configuration config = SiteConfiguration()) const {
    return MakeWritePlan(config, identity);
  }
  // Each call builds a new JobServices over the same ui, clock and lines, so the write and the
  // later verify share one UI log and one clock.
  JobServices Services() { return {ui, clock, lines}; }
  bool Write(const WritePlan& plan) { return WriteModel(Services(), plan); }
  // A failed write is recorded as a test failure with the UI messages, but the verify still runs,
  // so its differences show what the write left behind.
  VerifyResult WriteAndVerify(const Configuration& config = SiteConfiguration()) {
    const WritePlan plan = Plan(config);
    EXPECT_TRUE(Write(plan)) << ::testing::PrintToString(ui.Messages());
    return VerifyWrite(Services(), plan);
  }

  // These members are declared in this order on purpose: lines, below, is built from modem and
  // clock and must come after them.
  RecordingUi ui;
  VirtualClock clock;
  SimulatedModem modem;
  SimulatedLines lines;
  ModemIdentity identity;
};

// Linear membership test on a name list, used where only the presence of a field matters and not
// its position.
bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// --- a modem that holds what was sent -----------------------------------------------------------

struct HeldCase {
  int32_t model;
  // EXPECT_EQ compares these lists with the result in full, so the order of the names matters as
  // well as the names themselves.
  std::vector<std::string> verified;
  std::vector<std::string> not_verifiable;
};

class VerifyHeldTest : public ::testing::TestWithParam<HeldCase> {};

// With no differences the outcome is Verified and the differences text is the single word
// "verified".
TEST_P(VerifyHeldTest, EveryFieldReadBackIsVerifiedAndTheAtSettingsAreNamedNotVerifiable) {
  const HeldCase& c = GetParam();
  VerifiedModem modem(c.model);
  const VerifyResult result = modem.WriteAndVerify();
  EXPECT_EQ(result.outcome, VerifyOutcome::Verified) << VerifyDifferencesText(result);
  EXPECT_TRUE(result.differences.empty());
  EXPECT_EQ(result.verified, c.verified);
  EXPECT_EQ(result.not_verifiable, c.not_verifiable);
  EXPECT_EQ(VerifyDifferencesText(result), "verified");
}

// Every model verifies both stored numbers, so each case's verified list ends with them.
const std::vector<std::string> kNumbers = {"First Phone #", "Second Phone #"};
// These AT strings cannot be read back from any model, so every case names them not verifiable.
const std::vector<std::string> kAtSettings = {"Modem Setup String", "Modem Speed String",
                                              "User Command String"};

// Takes the first list by value and appends the second, so it returns a new list without changing
// the shared constants.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Models 1, 4 and 5 verify only the stored numbers. Models 2 and 3 also verify their
// microcontroller fields, and 4 and 5 add their own AT strings to the not-verifiable list.
INSTANTIATE_TEST_SUITE_P(
    Models, VerifyHeldTest,
    ::testing::Values(
        HeldCase{1, kNumbers, kAtSettings},
        HeldCase{2,
                 Joined({"ID Message", "ACK Message", "Send ID Delay", "Resend ID Delay",
                         "Self-Dial Retry Delay", "Resend ID Count", "Self-Dial Retry Count",
                         "Enable Self-Dial", "Dial Order", "Block Com Port Till Connected",
                         "Continuous Connection Option", "Transmit an ID", "Baud Rate",
                         "Data Bits, Parity, Stop Bits"},
                        kNumbers),
                 kAtSettings},
        HeldCase{
            3,
            Joined({"Communication Mode", "End Station on Network (termination recommended)",
                    "Master Station on Network (biasing recommended)",
                    "Block Com Port Till Connected", "Baud Rate", "Data Bits, Parity, Stop Bits"},
                   kNumbers),
            kAtSettings},
        HeldCase{4, kNumbers,
                 Joined(kAtSettings, {"Leased Line Mode String", "Block COM Port String"})},
        HeldCase{5, kNumbers,
                 Joined(kAtSettings,
                        {"Callback Security Enable/Disable String", "Block COM Port String"})}));

// --- a modem that keeps a field wrongly -----------------------------------------------------

struct WrongCase {
  int32_t model;
  std::string fault;  // as orvant-modem-sim --fault takes it
  std::string field;
  std::string sent;
  std::string read;
};

class VerifyWrongTest : public ::testing::TestWithParam<WrongCase> {};

// The faulted field must be the only difference, and it must not also appear among the verified
// names.
TEST_P(VerifyWrongTest, TheFieldTheModemKeptWronglyIsTheOneDifference) {
  const WrongCase& c = GetParam();
  SimulatedFaults faults;
  // AddFault returns an empty string when it accepts the fault text.
  ASSERT_EQ(AddFault(c.fault, faults), "");
  VerifiedModem modem(c.model, faults);
  const VerifyResult result = modem.WriteAndVerify();
  EXPECT_EQ(result.outcome, VerifyOutcome::Different);
  ASSERT_EQ(result.differences.size(), 1u) << VerifyDifferencesText(result);
  EXPECT_EQ(result.differences[0], (FieldDifference{c.field, c.sent, c.read}));
  EXPECT_FALSE(Holds(result.verified, c.field));
}

// Each store-wrong fault moves the kept value one step: "PUMP 7" becomes "QUMP 7", 3.5 s becomes
// 3.6 s, 3 becomes 4. A drop-number:N fault empties number N (0 is the first, 1 the second), which
// reads back as "".
INSTANTIATE_TEST_SUITE_P(
    Fields, VerifyWrongTest,
    ::testing::Values(
        WrongCase{2, "store-wrong:id-message", "ID Message", "PUMP 7", "QUMP 7"},
        WrongCase{2, "store-wrong:ack-message", "ACK Message", "OK7", "PK7"},
        WrongCase{2, "store-wrong:send-id-delay", "Send ID Delay", "3.5 Sec", "3.6 Sec"},
        WrongCase{2, "store-wrong:resend-id-delay", "Resend ID Delay", "4.5 Sec", "4.6 Sec"},
        WrongCase{2, "store-wrong:retry-delay", "Self-Dial Retry Delay", "3.00 Min (1800)",
                  "3.00 Min (1801)"},
        WrongCase{2, "store-wrong:resend-id-count", "Resend ID Count", "3", "4"},
        WrongCase{2, "store-wrong:retry-count", "Self-Dial Retry Count", "4", "5"},
        WrongCase{2, "store-wrong:dial-flags", "Dial Order", "Second Number After Retries",
                  "Alternate Between 1st and 2nd"},
        WrongCase{2, "store-wrong:id-mode", "Transmit an ID", "on, waiting for the ACK Message",
                  "off"},
        WrongCase{2, "store-wrong:baud", "Baud Rate", "19200", "38400"},
        WrongCase{2, "store-wrong:format", "Data Bits, Parity, Stop Bits", "8, None, 1",
                  "8, None, 2"},
        WrongCase{3, "store-wrong:mode", "Communication Mode", "2 Wire RS485 Half Duplex",
                  "4 Wire RS485 Half Duplex"},
        WrongCase{3, "store-wrong:options", "End Station on Network (termination recommended)",
                  "off", "on"},
        WrongCase{3, "store-wrong:baud", "Baud Rate", "19200", "38400"},
        WrongCase{1, "drop-number:0", "First Phone #", "5551234", ""},
        WrongCase{2, "drop-number:1", "Second Phone #", "5559876", ""},
        WrongCase{3, "drop-number:0", "First Phone #", "5551234", ""},
        WrongCase{4, "drop-number:1", "Second Phone #", "5559876", ""},
        WrongCase{5, "drop-number:0", "First Phone #", "5551234", ""}));

// --- what the comparison makes of readings --------------------------------------------------

TEST(CompareWithPlan, AStoredNumbersReplyWithoutTheNumbersLineReadsAsNumbersNotKept) {
  // Readings with no stored numbers at all count as numbers not kept, so both come back as
  // differences with an empty read value.
  const WritePlan plan = MakeWritePlan(SiteConfiguration(), {GeneralPurpose, 1, "Rev 2", 0});
  const VerifyResult result = CompareWithPlan(plan, ModemReadings{});
  EXPECT_EQ(result.outcome, VerifyOutcome::Different);
  EXPECT_EQ(result.differences, (std::vector<FieldDifference>{{"First Phone #", "5551234", ""},
                                                              {"Second Phone #", "5559876", ""}}));
  // The text has one line per difference in the form name: sent "x", read "y". Lines are joined
  // with a newline and there is none at the end.
  EXPECT_EQ(VerifyDifferencesText(result),
            "First Phone #: sent \"5551234\", read \"\"\n"
            "Second Phone #: sent \"5559876\", read \"\"");
}

// The port fields are decoded from the plan's own final-pass string, so they match exactly and
// only the numbers' handling is tested.
TEST(CompareWithPlan, NumbersThatCouldNotBeAskedForAreNotVerifiableWithTheReason) {
  const WritePlan plan = MakeWritePlan(SiteConfiguration(), {Rs485Port, 1, "Rev 2", 0x0103});
  ModemReadings read;
  read.rs485 = DecodeRs485SetupString(plan.slots.rs485_setup_final_pass)->fields;
  // A non-empty reason moves both numbers into not_verifiable, with the reason in parentheses. The
  // outcome stays Verified because nothing differs.
  read.stored_numbers_unreadable = "blocked";
  const VerifyResult result = CompareWithPlan(plan, read);
  EXPECT_EQ(result.outcome, VerifyOutcome::Verified);
  EXPECT_FALSE(Holds(result.verified, "First Phone #"));
  EXPECT_TRUE(Holds(result.not_verifiable, "First Phone # (blocked)"));
  EXPECT_TRUE(Holds(result.not_verifiable, "Second Phone # (blocked)"));
}

// With this identity's firmware value the plan does not send the block byte, so a stored block
// byte is neither compared nor listed as verified, even with block COM port set on.
TEST(CompareWithPlan, TheBlockByteOfOldPortFirmwareIsNotCompared) {
  Configuration config = SiteConfiguration();
  config.rs485.block_com_port = 1;
  const WritePlan plan = MakeWritePlan(config, {Rs485Port, 1, "Rev 2", 0x0102});
  ModemReadings read;
  read.rs485 = DecodeRs485SetupString(plan.slots.rs485_setup_final_pass)->fields;
  read.rs485->block_byte = kRs485BlockByte;  // what the memory held before: never sent
  // The numbers match the plan, so only the block byte could make this verify differ.
  read.stored_numbers = StoredPhoneNumbers{"5551234", "5559876"};
  const VerifyResult result = CompareWithPlan(plan, read);
  EXPECT_EQ(result.outcome, VerifyOutcome::Verified) << VerifyDifferencesText(result);
  EXPECT_FALSE(Holds(result.verified, "Block Com Port Till Connected"));
}

// --- the read-back itself ---------------------------------------------------------------------

TEST(VerifyWrite, AMemoryDumpThatIsNotAnsweredFailsTheVerifyWithTheReason) {
  // The modem is built without faults. The silence fault is added only after the write, so that
  // only the verify's "M" exchange goes unanswered.
  SimulatedFaults faults;
  VerifiedModem modem(SelfDialing, faults);
  const WritePlan plan = modem.Plan();
  ASSERT_TRUE(modem.Write(plan));
  ASSERT_EQ(AddFault("silence:M", modem.modem.faults()), "");
  const VerifyResult result = VerifyWrite(modem.Services(), plan);
  EXPECT_EQ(result.outcome, VerifyOutcome::Failed);
  // A Failed outcome carries its reason in message and has no field differences. VerifyOutcomeWord
  // spells it "failed".
  EXPECT_EQ(result.message, "the self-dial microcontroller's memory could not be read");
  EXPECT_TRUE(result.differences.empty());
  EXPECT_EQ(VerifyOutcomeWord(result.outcome), "failed");
}

// With block COM port on, the verify still reads the numbers, and afterwards the microcontroller
// is left blocking as the write had set it.
TEST(VerifyWrite, ASelfDialModemThatBlocksItsPortIsReadAndLeftBlocked) {
  VerifiedModem modem(SelfDialing);
  Configuration config = SiteConfiguration();
  config.self_dial.block_com_port = 1;
  const VerifyResult result = modem.WriteAndVerify(config);
  EXPECT_EQ(result.outcome, VerifyOutcome::Verified) << VerifyDifferencesText(result);
  EXPECT_TRUE(Holds(result.verified, "First Phone #"));
  const SimulatedMicrocontroller& micro = *modem.modem.microcontroller();
  EXPECT_TRUE(micro.BlocksComPort());
}

TEST(VerifyWrite, AnRs485BlockSettingTheModemDidNotKeepDiffersAndFreesTheNumbers) {
  SimulatedFaults faults;
  // The modem keeps the block setting off. The port is therefore not blocked, the numbers stay
  // readable, and they verify while the block field is the one difference.
  ASSERT_EQ(AddFault("store-wrong:block", faults), "");
  VerifiedModem modem(Rs485Port, faults);
  Configuration config = SiteConfiguration();
  config.rs485.block_com_port = 1;
  const VerifyResult result = modem.WriteAndVerify(config);
  EXPECT_EQ(result.differences,
            (std::vector<FieldDifference>{{"Block Com Port Till Connected", "on", "off"}}));
  EXPECT_TRUE(Holds(result.verified, "First Phone #"));
}

// When the block holds, the numbers cannot be asked for, and they are named not verifiable with
// the block as the reason.
TEST(VerifyWrite, AnRs485ModemThatBlocksItsPortNamesItsNumbersNotVerifiable) {
  VerifiedModem modem(Rs485Port);
  Configuration config = SiteConfiguration();
  config.rs485.block_com_port = 1;
  const VerifyResult result = modem.WriteAndVerify(config);
  EXPECT_EQ(result.outcome, VerifyOutcome::Verified) << VerifyDifferencesText(result);
  EXPECT_TRUE(Holds(result.verified, "Block Com Port Till Connected"));
  EXPECT_TRUE(Holds(result.not_verifiable,
                    "First Phone # (the port microcontroller blocks the COM port until a "
                    "connection stands)"));
}

TEST(VerifyWrite, ReadsNothingIntoAndWritesNothingButTheReadBacksOwnStrings) {
  VerifiedModem modem(SelfDialing);
  const WritePlan plan = modem.Plan();
  ASSERT_TRUE(modem.Write(plan));
  // The log is cleared after the write, so Received holds only what the verify itself sent.
  modem.modem.ClearLog();
  VerifyWrite(modem.Services(), plan);
  // The only setup strings a verify sends are the read-back's: the record as found, with the
  // block bit off and then back as found.
  const std::string sent = modem.modem.Received();
  // Neither the ID message string, nor AT&Z (number storing), nor AT&W (save) may be sent by a
  // verify.
  EXPECT_EQ(sent.find(plan.slots.self_dial_id), std::string::npos);
  EXPECT_EQ(sent.find("AT&Z"), std::string::npos);
  EXPECT_EQ(sent.find("AT&W"), std::string::npos);
}

// --- the setup strings read back into memory fields ----------------------------------------

TEST(SetupStrings, DecodeIntoTheFieldsTheyWereBuiltFrom) {
  // Encoding a self-dial setup record and decoding it again must give back an equal record, field
  // for field.
  const SelfDialSetupRecord record{35, 45, 1800, 3, 4, 0xC2, 2, 4, 0};
  EXPECT_EQ(DecodeSelfDialSetupString(EncodeSelfDialSetupRecord(record)), record);
  // The port memory includes the block byte, so the decoder must report has_block_byte as well as
  // matching fields.
  const Rs485Memory port{1, 3, kRs485SetupConstant, 4, 2, kRs485BlockByte};
  const auto decoded = DecodeRs485SetupString(EncodeRs485Memory(port));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->fields, port);
  EXPECT_TRUE(decoded->has_block_byte);
  SelfDialSettings self_dial;
  // Trailing blanks in the ID message are not kept by the decode, so "PUMP 7  " comes back as
  // "PUMP 7".
  self_dial.id_message = "PUMP 7  ";
  EXPECT_EQ(DecodeSelfDialMessageString(BuildSelfDialIdString(self_dial)), "PUMP 7");
  // Strings that are not setup strings decode to nullopt rather than to a partly filled record.
  EXPECT_EQ(DecodeSelfDialSetupString("S0014"), std::nullopt);
  EXPECT_EQ(DecodeRs485SetupString("AT\r\n"), std::nullopt);
}

}  // namespace
}  // namespace orvant
