/*
 * Tests the simulated modem chip's AT command handling by model and revision. It covers which
 * command lines are taken, the line-length limit, dial and answer replies, stored phone numbers as
 * AT&V shows them, the saved profile against active settings across power-on and factory reset,
 * and the advanced 56K's password gate on setup commands. A line counts as taken only when its
 * reply ends in OK, and every line the protocol encoders build for a write must be taken by the
 * model it is built for.
 */
#include "sim/modem_chip.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "protocol/command_encoders.h"

namespace orvant {
namespace {

// The line is passed without CR LF. Any reply that does not end in "\r\nOK\r\n", such as an ERROR
// reply, counts as refused.
bool Accepted(ModemChip& chip, const std::string& line) {
  const std::string answer = chip.Execute(line).bytes;
  return answer.ends_with("\r\nOK\r\n");
}

// --- which lines the chip takes --------------------------------------------------------------

struct LineCase {
  int32_t model;
  const char* revision;
  const char* line;
  bool accepted;
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, TakesTheModelsCommandsAndRefusesOthers) {
  const LineCase& c = GetParam();
  ModemChip chip(SimulatedModemVariant{c.model, c.revision});
  EXPECT_EQ(Accepted(chip, c.line), c.accepted) << c.line;
}

// Model 4 takes &L and %DC, which models 1 and 2 refuse, and model 1 refuses S89 while model 4
// refuses S24. S0=255 is taken (model 5) but S0=256 is refused, and $SB must be a valid speed:
// 9600 is taken, 1234 is not.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLines,
    ::testing::Values(
        LineCase{1, "Rev 2", "AT", true}, LineCase{1, "Rev 2", "AT&F0W0", true},
        LineCase{1, "Rev 2", "at&f0w0", true}, LineCase{1, "Rev 2", "AT&D0&K3S0=1S24=0", true},
        LineCase{2, "Rev 2", "ATE0&D0\\N0%E0%C0%E0&K4S0=3S24=30", true},
        LineCase{4, "Rev 2", "AT&D0&K3S0=1S89=0$EB0#P0", true},
        LineCase{5, "Rev 1", "ATE0&D0&C0&K4S0=255S89=255$EB1#P2", true},
        LineCase{4, "Rev 2", "AT$SB9600&W0", true},
        LineCase{1, "Rev 1", "AT+MS=11,0,9600,9600", true},
        LineCase{2, "Rev 2", "AT+MS=V34,1,300,33600", true},
        LineCase{3, "Rev 3", "AT+MS=V34,0,300,33600,300,33600", true},
        LineCase{5, "Rev 2", "ATN0+MS=V92,1,0,0,0,48000", true},
        LineCase{4, "Rev 2", "AT&L2", true}, LineCase{4, "Rev 2", "AT%DC1", true},
        LineCase{1, "Rev 2", "ATM1L2X4", true}, LineCase{1, "Rev 2", "ATS7=60S0?", true},
        // Commands of the other chip, or out of their range.
        LineCase{1, "Rev 2", "AT&L1", false}, LineCase{2, "Rev 2", "AT%DC0", false},
        LineCase{1, "Rev 2", "ATS89=0", false}, LineCase{4, "Rev 2", "ATS24=0", false},
        LineCase{1, "Rev 2", "AT$SB9600", false}, LineCase{4, "Rev 2", "AT$SB1234", false},
        LineCase{1, "Rev 2", "AT+MS=V92,1,0,0,0,56000", false},
        LineCase{1, "Rev 2", "AT+MS=V34,2,300,33600", false},
        LineCase{1, "Rev 2", "ATS0=256", false}, LineCase{1, "Rev 2", "ATE2", false},
        LineCase{1, "Rev 2", "ATI9", false}, LineCase{4, "Rev 2", "AT#SKELPWORT", false},
        LineCase{1, "Rev 2", "AT!", false}));

TEST(CommandLineTest, LineLongerThanTheBufferIsRefused) {
  ModemChip chip(SimulatedModemVariant{1});
  // The limit counts the "AT": a line of exactly kCommandLineLimit characters is taken and one
  // character more is refused.
  EXPECT_TRUE(Accepted(chip, "AT" + std::string(kCommandLineLimit - 2, 'M')));
  EXPECT_FALSE(Accepted(chip, "AT" + std::string(kCommandLineLimit - 1, 'M')));
}

TEST(CommandLineTest, DialAndAnswerGiveUpAfterTheirAttempt) {
  ModemChip chip(SimulatedModemVariant{1});
  // A dial fails with NO DIALTONE after kCallAttemptMs, and an answer attempt gives NO CARRIER.
  const AtAnswer dial = chip.Execute("ATDT5551234");
  EXPECT_EQ(dial.bytes, "\r\nNO DIALTONE\r\n");
  EXPECT_EQ(dial.delay_ms, kCallAttemptMs);
  EXPECT_EQ(chip.Execute("ATA").bytes, "\r\nNO CARRIER\r\n");
}

// The command lines that the wizard's encoders build, from the page's factory values and from a
// changed record, must all be taken by the model they are built for.
struct EncodedCase {
  int32_t model;
  const char* revision;
  bool changed;
};

class EncodedLines : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedLines, EveryLineOfAWriteIsTaken) {
  const EncodedCase& c = GetParam();
  ModemSettings modem;
  ComSettings com;
  SelfDialSettings numbers;
  numbers.first_phone_number = "5551234";
  numbers.second_phone_number = "9,5555678";
  // The changed record drives the encoders into their non-factory choices: echo off, software flow
  // control, 255 rings, fixed speed 2400, and 7 data bits with even parity.
  if (c.changed) {
    modem.disable_command_echo = 1;
    modem.disable_error_correction = 1;
    modem.disable_data_compression = 1;
    modem.ignore_carrier_detect = 1;
    modem.flow_control = "Software (Xon/Xoff)";
    modem.save_power = 1;
    modem.save_power_seconds = "255";
    modem.rings = 255;
    modem.auto_detect_speed = 0;
    modem.fixed_speed = "2400";
    modem.user_command = "M0";
    com.baud_rate = "19200";
    com.data_bits = "7";
    com.parity = "Even";
  }
  const ModemIdentity identity{c.model, 1, c.revision, 0};
  ModemChip chip(SimulatedModemVariant{c.model, c.revision});
  for (const std::string& line :
       {std::string("AT&F0W0\r\n"), BuildModemSetupString(modem, com, c.model),
        BuildSerialRateString(com, c.model), BuildPhoneString(numbers, 0),
        BuildPhoneString(numbers, 1), BuildSpeedString(modem, identity),
        BuildUserCommandString(modem), std::string("AT&W0\r\n")}) {
    if (line.empty()) {
      continue;  // no serial-rate line for models 1 to 3
    }
    ASSERT_TRUE(line.ends_with("\r\n")) << line;
    // The CR LF ending is checked and then removed, because Execute takes the bare command line.
    EXPECT_TRUE(Accepted(chip, line.substr(0, line.size() - 2))) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, EncodedLines,
    ::testing::Values(EncodedCase{1, "Rev 1", false}, EncodedCase{1, "Rev 3", true},
                      EncodedCase{2, "Rev 2", false}, EncodedCase{2, "Rev 1", true},
                      EncodedCase{3, "Rev 3", false}, EncodedCase{4, "Rev 2", false},
                      EncodedCase{4, "Rev 1", true}, EncodedCase{5, "Rev 2", true}));

// --- stored numbers and AT&V ------------------------------------------------------------------

// The stored numbers as the wizard reads them from AT&V: the line from the first "0=" to the
// next line end; the first number between "0=" and the character before "1=", the second after
// "1=", trailing blanks dropped.
std::pair<std::string, std::string> NumbersReadFrom(const std::string& reply) {
  const std::size_t start = reply.find("0=");
  if (start == std::string::npos) {
    // The marker text makes a reply with no number line fail the comparison visibly, instead of
    // reading as an empty first number.
    return {"<no 0=>", ""};
  }
  std::string line = reply.substr(start);
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::size_t second = line.find("1=");
  auto trim = [](std::string text) { return text.erase(text.find_last_not_of(" \t") + 1); };
  if (second == std::string::npos) {
    return {trim(line.substr(2)), ""};
  }
  return {trim(line.substr(2, second - 3)), trim(line.substr(second + 2))};
}

struct NumbersCase {
  const char* first;
  const char* second;
};

class StoredNumbers : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(StoredNumbers, StoredSettingsShowTheNumbersWhereTheWizardFindsThem) {
  const NumbersCase& c = GetParam();
  for (int32_t model = 1; model <= 5; ++model) {
    ModemChip chip(SimulatedModemVariant{model});
    // The numbers are stored exactly as given, including an empty first number, a dial prefix, and
    // text that begins with ATDT.
    ASSERT_TRUE(Accepted(chip, std::string("AT&Z0=") + c.first));
    ASSERT_TRUE(Accepted(chip, std::string("AT&Z1=") + c.second));
    chip.PowerOn();  // the numbers are kept without AT&W
    const std::string reply = chip.Execute("AT&V").bytes;
    EXPECT_EQ(NumbersReadFrom(reply), std::make_pair(std::string(c.first), std::string(c.second)))
        << "model " << model << "\n"
        << reply;
    EXPECT_TRUE(reply.ends_with("\r\nOK\r\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, StoredNumbers,
                         ::testing::Values(NumbersCase{"5551234", "5555678"},
                                           NumbersCase{"", "5678"}, NumbersCase{"9,5551234", ""},
                                           NumbersCase{"ATDT5551234", "0"}));

TEST(StoredNumberTest, RevisionThreeHoldsOneCharacterLess) {
  // A Rev 2 chip takes 32 digits and refuses 33. A Rev 3 chip refuses 32 and takes 31.
  const std::string number(32, '5');
  ModemChip rev2(SimulatedModemVariant{1, "Rev 2"});
  ModemChip rev3(SimulatedModemVariant{1, "Rev 3"});
  EXPECT_TRUE(Accepted(rev2, "AT&Z0=" + number));
  EXPECT_FALSE(Accepted(rev2, "AT&Z0=" + number + "5"));
  EXPECT_FALSE(Accepted(rev3, "AT&Z0=" + number));
  EXPECT_TRUE(Accepted(rev3, "AT&Z0=" + number.substr(1)));
}

TEST(ProfileTest, SavedSettingsSurvivePowerOnAndFactoryResetTouchesOnlyTheActiveOnes) {
  ModemChip chip(SimulatedModemVariant{4});
  // The settings are saved with &W0. AT&F0 then returns the active &K to 3, while the stored value
  // stays 4, and the stored settings decide BlocksAfterPowerOn.
  ASSERT_TRUE(Accepted(chip, "ATE0&K4&L2%DC1"));
  ASSERT_TRUE(Accepted(chip, "AT&W0"));
  ASSERT_TRUE(Accepted(chip, "AT&F0"));
  EXPECT_EQ(chip.Setting("&K"), 3);
  EXPECT_EQ(chip.StoredSetting("&K"), 4);
  EXPECT_TRUE(chip.BlocksAfterPowerOn());
  // Power-on loads the saved profile, so E, &L and %DC come back as they were saved rather than as
  // the factory values.
  chip.PowerOn();
  EXPECT_EQ(chip.Setting("E"), 0);
  EXPECT_EQ(chip.Setting("&L"), 2);
  EXPECT_EQ(chip.Setting("%DC"), 1);
}

// --- password and callback security of the advanced 56K modem --------------------------------

TEST(PasswordTest, SetupCommandsNeedTheValidatedPassword) {
  // Until the password is validated, every setup command is refused, including a password change
  // and callback settings.
  ModemChip chip(SimulatedModemVariant{5});
  EXPECT_FALSE(Accepted(chip, "AT#S=NEWPASS"));
  EXPECT_FALSE(Accepted(chip, "AT#S=CBS2"));
  EXPECT_FALSE(Accepted(chip, "AT#CBN0=LOCATION"));
  EXPECT_FALSE(Accepted(chip, "AT#Skelpwort"));

  // After validation, CBS2 sets callback security to 2, CBN0 sets the location password, and AT#S=
  // changes the password itself.
  EXPECT_TRUE(Accepted(chip, std::string("AT#S") + std::string(kFactoryPassword)));
  EXPECT_TRUE(Accepted(chip, "AT#S=CBS2"));
  EXPECT_TRUE(Accepted(chip, "AT#CBN0=LOCATION"));
  EXPECT_TRUE(Accepted(chip, "AT&Z0=ATDT5551234"));
  EXPECT_TRUE(Accepted(chip, "AT#S=NEWPASS"));
  EXPECT_EQ(chip.CallbackSecurity(), 2);
  EXPECT_EQ(chip.LocationPassword(), "LOCATION");

  // Power-on clears the validation. From then on only the new password unlocks the chip, and the
  // factory one is refused.
  chip.PowerOn();
  EXPECT_FALSE(chip.PasswordValidated());
  EXPECT_FALSE(Accepted(chip, std::string("AT#S") + std::string(kFactoryPassword)));
  EXPECT_TRUE(Accepted(chip, "AT#SNEWPASS"));
}

TEST(PasswordTest, WrongPasswordLocksAgainAndUnacceptableValuesAreRefused) {
  ModemChip chip(SimulatedModemVariant{5});
  ASSERT_TRUE(Accepted(chip, std::string("AT#S") + std::string(kFactoryPassword)));
  // Refused values: callback security 3, an empty password, one longer than kPasswordLimit, one
  // with a blank, and an empty location. After the wrong AT#SWRONG even the in-range CBS0 is
  // refused, and the password stays the factory one.
  EXPECT_FALSE(Accepted(chip, "AT#S=CBS3"));
  EXPECT_FALSE(Accepted(chip, "AT#S="));
  EXPECT_FALSE(Accepted(chip, "AT#S=" + std::string(kPasswordLimit + 1, 'A')));
  EXPECT_FALSE(Accepted(chip, "AT#S=TWO WORDS"));
  EXPECT_FALSE(Accepted(chip, "AT#CBN0="));
  EXPECT_FALSE(Accepted(chip, "AT#SWRONG"));
  EXPECT_FALSE(Accepted(chip, "AT#S=CBS0"));
  EXPECT_EQ(chip.Password(), kFactoryPassword);
}

}  // namespace
}  // namespace orvant
