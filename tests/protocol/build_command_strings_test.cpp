/*
 * Checks BuildCommandStrings end to end with a table of five configurations, one per modem model.
 * Each case resets the fixture's sheet to factory defaults and clears its slots. It then applies
 * its own identity, port, modem, self-dial and RS485 values and compares the generated command
 * slots with a fixed expected record. A second test confirms that the call writes only
 * sheet.command_slots. The current settings, identity, page flags and the fixture's UI event list
 * stay as they were.
 */
#include "protocol/build_command_strings.h"
#include "pages/modem_write.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using testing::SheetFixture;

// 64 zero characters: 32 byte positions of 0, each written as two hex digits.
const std::string kZeros32(64, '0');
// An ID record with no message: the letter I, count 00, 32 zero bytes, then checksum 00, since
// every summed byte is 0.
const std::string kEmptyIdString = "I00" + kZeros32 + "00";
// Same layout as the empty ID record, under the letter K used for the acknowledgement record.
const std::string kEmptyAckString = "K00" + kZeros32 + "00";

// One table row: a label for SCOPED_TRACE, a function that edits the freshly reset sheet, and the
// complete slot record expected after BuildCommandStrings.
struct ModelCase {
  std::string name;
  std::function<void(WizardSheet&)> configure;
  CommandSlots expected;
};

// detected is always set to 1 here. A firmware of 0 marks firmware that was not read; in those
// cases the expected RS485 strings lack the block byte that firmware 0x0103 and later adds.
void SetIdentity(WizardSheet& sheet, int32_t model, const std::string& revision, int32_t firmware) {
  sheet.identity.model = model;
  sheet.identity.detected = 1;
  sheet.identity.revision = revision;
  sheet.identity.firmware = firmware;
}

// Only the four framing texts are set; the port's flow control keeps its factory value.
void SetCom(WizardSheet& sheet, const std::string& baud, const std::string& data,
            const std::string& parity, const std::string& stop) {
  sheet.com.current.baud_rate = baud;
  sheet.com.current.data_bits = data;
  sheet.com.current.parity = parity;
  sheet.com.current.stop_bits = stop;
}

