/*
 * Unit tests for the encoders behind the command slots. They cover the AT lines (setup, serial
 * rate, speed, stored numbers, user command), the hex records for the self-dial controller and
 * RS485 port, and the checksum and port-code helpers. Each encoder takes settings structs plus a
 * model number or identity and returns a string or record. The tests build small inputs with Com
 * and Identity and compare exact outputs. Case tables with SCOPED_TRACE pin down the rules:
 * case-insensitive text matches, clamping into field widths, CR/LF stripped from user texts, and
 * firmware thresholds that add bits or bytes.
 */
#include "protocol/command_encoders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/rs485_setup_string.h"

namespace orvant {
namespace {

// n byte positions holding 0.
std::string Zeros(int n) {
  // Each byte position is two hex digits, so n bytes give 2n zero characters; for example,
  // Zeros(29) is 58 characters.
  return std::string(static_cast<std::size_t>(n) * 2, '0');
}

ComSettings Com(const std::string& baud, const std::string& data, const std::string& parity,
                const std::string& stop) {
  ComSettings com;
  com.baud_rate = baud;
  com.data_bits = data;
  com.parity = parity;
  com.stop_bits = stop;
  return com;
}

// firmware defaults to 0, the value these tests use for firmware that was not read.
ModemIdentity Identity(int32_t model, const std::string& revision, int32_t firmware = 0) {
  ModemIdentity identity;
  identity.model = model;
  identity.revision = revision;
  identity.firmware = firmware;
  return identity;
}

// --- setup line -------------------------------------------------------------------------------

TEST(ModemSetupStringTest, FactoryValuesOnEachModelFamily) {
  // Default-constructed settings hold the factory values; the default port yields the 8N1 framing
  // item $EB0#P0.
  const ModemSettings factory;
  const ComSettings com_8n1;
  EXPECT_EQ(BuildModemSetupString(factory, com_8n1, GeneralPurpose), "AT&D0&K3S0=1S24=0\r\n");
  // Compared with the general model, the only change is register S89 instead of S24, plus the
  // framing item.
  EXPECT_EQ(BuildModemSetupString(factory, com_8n1, LeasedLine), "AT&D0&K3S0=1S89=0$EB0#P0\r\n");
}

TEST(ModemSetupStringTest, EveryItemInOrder) {
  ModemSettings modem;
  modem.ignore_dtr = 1;
  modem.auto_answer = 1;
  modem.rings = 3;
  modem.disable_command_echo = 1;
  modem.disable_error_correction = 1;
  modem.disable_data_compression = 1;
  modem.flow_control = "Software (Xon/Xoff)";
  modem.save_power = 1;
  modem.save_power_seconds = "30";
  // Item order: E0, &D0, optional &C0, the error-correction and compression items, &K, S0=rings,
  // then the power-save register holding save_power_seconds.
  EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), SelfDialing),
            "ATE0&D0\\N0%E0%C0%E0&K4S0=3S24=30\r\n");

  // &C0 follows &D0 when ignore_carrier_detect is set, as shown here for the advanced model.
  modem.ignore_carrier_detect = 1;
  EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), Advanced56K),
            "ATE0&D0&C0\\N0%E0%C0%E0&K4S0=3S89=30$EB0#P0\r\n");
}

TEST(ModemSetupStringTest, AutoAnswerOffLeavesOutTheRingsItem) {
  ModemSettings modem;
  modem.auto_answer = 0;
  modem.rings = 7;
  // With auto_answer off, no S0 item is written, even though rings holds 7.
  EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), GeneralPurpose), "AT&D0&K3S24=0\r\n");
}

TEST(ModemSetupStringTest, FlowControlIsComparedWithoutCase) {
  struct Case {
    std::string flow;
    std::string expected;
  };
  // Only the three known texts match, ignoring case. Any other text, including a bare Hardware or
  // an empty string, adds no &K item at all.
  const std::vector<Case> cases = {
      {"None", "AT&K0S0=1S24=0\r\n"},
      {"NONE", "AT&K0S0=1S24=0\r\n"},
      {"hardware (rts/cts)", "AT&K3S0=1S24=0\r\n"},
      {"Software (XON/XOFF)", "AT&K4S0=1S24=0\r\n"},
      {"Hardware", "ATS0=1S24=0\r\n"},
      {"", "ATS0=1S24=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    ModemSettings modem;
    // ignore_dtr is cleared so that &D0 is absent and only the flow item varies between rows.
    modem.ignore_dtr = 0;
    modem.flow_control = c.flow;
    EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), Rs485Port), c.expected);
  }
}

