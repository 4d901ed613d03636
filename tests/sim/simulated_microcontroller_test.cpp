/*
 * Tests the simulated microcontroller on its own, without a modem or line. One table checks which
 * command strings each kind and firmware accepts, answering with its OK or error token; further
 * tests check that refused strings leave memory alone, that "R" and "X" release the line, and that
 * accepted settings land at fixed offsets of the hexadecimal memory dump. The last test rebuilds a
 * setup record from the dump, re-encodes it and sends it back.
 */
#include "sim/simulated_microcontroller.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/command_encoders.h"

namespace orvant {
namespace {

// Two hex digits per byte, so `Zeros(29)` is 58 characters.
std::string Zeros(int bytes) {
  return std::string(static_cast<std::size_t>(bytes) * 2, '0');
}

// The hexadecimal field of `characters` digits at `position` of a memory reply, as the wizard
// reads it (positions count from the "M" of "M=").
int Field(const std::string& dump, std::size_t position, std::size_t characters = 2) {
  // Parses the digits as hexadecimal; byte n of memory starts at position 2 + 2n because of the
  // leading "M=".
  return std::stoi(dump.substr(position, characters), nullptr, 16);
}

// --- which command strings are taken ---------------------------------------------------------

struct CommandCase {
  const char* what;
  MicrocontrollerKind kind;
  int32_t firmware;
  std::string command;
  bool accepted;
};

class CommandStrings : public ::testing::TestWithParam<CommandCase> {};

// Each case attends first, then expects exactly the kind's OK or error token followed by "\r\n".
TEST_P(CommandStrings, AcceptsWellFormedStringsAndRefusesTheRest) {
  const CommandCase& c = GetParam();
  SimulatedMicrocontroller microcontroller(c.kind, c.firmware);
  microcontroller.Attend();
  const std::string reply = microcontroller.Execute(c.command);
  const std::string expected =
      std::string(c.accepted ? microcontroller.OkToken() : microcontroller.ErrorToken()) + "\r\n";
  EXPECT_EQ(reply, expected) << c.command;
}

constexpr auto kSelfDial = MicrocontrollerKind::SelfDial;
constexpr auto kPort = MicrocontrollerKind::Port;

// Cases differ in one detail from a valid string: a check, a field out of range, lower-case hex, a
// cut-short string, the other kind's command, or firmware. On port firmware 0x0102 the six-field
// "C" string is refused while the five-field one is taken.
INSTANTIATE_TEST_SUITE_P(
    Strings, CommandStrings,
    ::testing::Values(
        // Self-dial microcontroller.
        CommandCase{"setup", kSelfDial, 0x0106, "S0014001404B0010200000200E1", true},
        CommandCase{"setup_bad_checksum", kSelfDial, 0x0106, "S0014001404B0010200000200E2", false},
        CommandCase{"setup_with_block_and_continuous", kSelfDial, 0x0106,
                    "S0014001404B00102C1020200A4", true},
        CommandCase{"setup_baud_code_out_of_range", kSelfDial, 0x0106,
                    "S0014001404B0010200000800E7", false},
        CommandCase{"setup_id_mode_out_of_range", kSelfDial, 0x0106, "S0014001404B0010200030200E4",
                    false},
        CommandCase{"setup_lower_case_hex", kSelfDial, 0x0106, "S0014001404b0010200000200E1",
                    false},
        CommandCase{"setup_cut_short", kSelfDial, 0x0106, "S0014001404B0", false},
        CommandCase{"id", kSelfDial, 0x0106, "I03616263" + Zeros(29) + "29", true},
        CommandCase{"id_bad_checksum", kSelfDial, 0x0106, "I03616263" + Zeros(29) + "28", false},
        CommandCase{"id_count_beyond_32", kSelfDial, 0x0106, "I21" + Zeros(32) + "21", false},
        CommandCase{"ack_empty", kSelfDial, 0x0106, "K00" + Zeros(32) + "00", true},
        CommandCase{"ack_any_acknowledgement", kSelfDial, 0x0106,
                    "K212A2A2A416E792041636B6E6F776C656467656D656E742A2A2A" + Zeros(7) + "7D",
                    true},
        CommandCase{"port_setup_to_self_dial", kSelfDial, 0x0106, "C0101160200001A", false},
        CommandCase{"reset_to_self_dial", kSelfDial, 0x0106, "R", false},
        CommandCase{"unknown_letter", kSelfDial, 0x0106, "Q", false},
        // RS485/RS422 port microcontroller.
        CommandCase{"port_setup_with_block", kPort, 0x0103, "C01011602000B25", true},
        CommandCase{"port_setup_without_block", kPort, 0x0103, "C0101160200001A", true},
        CommandCase{"port_setup_seven_even", kPort, 0x0103, "C03001604070024", true},
        CommandCase{"port_setup_five_fields_on_new_firmware", kPort, 0x0103, "C01011602001A", true},
        CommandCase{"port_setup_five_fields_on_old_firmware", kPort, 0x0102, "C01011602001A", true},
        CommandCase{"port_setup_six_fields_on_old_firmware", kPort, 0x0102, "C01011602000B25",
                    false},
        CommandCase{"port_setup_bad_checksum", kPort, 0x0103, "C01011602000B26", false},
        CommandCase{"port_setup_wrong_constant", kPort, 0x0103, "C0101170200001B", false},
        CommandCase{"port_setup_unknown_mode", kPort, 0x0103, "C0400160200001C", false},
        CommandCase{"self_dial_setup_to_port", kPort, 0x0103, "S0014001404B0010200000200E1", false},
        CommandCase{"reset", kPort, 0x0103, "R", true}),
    [](const auto& test_info) { return std::string(test_info.param.what); });

// A setup string with a wrong check must leave the memory image exactly as before.
TEST(MicrocontrollerTest, RefusedStringChangesNothing) {
  SimulatedMicrocontroller microcontroller(kSelfDial, 0x0106);
  const auto before = microcontroller.Memory();
  microcontroller.Execute("S0014001404B0010200000200E2");
  EXPECT_EQ(microcontroller.Memory(), before);
}

// Reset on the port kind and "X" on the self-dial kind both stop it listening.
TEST(MicrocontrollerTest, ExitAndResetLetGoOfTheLine) {
  SimulatedMicrocontroller port(kPort, 0x0103);
  port.Attend();
  port.Execute("R");
  EXPECT_FALSE(port.Listening());
  SimulatedMicrocontroller self_dial(kSelfDial, 0x0106);
  self_dial.Attend();
  self_dial.Execute("X");
  EXPECT_FALSE(self_dial.Listening());
}

// --- the memory image ------------------------------------------------------------------------

TEST(MemoryDumpTest, SelfDialSettingsSitWhereTheWizardReadsThem) {
  SimulatedMicrocontroller microcontroller(kSelfDial, 0x0106);
  // Commands are taken here without a prior `Attend`.
  ASSERT_EQ(microcontroller.Execute("I03616263" + Zeros(29) + "29"), "OKSD\r\n");
  ASSERT_EQ(microcontroller.Execute("K212A2A2A416E792041636B6E6F776C656467656D656E742A2A2A" +
                                    Zeros(7) + "7D"),
            "OKSD\r\n");
  ASSERT_EQ(microcontroller.Execute("S0014001404B00102C1020200A4"), "OKSD\r\n");
  const std::string dump = microcontroller.Execute("M");

  ASSERT_TRUE(dump.starts_with("M="));
  // "M=", two hex characters per memory byte, and two more characters at the end.
  ASSERT_EQ(dump.size(), 2 + 2 * kMicrocontrollerMemorySize + 2);
  // Position 6 is byte 2, where the ID message starts.
  EXPECT_EQ(dump.substr(6, 8), "61626300");  // ID message from position 6
  std::string ack;
  // Positions 72 to 134 cover bytes 35 to 66, 32 bytes; zero bytes are skipped so only the
  // acknowledgement text remains.
  for (std::size_t position = 72; position <= 134; position += 2) {
    if (const int byte = Field(dump, position); byte != 0) {
      ack += static_cast<char>(byte);
    }
  }
  EXPECT_EQ(ack, "***Any Acknowledgement***");
  struct Expected {
    std::size_t position;
    std::size_t characters;
    int value;
  };
  // The first three fields are four hex characters (two bytes) wide, the rest one byte; 162 and
  // 164 are bytes 80 and 81 and hold the firmware 0x0106 as 1 and 6.
  for (const Expected& field :
       {Expected{138, 4, 20}, Expected{142, 4, 20}, Expected{146, 4, 1200}, Expected{150, 2, 1},
        Expected{152, 2, 2}, Expected{154, 2, 0xC1}, Expected{156, 2, 2}, Expected{158, 2, 2},
        Expected{160, 2, 0}, Expected{162, 2, 1}, Expected{164, 2, 6}}) {
    EXPECT_EQ(Field(dump, field.position, field.characters), field.value)
        << "position " << field.position;
  }
}

TEST(MemoryDumpTest, PortSettingsSitWhereTheWizardReadsThem) {
  SimulatedMicrocontroller microcontroller(kPort, 0x0103);
  // The port kind answers with "OKMP".
  ASSERT_EQ(microcontroller.Execute("C01011602000B25"), "OKMP\r\n");
  const std::string dump = microcontroller.MemoryDump();
  // Positions 34 to 44: mode, option bits, constant, baud code, format code, block byte.
  EXPECT_EQ(dump.substr(34, 12), "01011602000B");
  // Firmware 0x0103 reads back as major 1 and minor 3.
  EXPECT_EQ(Field(dump, 162), 1);
  EXPECT_EQ(Field(dump, 164), 3);
}

struct FirmwareCase {
  MicrocontrollerKind kind;
  int32_t firmware;
  const char* major_minor;  // the two bytes at positions 162 and 164
};

class FirmwareBytes : public ::testing::TestWithParam<FirmwareCase> {};

// Bytes 80 and 81 start at 2 + 2 × 80 = 162 and 164; 0x0210 shows as "0210" because each byte is
// written in hex.
TEST_P(FirmwareBytes, StandAtBytes80And81) {
  const FirmwareCase& c = GetParam();
  const std::string dump = SimulatedMicrocontroller(c.kind, c.firmware).MemoryDump();
  EXPECT_EQ(dump.substr(162, 4), c.major_minor);
}

INSTANTIATE_TEST_SUITE_P(Versions, FirmwareBytes,
                         ::testing::Values(FirmwareCase{kSelfDial, 0x0104, "0104"},
                                           FirmwareCase{kSelfDial, 0x0106, "0106"},
                                           FirmwareCase{kPort, 0x0102, "0102"},
                                           FirmwareCase{kPort, 0x0210, "0210"}));

TEST(MemoryDumpTest, SetupRebuiltFromTheDumpIsTakenBack) {
  // Detection reads the setup record, clears the block bit and later sends it back as it was.
  SimulatedMicrocontroller microcontroller(kSelfDial, 0x0106);
  ASSERT_EQ(microcontroller.Execute("S0014001404B00102C1020200A4"), "OKSD\r\n");
  const std::string dump = microcontroller.MemoryDump();
  // Reads the nine setup fields back from the dump in their memory order.
  SelfDialSetupRecord record{Field(dump, 138, 4), Field(dump, 142, 4), Field(dump, 146, 4),
                             Field(dump, 150),    Field(dump, 152),    Field(dump, 154),
                             Field(dump, 156),    Field(dump, 158),    Field(dump, 160)};
  // Re-encoding gives the original string, so the dump holds every setup field unchanged.
  EXPECT_EQ(EncodeSelfDialSetupRecord(record), "S0014001404B00102C1020200A4");
  record.dial_flags &= ~kDialFlagBlockComPort;
  EXPECT_EQ(microcontroller.Execute(EncodeSelfDialSetupRecord(record)), "OKSD\r\n");
  // The resent record with the block flag cleared is accepted and takes effect.
  EXPECT_FALSE(microcontroller.BlocksComPort());
}

}  // namespace
}  // namespace orvant