std::vector<ModelCase> ModelCases() {
  return {
      {"general purpose, Rev 1",
       [](WizardSheet& sheet) {
         // No SetCom here, so the self-dial setup string carries the factory port codes: baud code
         // 02 and format code 00.
         SetIdentity(sheet, GeneralPurpose, "Rev 1", 0);
         // Automatic detection keeps its factory setting, so the Rev 1 table gives
         // AT+MS=11,1,300,33600: modulation 11, auto flag 1, range 300 to 33600.
         sheet.modem.current.auto_detect_maximum = "33600";
         // The text lacks an AT prefix, so the builder adds one and the user_command slot becomes
         // ATS7=60.
         sheet.modem.current.user_command = "S7=60";
         sheet.self_dial.current.first_phone_number = "5551234";
       },
       CommandSlots{
           .initialisation = "AT&F0W0\r\n",
           .save_profile = "AT&W0\r\n",
           .setup = "AT&D0&K3S0=1S24=0\r\n",
           .serial_rate = "",
           .speed = "AT+MS=11,1,300,33600\r\n",
           .phone_number_0 = "AT&Z0=5551234\r\n",
           .phone_number_1 = "AT&Z1=\r\n",
           .user_command = "ATS7=60\r\n",
           .self_dial_id = kEmptyIdString,
           .self_dial_ack = kEmptyAckString,
           .self_dial_setup_blocking = "S0014001404B0000200000200E0",
           .self_dial_setup_non_blocking = "S0014001404B0000200000200E0",
           .rs485_setup_final_pass = "C000016020018",
           .rs485_setup_first_pass = "C000016020018",
       }},
      {"self-dialing, Rev 2, V1.06",
       [](WizardSheet& sheet) {
         // Firmware 0x0106 enables both optional dial-flag bits, so the setup record shows flags
         // C3 with blocking and 83 without.
         SetIdentity(sheet, SelfDialing, "Rev 2", 0x0106);
         SetCom(sheet, "19200", "8", "None", "1");
         ModemSettings& modem = sheet.modem.current;
         // Echo off puts E0 right after AT, and the Xon/Xoff text selects &K4.
         modem.disable_command_echo = 1;
         modem.flow_control = "Software (Xon/Xoff)";
         // With a fixed speed of 14400 on Rev 2, the V34 row applies with auto flag 0 and 14400 as
         // both limits.
         modem.auto_detect_speed = 0;
         modem.fixed_speed = "14400";
         SelfDialSettings& self_dial = sheet.self_dial.current;
         self_dial.self_dial_enabled = 1;
         self_dial.first_phone_number = "5551234";
         self_dial.second_phone_number = "5559876";
         self_dial.dial_order = "Alternate Between 1st and 2nd";
         // transmit_id together with a non-empty ack message gives id mode 02. The ID record
         // carries count 04 and the four ASCII bytes of PLC1, padded with zero bytes.
         self_dial.transmit_id = 1;
         self_dial.id_message = "PLC1";
         self_dial.ack_message = "OK";
         // The record reads 0032 (50), 001E (30), 0708 (1800), 03, 05, then flags, mode 02, baud
         // code 04 for 19200 and format 00 for 8N1. The bytes sum to 0x130, giving checksum 30;
         // without blocking, flags 83 lower it to F0.
         self_dial.send_id_delay = 50;
         self_dial.resend_id_delay = 30;
         self_dial.resend_id_count = 3;
         self_dial.retry_count = 5;
         self_dial.retry_delay = 1800;
         self_dial.block_com_port = 1;
         self_dial.continuous_connection = 1;
       },
       CommandSlots{
           .initialisation = "AT&F0W0\r\n",
           .save_profile = "AT&W0\r\n",
           .setup = "ATE0&D0&K4S0=1S24=0\r\n",
           .serial_rate = "",
           .speed = "AT+MS=V34,0,14400,14400\r\n",
           .phone_number_0 = "AT&Z0=5551234\r\n",
           .phone_number_1 = "AT&Z1=5559876\r\n",
           .user_command = "AT\r\n",
           .self_dial_id = "I04504C4331" + std::string(56, '0') + "14",
           .self_dial_ack = "K024F4B" + std::string(60, '0') + "9C",
           .self_dial_setup_blocking = "S0032001E07080305C302040030",
           .self_dial_setup_non_blocking = "S0032001E0708030583020400F0",
           .rs485_setup_final_pass = "C0000160400001A",
           .rs485_setup_first_pass = "C0000160400001A",
       }},
      {"RS485 port, Rev 3, V1.03",
       [](WizardSheet& sheet) {
         // Firmware 0x0103 adds the block byte, which is why the two RS485 passes differ here (0B
         // versus 00) and their checksums differ by 0x0B.
         SetIdentity(sheet, Rs485Port, "Rev 3", 0x0103);
         // Seven data bits with even parity map to format code 07, which appears in both the
         // self-dial and RS485 records.
         SetCom(sheet, "9600", "7", "Even", "1");
         sheet.modem.current.flow_control = "None";
         // On Rev 3, an automatic maximum of 9600 selects the V32 row with the six-field range
         // 300,9600,300,9600.
         sheet.modem.current.auto_detect_maximum = "9600";
         Rs485Settings& rs485 = sheet.rs485.current;
         // This mode text gives mode byte 02. Termination and biasing give option bits 01 and 02,
         // shown as 03.
         rs485.mode = "4 Wire RS485 Half Duplex";
         rs485.termination = 1;
         rs485.biasing = 1;
         rs485.block_com_port = 1;
       },
       CommandSlots{
           .initialisation = "AT&F0W0\r\n",
           .save_profile = "AT&W0\r\n",
           .setup = "AT&D0&K0S0=1S24=0\r\n",
           .serial_rate = "",
           .speed = "AT+MS=V32,0,300,9600,300,9600\r\n",
           .phone_number_0 = "AT&Z0=\r\n",
           .phone_number_1 = "AT&Z1=\r\n",
           .user_command = "AT\r\n",
           .self_dial_id = kEmptyIdString,
           .self_dial_ack = kEmptyAckString,
           .self_dial_setup_blocking = "S0014001404B0000200000207E7",
           .self_dial_setup_non_blocking = "S0014001404B0000200000207E7",
           .rs485_setup_final_pass = "C02031602070B2F",
           .rs485_setup_first_pass = "C02031602070024",
       }},
      {"leased line, firmware not read",
       [](WizardSheet& sheet) {
         // Empty revision and unread firmware: the leased-line speed row ignores the revision, and
         // the RS485 record is one byte shorter, ending after the format code.
         SetIdentity(sheet, LeasedLine, "", 0);
         // 38400 produces the serial-rate line AT$SB38400&W0. Eight data bits with even parity
         // give the framing item $EB1#P2.
         SetCom(sheet, "38400", "8", "Even", "1");
         // This model family writes the power-save time to S89, followed by the framing item,
         // where the general models use S24.
         sheet.modem.current.save_power = 1;
         sheet.modem.current.save_power_seconds = "60";
         // On the V92 row the 33600 maximum is written as 31200, with 56000 as the upper limit.
         sheet.modem.current.auto_detect_maximum = "33600";
       },
       CommandSlots{
           .initialisation = "AT&F0W0\r\n",
           .save_profile = "AT&W0\r\n",
           .setup = "AT&D0&K3S0=1S89=60$EB1#P2\r\n",
           .serial_rate = "AT$SB38400&W0\r\n",
           .speed = "AT+MS=V92,1,0,31200,0,56000\r\n",
           .phone_number_0 = "AT&Z0=\r\n",
           .phone_number_1 = "AT&Z1=\r\n",
           .user_command = "AT\r\n",
           .self_dial_id = kEmptyIdString,
           .self_dial_ack = kEmptyAckString,
           .self_dial_setup_blocking = "S0014001404B0000200000502E5",
           .self_dial_setup_non_blocking = "S0014001404B0000200000502E5",
           .rs485_setup_final_pass = "C00001605021D",
           .rs485_setup_first_pass = "C00001605021D",
       }},
      {"advanced 56K, Version 1.28b",
       [](WizardSheet& sheet) {
         // The revision text does not affect speed selection for this model; only the model and
         // the speed text do.
         SetIdentity(sheet, Advanced56K, "Version 1.28b", 0x0106);
         // At 57600, the serial-rate slot is a bare AT line rather than an AT$SB command.
         SetCom(sheet, "57600", "8", "None", "1");
         sheet.modem.current.auto_detect_speed = 0;
         // A fixed speed of 48000 selects the ATN0 form of the V92 line; only 56000 gets ATN1.
         sheet.modem.current.fixed_speed = "48000";
         // A lower-case at prefix counts as present, so the text is sent unchanged apart from the
         // line end.
         sheet.modem.current.user_command = "at&v";
       },
       CommandSlots{
           .initialisation = "AT&F0W0\r\n",
           .save_profile = "AT&W0\r\n",
           .setup = "AT&D0&K3S0=1S89=0$EB0#P0\r\n",
           .serial_rate = "AT\r\n",
           .speed = "ATN0+MS=V92,1,0,0,0,48000\r\n",
           .phone_number_0 = "AT&Z0=\r\n",
           .phone_number_1 = "AT&Z1=\r\n",
           .user_command = "at&v\r\n",
           .self_dial_id = kEmptyIdString,
           .self_dial_ack = kEmptyAckString,
           .self_dial_setup_blocking = "S0014001404B0000200000600E4",
           .self_dial_setup_non_blocking = "S0014001404B0000200000600E4",
           .rs485_setup_final_pass = "C0000160600001C",
           .rs485_setup_first_pass = "C0000160600001C",
       }},
  };
}