TEST(ModemSetupStringTest, FramingItemOfLeasedLineAndAdvancedModems) {
  struct Case {
    std::string data;
    std::string parity;
    std::string stop;
    std::string framing;
  };
  // The stop bits never change the item. Eight bits with Mark or Space give no item. Eight bits
  // with Even or Odd set $EB1, and seven bits with Mark set $EB1. #P is 2 for even, 1 for odd, and
  // 0 otherwise; unknown parity counts as even.
  const std::vector<Case> cases = {
      {"8", "None", "1", "$EB0#P0"},  {"8", "None", "2", "$EB0#P0"},
      {"7", "None", "2", "$EB0#P0"},  {"8", "Even", "1", "$EB1#P2"},
      {"8", "Odd", "2", "$EB1#P1"},   {"8", "Mark", "1", ""},
      {"8", "Space", "2", ""},        {"7", "Even", "1", "$EB0#P2"},
      {"7", "Odd", "1", "$EB0#P1"},   {"7", "Mark", "2", "$EB1#P0"},
      {"7", "Space", "1", "$EB0#P0"}, {"7", "Bogus", "1", "$EB0#P2"},  // unknown parity: even
  };
  ModemSettings modem;
  modem.ignore_dtr = 0;
  modem.auto_answer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + c.parity + c.stop);
    const ComSettings com = Com("9600", c.data, c.parity, c.stop);
    EXPECT_EQ(BuildModemSetupString(modem, com, LeasedLine), "AT&K3S89=0" + c.framing + "\r\n");
    EXPECT_EQ(BuildModemSetupString(modem, com, Advanced56K), "AT&K3S89=0" + c.framing + "\r\n");
    // The general model never gets a framing item, whatever the port format.
    EXPECT_EQ(BuildModemSetupString(modem, com, GeneralPurpose), "AT&K3S24=0\r\n");
  }
}

TEST(ModemSetupStringTest, RingsOutsideOneTo255AreClampedIntoTheRegister) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "S0=1"}, {-4, "S0=1"}, {255, "S0=255"}, {256, "S0=255"}, {100000, "S0=255"}};
  // The rings value is clamped into 1..255; for example, 0 and -4 become S0=1, and 100000 becomes
  // S0=255.
  for (const auto& [rings, item] : cases) {
    SCOPED_TRACE(rings);
    ModemSettings modem;
    modem.ignore_dtr = 0;
    modem.rings = rings;
    EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), GeneralPurpose),
              "AT&K3" + item + "S24=0\r\n");
  }
}

TEST(ModemSetupStringTest, LineBreaksInThePowerSaveTimeCannotEndTheLine) {
  ModemSettings modem;
  modem.ignore_dtr = 0;
  modem.save_power = 1;
  modem.save_power_seconds = "10\r\nATH";
  // CR and LF are removed and the remaining characters kept, so the injected ATH stays inside the
  // register value of a single line.
  EXPECT_EQ(BuildModemSetupString(modem, ComSettings(), GeneralPurpose), "AT&K3S0=1S24=10ATH\r\n");
}

// --- serial-rate line -------------------------------------------------------------------------

TEST(SerialRateStringTest, OnlyLeasedLineAndAdvancedModemsGetOne) {
  const ComSettings at9600 = Com("9600", "8", "None", "1");
  const ComSettings at57600 = Com("57600", "8", "None", "1");
  // Models without a serial-rate command, NoModel included, get an empty string, which leaves
  // their slot empty.
  for (const int32_t model : {NoModel, GeneralPurpose, SelfDialing, Rs485Port}) {
    EXPECT_EQ(BuildSerialRateString(at9600, model), "") << model;
  }
  for (const int32_t model : {LeasedLine, Advanced56K}) {
    EXPECT_EQ(BuildSerialRateString(at9600, model), "AT$SB9600&W0\r\n") << model;
    // 57600 gives a bare AT line instead of AT$SB57600&W0; 115200 still gets the full command
    // below.
    EXPECT_EQ(BuildSerialRateString(at57600, model), "AT\r\n") << model;
  }
  EXPECT_EQ(BuildSerialRateString(Com("115200", "8", "None", "1"), LeasedLine),
            "AT$SB115200&W0\r\n");
}

// --- speed line -------------------------------------------------------------------------------

TEST(SpeedStringTest, EveryRowOfTheSpeedTables) {
  struct Case {
    int32_t model;
    std::string revision;
    bool automatic;
    std::string speed;  // the fixed speed, or the auto-detect maximum
    std::string line;   // without the line end
  };
  // Rev 1 uses numeric modulation codes, Rev 2 uses V names, and Rev 3 uses a six-field range.
  // Auto mode keeps flag 1 only on some rows. Leased and advanced models ignore the revision, use
  // V92 from 14400 up, cap 33600 at 31200, and switch to the ATN form at 48000 and above or for
  // non-numeric text.
  const std::vector<Case> cases = {
      // Revision 1.
      {GeneralPurpose, "Rev 1", false, "300", "AT+MS=0,0,300,300"},
      {GeneralPurpose, "Rev 1", true, "300", "AT+MS=0,1,300,300"},
      {GeneralPurpose, "Rev 1", false, "1200", "AT+MS=2,0,1200,1200"},
      {GeneralPurpose, "Rev 1", true, "1200", "AT+MS=2,0,1200,1200"},
      {GeneralPurpose, "Rev 1", false, "14400", "AT+MS=11,0,14400,14400"},
      {GeneralPurpose, "Rev 1", true, "33600", "AT+MS=11,1,300,33600"},
      // Revision 2.
      {SelfDialing, "Rev 2", false, "300", "AT+MS=V21,0,300,300"},
      {SelfDialing, "Rev 2", true, "300", "AT+MS=V21,1,300,300"},
      {SelfDialing, "Rev 2", false, "1200", "AT+MS=V22B,0,1200,1200"},
      {SelfDialing, "Rev 2", true, "1200", "AT+MS=V22B,0,1200,1200"},
      {SelfDialing, "Rev 2", false, "9600", "AT+MS=V34,0,9600,9600"},
      {SelfDialing, "Rev 2", true, "33600", "AT+MS=V34,1,300,33600"},
      // Revision 3.
      {Rs485Port, "Rev 3", false, "300", "AT+MS=V21,0,300,300,300,300"},
      {Rs485Port, "Rev 3", true, "300", "AT+MS=V21,0,300,300,300,300"},
      {Rs485Port, "Rev 3", false, "1200", "AT+MS=V22B,0,1200,1200,1200,1200"},
      {Rs485Port, "Rev 3", true, "1200", "AT+MS=V22B,0,300,1200,300,1200"},
      {Rs485Port, "Rev 3", false, "2400", "AT+MS=V22B,0,2400,2400,2400,2400"},
      {Rs485Port, "Rev 3", true, "2400", "AT+MS=V22B,0,300,2400,300,2400"},
      {Rs485Port, "Rev 3", false, "4800", "AT+MS=V32,0,4800,4800,4800,4800"},
      {Rs485Port, "Rev 3", true, "4800", "AT+MS=V32,0,300,4800,300,4800"},
      {Rs485Port, "Rev 3", false, "9600", "AT+MS=V34,0,9600,9600,9600,9600"},
      {Rs485Port, "Rev 3", true, "9600", "AT+MS=V32,0,300,9600,300,9600"},
      {Rs485Port, "Rev 3", false, "14400", "AT+MS=V32B,0,14400,14400,14400,14400"},
      {Rs485Port, "Rev 3", true, "14400", "AT+MS=V32B,0,300,14400,300,14400"},
      {Rs485Port, "Rev 3", false, "33600", "AT+MS=V34,0,33600,33600,33600,33600"},
      {Rs485Port, "Rev 3", true, "33600", "AT+MS=V34,0,300,33600,300,33600"},
      {Rs485Port, "Rev 3", false, "19200", "AT+MS=V34,0,19200,19200,19200,19200"},
      {Rs485Port, "Rev 3", true, "28800", "AT+MS=V34,1,300,28800,300,28800"},
      // Revisions are compared without regard to case; unknown ones get no line.
      {GeneralPurpose, "REV 3", true, "9600", "AT+MS=V32,0,300,9600,300,9600"},
      {GeneralPurpose, "rev 1", false, "300", "AT+MS=0,0,300,300"},
      {GeneralPurpose, "", true, "33600", ""},
      {SelfDialing, "Unknown", false, "9600", ""},
      {Rs485Port, "Rev 4", false, "9600", ""},
      // Leased-line and advanced 56K modems, whatever the revision.
      {LeasedLine, "", false, "300", "AT+MS=V21,0,0,300,0,300"},
      {LeasedLine, "", true, "300", "AT+MS=V21,0,0,300,0,300"},
      {LeasedLine, "", false, "1200", "AT+MS=V22,0,0,1200,0,1200"},
      {LeasedLine, "", true, "1200", "AT+MS=V22,0,0,1200,0,1200"},
      {LeasedLine, "", false, "2400", "AT+MS=V22B,0,0,2400,0,2400"},
      {LeasedLine, "", true, "2400", "AT+MS=V22B,0,0,2400,0,2400"},
      {LeasedLine, "", false, "4800", "AT+MS=V32,0,0,4800,0,4800"},
      {LeasedLine, "", true, "4800", "AT+MS=V32,0,0,4800,0,4800"},
      {LeasedLine, "", false, "9600", "AT+MS=V32,0,0,9600,0,9600"},
      {LeasedLine, "", true, "9600", "AT+MS=V32,0,0,9600,0,9600"},
      {LeasedLine, "Rev 1", false, "14400", "AT+MS=V92,0,0,14400,0,56000"},
      {LeasedLine, "Rev 1", true, "14400", "AT+MS=V92,1,0,14400,0,56000"},
      {Advanced56K, "Version 1.28b", false, "19200", "AT+MS=V92,0,0,19200,0,56000"},
      {Advanced56K, "Version 1.28b", true, "19200", "AT+MS=V92,1,0,19200,0,56000"},
      {Advanced56K, "", false, "28800", "AT+MS=V92,0,0,28800,0,56000"},
      {Advanced56K, "", true, "28800", "AT+MS=V92,1,0,28800,0,56000"},
      {LeasedLine, "", false, "33600", "AT+MS=V92,0,0,31200,0,56000"},
      {LeasedLine, "", true, "33600", "AT+MS=V92,1,0,31200,0,56000"},
      {Advanced56K, "", false, "48000", "ATN0+MS=V92,1,0,0,0,48000"},
      {Advanced56K, "", true, "56000", "ATN1+MS=V92,1,0,0,0,56000"},
      // A text that is not a number counts as 0 and takes the row for any other speed.
      {Advanced56K, "", true, "fast", "ATN1+MS=V92,1,0,0,0,fast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + c.revision + (c.automatic ? " auto " : " fixed ") +
                 c.speed);
    ModemSettings modem;
    modem.auto_detect_speed = c.automatic ? 1 : 0;
    // The text of the other mode must not matter.
    modem.auto_detect_maximum = c.automatic ? c.speed : "1200";
    modem.fixed_speed = c.automatic ? "1200" : c.speed;
    // For an unknown revision the expected line is empty, so the builder returns only the line end
    // "\r\n".
    EXPECT_EQ(BuildSpeedString(modem, Identity(c.model, c.revision)), c.line + "\r\n");
  }
}