class BuildCommandStringsTest : public SheetFixture {};

TEST_F(BuildCommandStringsTest, FillsEverySlotFromTheCurrentConfigurationOfEachModel) {
  for (const ModelCase& c : ModelCases()) {
    SCOPED_TRACE(c.name);
    // Reset and clear before each case, so neither settings nor slot values from the previous case
    // can leak into this one.
    sheet.LoadFactoryDefaults();
    sheet.command_slots = CommandSlots();
    c.configure(sheet);
    // BuildCommandStrings reads the sheet's current settings and identity and writes only its
    // command_slots.
    BuildCommandStrings(sheet);
    const CommandSlots& slots = sheet.command_slots;
    // Slot by slot first, so a failure names the slot; then the whole record.
    EXPECT_EQ(slots.setup, c.expected.setup);
    EXPECT_EQ(slots.serial_rate, c.expected.serial_rate);
    EXPECT_EQ(slots.speed, c.expected.speed);
    EXPECT_EQ(slots.phone_number_0, c.expected.phone_number_0);
    EXPECT_EQ(slots.phone_number_1, c.expected.phone_number_1);
    EXPECT_EQ(slots.user_command, c.expected.user_command);
    EXPECT_EQ(slots.self_dial_id, c.expected.self_dial_id);
    EXPECT_EQ(slots.self_dial_ack, c.expected.self_dial_ack);
    EXPECT_EQ(slots.self_dial_setup_blocking, c.expected.self_dial_setup_blocking);
    EXPECT_EQ(slots.self_dial_setup_non_blocking, c.expected.self_dial_setup_non_blocking);
    EXPECT_EQ(slots.rs485_setup_final_pass, c.expected.rs485_setup_final_pass);
    EXPECT_EQ(slots.rs485_setup_first_pass, c.expected.rs485_setup_first_pass);
    // initialisation and save_profile have no slot check above; this whole-record comparison is
    // what covers them.
    EXPECT_EQ(slots, c.expected);
  }
}