TEST(SpeedStringTest, LineBreaksInASpeedTextAreRemoved) {
  ModemSettings modem;
  modem.auto_detect_speed = 0;
  modem.fixed_speed = "19200\r\nATH";
  // Line breaks are removed before the text is placed, so both range fields carry 19200ATH.
  EXPECT_EQ(BuildSpeedString(modem, Identity(SelfDialing, "Rev 2")),
            "AT+MS=V34,0,19200ATH,19200ATH\r\n");
}

// --- stored numbers and user command ----------------------------------------------------------

TEST(PhoneStringTest, EachSlotStoresItsOwnNumber) {
  SelfDialSettings self_dial;
  self_dial.first_phone_number = "5551234";
  self_dial.second_phone_number = "9,5550000";
  EXPECT_EQ(BuildPhoneString(self_dial, 0), "AT&Z0=5551234\r\n");
  EXPECT_EQ(BuildPhoneString(self_dial, 1), "AT&Z1=9,5550000\r\n");
  // An empty number still gives a full command that stores an empty entry.
  EXPECT_EQ(BuildPhoneString(SelfDialSettings(), 0), "AT&Z0=\r\n");
  EXPECT_EQ(BuildPhoneString(SelfDialSettings(), 1), "AT&Z1=\r\n");
}

TEST(PhoneStringTest, LineBreaksInANumberCannotStartASecondCommand) {
  SelfDialSettings self_dial;
  self_dial.first_phone_number = "555\r\nAT&F";
  self_dial.second_phone_number = "\n123\r";
  EXPECT_EQ(BuildPhoneString(self_dial, 0), "AT&Z0=555AT&F\r\n");
  // Leading and trailing breaks simply vanish, leaving AT&Z1=123.
  EXPECT_EQ(BuildPhoneString(self_dial, 1), "AT&Z1=123\r\n");
}

TEST(UserCommandStringTest, AtIsPutInFrontOnlyWhenMissing) {
  // Line breaks are stripped first, then AT is added unless the text already starts with "at" in
  // any case. A lone A gets the prefix, and an empty text becomes a bare AT line.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "AT\r\n"},         {"atz", "atz\r\n"},     {"Z", "ATZ\r\n"},
      {"At&V", "At&V\r\n"},   {"A", "ATA\r\n"},       {"S7=60", "ATS7=60\r\n"},
      {"ATZ\r\n", "ATZ\r\n"}, {"\r\nATH", "ATH\r\n"}, {"&K3\nATH", "AT&K3ATH\r\n"},
  };
  for (const auto& [command, line] : cases) {
    SCOPED_TRACE(command);
    ModemSettings modem;
    modem.user_command = command;
    EXPECT_EQ(BuildUserCommandString(modem), line);
  }
}

// --- self-dial microcontroller strings --------------------------------------------------------

SelfDialSettings ExampleSelfDial() {
  // In the encoded record, 20 appears as 0014 and 1200 as 04B0, each as a 16-bit big-endian field.
  SelfDialSettings self_dial;
  self_dial.send_id_delay = 20;
  self_dial.resend_id_delay = 20;
  self_dial.retry_delay = 1200;
  self_dial.resend_id_count = 1;
  self_dial.retry_count = 2;
  return self_dial;
}

TEST(SelfDialSetupStringTest, SelfDialDisabled) {
  const SelfDialSettings self_dial = ExampleSelfDial();
  for (const bool with_block : {true, false}) {
    // With self-dial disabled, the dial flags are 00 whatever with_block is. The bytes 14, 14, 04,
    // B0, 01, 02 and baud code 02 sum to 0xE1.
    EXPECT_EQ(BuildSelfDialSetupString(self_dial, ComSettings(), Identity(SelfDialing, "Rev 2"),
                                       with_block),
              "S0014001404B0010200000200E1");
  }
}

TEST(SelfDialSetupStringTest, ContinuousConnectionAndBlockComPortOnV106) {
  SelfDialSettings self_dial = ExampleSelfDial();
  self_dial.self_dial_enabled = 1;
  self_dial.first_phone_number = "5551234";
  self_dial.dial_order = "First Number Only";
  self_dial.continuous_connection = 1;
  self_dial.block_com_port = 1;
  self_dial.transmit_id = 1;
  self_dial.ack_message = "ACK";
  const ModemIdentity v106 = Identity(SelfDialing, "Rev 2", 0x0106);
  // Flags C1 are the first-number code 01 plus bits 0x80 and 0x40. Id mode is 02 because
  // transmit_id is set and an ack message exists. The bytes sum to 0x1A4, giving checksum A4.
  EXPECT_EQ(BuildSelfDialSetupString(self_dial, ComSettings(), v106, true),
            "S0014001404B00102C1020200A4");
  // Without blocking the dial flags are 0x81; the checksum drops by 0x40.
  EXPECT_EQ(BuildSelfDialSetupString(self_dial, ComSettings(), v106, false),
            "S0014001404B001028102020064");
}

TEST(SelfDialSetupStringTest, DialFlagsFollowDialOrderAndFirmware) {
  struct Case {
    int32_t enabled;
    std::string dial_order;
    int32_t firmware;
    bool with_block;
    int32_t dial_flags;
  };
  // Low bits: 01 for First Number Only, 02 for Second Number After Retries, 03 for Alternate or
  // any other text, and 00 when disabled. With both options set, as here, 0x80 appears from
  // firmware 0x0105 and 0x40 from 0x0106, the latter only when with_block is true.
  const std::vector<Case> cases = {
      {0, "Alternate Between 1st and 2nd", 0x0106, true, 0xC0},
      {1, "First Number Only", 0, true, 0x01},  // not read: neither bit
      {1, "Second Number After Retries", 0x0104, true, 0x02},
      {1, "Alternate Between 1st and 2nd", 0x0105, true, 0x83},
      {1, "Something else", 0x0105, true, 0x83},
      {1, "first number only", 0x0106, false, 0x83},  // dial orders are exact texts
      {1, "First Number Only", 0x0106, true, 0xC1},
      {1, "First Number Only", 0x0200, true, 0xC1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial_order + " " + std::to_string(c.firmware));
    SelfDialSettings self_dial = ExampleSelfDial();
    self_dial.self_dial_enabled = c.enabled;
    self_dial.dial_order = c.dial_order;
    self_dial.continuous_connection = 1;
    self_dial.block_com_port = 1;
    EXPECT_EQ(
        MakeSelfDialSetupRecord(self_dial, ComSettings(), c.firmware, c.with_block).dial_flags,
        c.dial_flags);
  }
}

TEST(SelfDialSetupStringTest, IdModeFollowsTransmitIdAndAckMessage) {
  SelfDialSettings self_dial = ExampleSelfDial();
  // Without transmit_id, id mode is 0 even if an ack message is set.
  EXPECT_EQ(MakeSelfDialSetupRecord(self_dial, ComSettings(), 0, false).id_mode, 0);
  self_dial.ack_message = "OK";
  EXPECT_EQ(MakeSelfDialSetupRecord(self_dial, ComSettings(), 0, false).id_mode, 0);
  self_dial.transmit_id = 1;
  EXPECT_EQ(MakeSelfDialSetupRecord(self_dial, ComSettings(), 0, false).id_mode, 2);
  self_dial.ack_message.clear();
  // transmit_id with an empty ack message gives mode 1; with a non-empty message it gives mode 2.
  EXPECT_EQ(MakeSelfDialSetupRecord(self_dial, ComSettings(), 0, false).id_mode, 1);
}