TEST_F(BuildCommandStringsTest, ChangesNothingButTheSlots) {
  // Only the model is set before the build; the rest of the sheet keeps the fixture's values.
  sheet.identity.model = SelfDialing;
  // A user command without AT gives a visible change in one slot, proving the build ran.
  sheet.modem.current.user_command = "Z";
  const ComSettings com = sheet.com.current;
  const ModemSettings modem = sheet.modem.current;
  const SelfDialSettings self_dial = sheet.self_dial.current;
  const Rs485Settings rs485 = sheet.rs485.current;
  const ModemIdentity identity = sheet.identity;
  // Page flags are copied before the call, so the checks below can show that building strings
  // marks nothing as written or saved.
  const PageFlags flags = sheet.Flags(ConfigPageId::GeneralModem);

  BuildCommandStrings(sheet);

  EXPECT_EQ(sheet.command_slots.user_command, "ATZ\r\n");
  EXPECT_EQ(sheet.com.current, com);
  EXPECT_EQ(sheet.modem.current, modem);
  EXPECT_EQ(sheet.self_dial.current, self_dial);
  EXPECT_EQ(sheet.rs485.current, rs485);
  EXPECT_EQ(sheet.identity, identity);
  EXPECT_EQ(sheet.Flags(ConfigPageId::GeneralModem).written, flags.written);
  EXPECT_EQ(sheet.Flags(ConfigPageId::GeneralModem).saved, flags.saved);
  // No UI events may be raised: building the strings is expected not to report anything to the
  // interface.
  EXPECT_TRUE(ui.events.empty());
}

}  // namespace
}  // namespace orvant