TEST(SelfDialSetupStringTest, OutOfRangeValuesAreClampedIntoTheirFields) {
  SelfDialSettings self_dial = ExampleSelfDial();
  self_dial.send_id_delay = -5;
  self_dial.resend_id_delay = 70000;
  self_dial.resend_id_count = 300;
  self_dial.retry_count = -1;
  const std::string text =
      BuildSelfDialSetupString(self_dial, ComSettings(), Identity(SelfDialing, ""), true);
  // -5 becomes 0000, 70000 becomes FFFF, 300 becomes FF and -1 becomes 00. The checksum is
  // FF+FF+04+B0+FF+02 = 0x3B3, kept as B3.
  EXPECT_EQ(text, "S0000FFFF04B0FF0000000200B3");

  SelfDialSetupRecord read_back;
  read_back.send_id_delay = 0x10000;
  read_back.dial_flags = 0x1C1;
  read_back.baud_code = -2;
  // EncodeSelfDialSetupRecord clamps on its own: 0x10000 becomes FFFF, 0x1C1 becomes FF and -2
  // becomes 00. Three FF bytes sum to 0x2FD, giving FD.
  EXPECT_EQ(EncodeSelfDialSetupRecord(read_back), "SFFFF000000000000FF000000FD");
}

TEST(SelfDialMessageStringTest, IdMessage) {
  SelfDialSettings self_dial;
  self_dial.id_message = "abc";
  // Count 03, the three ASCII bytes, 29 zero bytes of padding, and checksum 03+61+62+63 = 0x129,
  // kept as 29.
  EXPECT_EQ(BuildSelfDialIdString(self_dial), "I03616263" + Zeros(29) + "29");
  EXPECT_EQ(BuildSelfDialIdString(SelfDialSettings()), "I00" + Zeros(32) + "00");
}

TEST(SelfDialMessageStringTest, IdMessageCarriesLineBreaksAndEightBitBytesAsHex) {
  SelfDialSettings self_dial;
  self_dial.id_message = "\r\n";
  // Message bytes are sent as hex, so CR and LF are kept here; the checksum is 02+0D+0A = 0x19.
  EXPECT_EQ(BuildSelfDialIdString(self_dial), "I020D0A" + Zeros(30) + "19");
  self_dial.id_message = "\xE9";
  // Bytes above 0x7F are encoded as is: count 01 plus E9 gives checksum EA.
  EXPECT_EQ(BuildSelfDialIdString(self_dial), "I01E9" + Zeros(31) + "EA");
}

TEST(SelfDialMessageStringTest, ThirtyTwoCharactersFillEveryPosition) {
  SelfDialSettings self_dial;
  self_dial.id_message = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  // Count 0x20 and all 32 positions filled, so no zero padding comes before the checksum.
  const std::string expected =
      "I204142434445464748494A4B4C4D4E4F505152535455565758595A3031323334352E";
  EXPECT_EQ(BuildSelfDialIdString(self_dial), expected);
  // A longer text (only a file can hold one) is sent as its first 32 characters.
  self_dial.id_message += "6789";
  EXPECT_EQ(BuildSelfDialIdString(self_dial), expected);
}

TEST(SelfDialMessageStringTest, AckMessage) {
  const std::string any_bytes = "2A2A2A416E792041636B6E6F776C656467656D656E742A2A2A";
  SelfDialSettings self_dial;
  self_dial.ack_message = "***Any Acknowledgement***";
  // A match of this text, ignoring case, sets count 0x21 while its 25 bytes still fill the field,
  // padded by 7 zero bytes to 32.
  EXPECT_EQ(BuildSelfDialAckString(self_dial), "K21" + any_bytes + Zeros(7) + "7D");
  self_dial.ack_message = "***ANY ACKNOWLEDGEMENT***";
  EXPECT_EQ(BuildSelfDialAckString(self_dial).substr(0, 3), "K21");
  EXPECT_EQ(BuildSelfDialAckString(SelfDialSettings()), "K00" + Zeros(32) + "00");
  self_dial.ack_message = "abc";
  // Any other ack text uses the same layout as the ID record: count, bytes, zero padding,
  // checksum.
  EXPECT_EQ(BuildSelfDialAckString(self_dial), "K03616263" + Zeros(29) + "29");
}

TEST(SelfDialMessageStringTest, LongAckMessageCannotPassForAnyAcknowledgement) {
  // 33 characters would give the count 0x21, which means "any acknowledgement".
  SelfDialSettings self_dial;
  self_dial.ack_message = std::string(33, 'A');
  // The count is capped at 0x20, so a long message can never produce the special count 0x21.
  EXPECT_EQ(BuildSelfDialAckString(self_dial).substr(0, 3), "K20");
}

// --- checksum and port codes ------------------------------------------------------------------

TEST(AppendChecksumTest, SumsHexPairsAfterTheLetter) {
  struct Case {
    std::string text;
    bool line_end;
    std::string expected;
  };
  // Pairs after the first character are summed as hex modulo 256. For example, 01+01+16+02+00 =
  // 0x1A, and FF+FF+02 = 0x200 wraps to 00. In X0102F the single F adds 0x0F, giving 0x12. The
  // result is written in upper case, and a line end is appended when asked.
  const std::vector<Case> cases = {
      {"S", false, "S00"},
      {"C0101160200", false, "C01011602001A"},
      {"XFFFF02", false, "XFFFF0200"},   // the sum wraps at 256
      {"X0102F", true, "X0102F12\r\n"},  // a last single digit counts alone
      {"Xab", false, "XabAB"},           // lower-case digits read too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    AppendChecksum(text, c.line_end);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(PortCodesTest, BaudCode) {
  // The eight listed rates map to 0..7; any other text, including 300, 1200, an empty string and
  // non-numbers, maps to 2, the code of 9600.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"2400", 0},  {"4800", 1},   {"9600", 2}, {"14400", 3}, {"19200", 4}, {"38400", 5},
      {"57600", 6}, {"115200", 7}, {"300", 2},  {"1200", 2},  {"", 2},      {"fast", 2},
  };
  for (const auto& [baud, code] : cases) {
    EXPECT_EQ(BaudCode(baud), code) << baud;
  }
}

TEST(PortCodesTest, FormatCode) {
  struct Case {
    std::string data;
    std::string parity;
    std::string stop;
    int32_t code;
  };
  // With 8 bits, None uses the stop bits (0 or 1), Even is 2 and Odd is 3 regardless of stop bits.
  // Mark and Space give 4 and 5. With 7 bits, None is 6 and the others are 7 to 14. Unknown parity
  // counts as even, empty data as seven bits here, and stop 1.5 as 1.
  const std::vector<Case> cases = {
      {"8", "None", "1", 0},   {"8", "None", "2", 1},   {"8", "Even", "1", 2},
      {"8", "Even", "2", 2},   {"8", "Odd", "2", 3},    {"8", "Mark", "1", 4},
      {"8", "Space", "2", 5},  {"7", "None", "1", 6},   {"7", "None", "2", 6},
      {"7", "Even", "1", 7},   {"7", "Odd", "1", 8},    {"7", "Mark", "1", 9},
      {"7", "Space", "1", 10}, {"7", "Even", "2", 11},  {"7", "Odd", "2", 12},
      {"7", "Mark", "2", 13},  {"7", "Space", "2", 14}, {"8", "Weird", "1", 2},
      {"", "Odd", "1", 8},     {"8", "None", "1.5", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCode(Com("9600", c.data, c.parity, c.stop)), c.code)
        << c.data << c.parity << c.stop;
  }
}

TEST(PortCodesTest, ApplyPortSettingCodesSetsTheTextsAndKeepsFlowControl) {
  const std::vector<std::string> bauds = {"2400",  "4800",  "9600",  "14400",
                                          "19200", "38400", "57600", "115200"};
  for (int32_t code = 0; code < 8; ++code) {
    ComSettings com;
    // Format code 0 is applied alongside each baud code; only the baud text is checked in this
    // loop.
    ApplyPortSettingCodes(com, code, 0);
    EXPECT_EQ(com.baud_rate, bauds[static_cast<std::size_t>(code)]);
  }
  struct Format {
    std::string data;
    std::string parity;
    std::string stop;
  };
  const std::vector<Format> formats = {
      {"8", "None", "1"}, {"8", "None", "2"},  {"8", "Even", "1"},  {"8", "Odd", "1"},
      {"8", "Mark", "1"}, {"8", "Space", "1"}, {"7", "None", "2"},  {"7", "Even", "1"},
      {"7", "Odd", "1"},  {"7", "Mark", "1"},  {"7", "Space", "1"}, {"7", "Even", "2"},
      {"7", "Odd", "2"},  {"7", "Mark", "2"},  {"7", "Space", "2"},
  };
  for (int32_t code = 0; code < 15; ++code) {
    SCOPED_TRACE(code);
    ComSettings com;
    com.flow_control = "Software (Xon/Xoff)";
    ApplyPortSettingCodes(com, 3, code);
    const Format& f = formats[static_cast<std::size_t>(code)];
    // The aggregate lists its fields in declaration order: an unnamed first field, baud, parity,
    // data, stop, then flow control, which the call must leave unchanged.
    EXPECT_EQ(com, (ComSettings{0, "14400", f.parity, f.data, f.stop, "Software (Xon/Xoff)"}));
  }
  ComSettings unknown = Com("2400", "7", "Odd", "2");
  // Codes one past each table's end fall back to 9600 with 8N1.
  ApplyPortSettingCodes(unknown, 8, 15);
  EXPECT_EQ(unknown, Com("9600", "8", "None", "1"));
  // Negative codes take the same fallback.
  ApplyPortSettingCodes(unknown, -1, -1);
  EXPECT_EQ(unknown, Com("9600", "8", "None", "1"));
}

TEST(PortCodesTest, SomeSettingsDoNotSurviveARoundTrip) {
  ComSettings com = Com("1200", "7", "None", "1");
  // 1200 has no code of its own and returns as 9600. Seven bits with no parity map to code 6,
  // which decodes to two stop bits.
  ApplyPortSettingCodes(com, BaudCode(com.baud_rate), FormatCode(com));
  EXPECT_EQ(com, Com("9600", "7", "None", "2"));
}

// --- RS485/RS422 setup string -----------------------------------------------------------------

TEST(Rs485SetupStringTest, BlockByteDependsOnFirmwareAndPass) {
  Rs485Settings rs485;
  rs485.mode = "2 Wire RS485 Half Duplex";
  rs485.termination = 1;
  rs485.block_com_port = 1;
  const ComSettings com_9600_8n1;
  for (const int32_t firmware : {0x0103, 0x0110}) {
    const ModemIdentity identity = Identity(Rs485Port, "Rev 3", firmware);
    // Firmware 0x0103 and later adds a block byte: 0B when with_block and block_com_port are both
    // set, 00 otherwise. The checksum becomes 01+01+16+02+00+0B = 0x25.
    EXPECT_EQ(BuildRs485SetupString(rs485, com_9600_8n1, identity, true), "C01011602000B25");
    EXPECT_EQ(BuildRs485SetupString(rs485, com_9600_8n1, identity, false), "C0101160200001A");
  }
  for (const int32_t firmware : {0, 0x0102}) {
    const ModemIdentity identity = Identity(Rs485Port, "Rev 3", firmware);
    // Older or unread firmware omits the block byte, so with_block makes no difference.
    EXPECT_EQ(BuildRs485SetupString(rs485, com_9600_8n1, identity, true), "C01011602001A");
    EXPECT_EQ(BuildRs485SetupString(rs485, com_9600_8n1, identity, false), "C01011602001A");
  }
  rs485.block_com_port = 0;
  // With block_com_port cleared, the block byte stays 00 even on the blocking pass.
  EXPECT_EQ(BuildRs485SetupString(rs485, com_9600_8n1, Identity(Rs485Port, "", 0x0103), true),
            "C0101160200001A");
}

TEST(Rs485SetupStringTest, FullDuplexAt19200SevenEvenOne) {
  Rs485Settings rs485;
  rs485.mode = "4 Wire RS422 Full Duplex";
  // Mode 03, no options, baud code 04 for 19200 and format 07 for 7E1; the checksum is 03+16+04+07
  // = 0x24.
  EXPECT_EQ(BuildRs485SetupString(rs485, Com("19200", "7", "Even", "1"),
                                  Identity(Rs485Port, "Rev 3", 0x0104), true),
            "C03001604070024");
}

TEST(Rs485SetupStringTest, ModeCodesAndOptionBits) {
  struct Case {
    std::string mode;
    int32_t termination;
    int32_t biasing;
    std::string expected;
  };
  // Known modes give codes 01 to 03 and any other text gives 00. Termination sets option bit 01
  // and any non-zero biasing sets 02, so biasing 5 still yields 02.
  const std::vector<Case> cases = {
      {"4 Wire RS485 Half Duplex", 1, 1, "C0203160200001D"},
      {"4 Wire RS485 Half Duplex", 0, 5, "C0202160200001C"},
      {"RS422/RS485 Port Disabled", 0, 0, "C00001602000018"},
      // Modes are exact texts; anything else is the disabled port.
      {"2 wire rs485 half duplex", 1, 0, "C00011602000019"},
      {"", 0, 0, "C00001602000018"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Rs485Settings rs485;
    rs485.mode = c.mode;
    rs485.termination = c.termination;
    rs485.biasing = c.biasing;
    EXPECT_EQ(BuildRs485SetupString(rs485, ComSettings(), Identity(Rs485Port, "", 0x0103), false),
              c.expected);
  }
  // Factory values: the port disabled, no options.
  EXPECT_EQ(
      BuildRs485SetupString(Rs485Settings(), ComSettings(), Identity(Rs485Port, "", 0x0103), true),
      "C00001602000018");
}

}  // namespace
}  // namespace orvant
