#include "protocol/modem_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "link/scripted_line.h"
#include "model/text_format.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "sim/sim_line.h"
#include "sim/simulated_faults.h"
#include "sim/simulated_modem.h"
#include "support/recording_ui.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

// Readable failures: when and what.
static void PrintTo(const LoggedBytes& write, std::ostream* out) {
  *out << write.at_ms << " ms: " << ::testing::PrintToString(write.bytes);
}

namespace {

using testing::RecordingUi;
using testing::ScriptedLines;
using testing::ScriptedModem;

// The modem hangs on COM3; the person's settings are far from 9600 8N1 so that a detection
// that used them would not reach a microcontroller.
constexpr uint8_t kModemPort = 2;

// Bytes the modem received, and when (milliseconds after the detection started).
using Sent = std::vector<LoggedBytes>;

// Writes spaced by the pauses that follow them: Write("+++", 1200).Write("@", 500) ...
class Timeline {
 public:
  Timeline& Write(std::string bytes, int64_t pause_ms) {
    sent_.push_back({now_ms_, std::move(bytes)});
    now_ms_ += pause_ms;
    return *this;
  }
  Timeline& Wait(int64_t ms) {
    now_ms_ += ms;
    return *this;
  }
  operator Sent() const { return sent_; }
  // When the last pause ends.
  int64_t EndMs() const { return now_ms_; }

 private:
  int64_t now_ms_ = 0;
  Sent sent_;
};

// "+++" and the three microcontroller attentions that open every detection.
Timeline Attention() {
  return Timeline().Write("+++", 1200).Write("@", 500).Write("@", 500).Write("@", 1000);
}

// No microcontroller answered: clear the modem's buffer, then ask for its version.
Timeline VersionWithoutMicrocontroller() {
  return Attention().Write("\r\n", 1000).Write("ATI3\r\n", 750);
}

Timeline LeasedLineOr56k() {
  return VersionWithoutMicrocontroller().Write("AT%DC0\r\n", 50).Write("AT&L0\r\n", 50);
}

// The self-dial setup stored in the modem: the factory record (ID delays 0x14, retry delay
// 0x4B0, one resend, two retries, 9600 8N1) with the block COM port bit set, and the same record
// with the bit cleared.
constexpr const char* kSelfDialUnblocked = "S0014001404B0010200000200E1";
constexpr const char* kSelfDialBlocked = "S0014001404B001024000020021";
// The port setup: the factory values with the block byte cleared, and set.
constexpr const char* kPortUnblocked = "C00001602000018";
constexpr const char* kPortBlocked = "C00001602000119";
constexpr uint8_t kSelfDialBlockBit = 0x40;

Timeline SelfDial(const char* sent_setup) {
  return Attention()
      .Write("M", 1000)
      .Write(sent_setup, 500)
      .Write("X", 3500)
      .Write("ATI3\r\n", 300);
}

Timeline SelfDialRestored() {
  return SelfDial(kSelfDialUnblocked)
      .Wait(1200)
      .Write("@", 500)
      .Write("@", 500)
      .Write("@", 1000)
      .Write(kSelfDialBlocked, 250)
      .Write("X", 1000);
}

Timeline PortReattentionAndReset(Timeline timeline, const char* restore) {
  timeline.Wait(1200).Write("@", 500).Write("@", 500).Write("@", 1000);
  if (restore != nullptr) {
    timeline.Write(restore, 250);
  }
  return timeline.Write("R", 1000);
}

// The far end of the line: one modem of the family, or, for replies that no modem of the
// family gives, a scripted one.
struct FarEnd {
  SimulatedModemVariant variant;
  std::vector<std::string> faults;  // as orvant-modem-sim takes them ("error:S")
  // Before the run the modem's own setup gets its block setting (self-dial bit 6, port block
  // byte), as a write of the person's configuration would leave it.
  bool blocked = false;
  uint8_t modem_port = kModemPort;
  // command -> reply; set: the scripted modem answers these and nothing else.
  std::optional<std::vector<std::pair<std::string, std::string>>> script;
};

struct Outcome {
  ModemIdentity identity;
  bool detected = false;
  Sent sent;
  std::vector<std::string> messages;
  std::vector<std::string> progress;
  bool port_left_open = false;
  int64_t elapsed_ms = 0;
  int setup_block_after = -1;  // dial flags / port block byte the modem holds afterwards
  DeviceControlBlock line_state;
};

// Stores a setup string in the simulated microcontroller over the line, as a write does.
void StoreSetup(SimulatedLines& lines, VirtualClock& clock, const std::string& setup) {
  std::unique_ptr<SerialLine> line = lines.OpenLine(lines.port_index());
  for (const std::string& bytes : {std::string("@"), setup, std::string("X")}) {
    clock.Sleep(1100);
    line->Write(bytes.data(), bytes.size());
  }
  clock.Sleep(1100);
}

using Script = std::vector<std::pair<std::string, std::string>>;

// A scripted far end that answers these commands (20 ms later) and nothing else.
FarEnd Scripted(Script answers) {
  FarEnd far;
  far.script = std::move(answers);
  return far;
}

Outcome Detect(const FarEnd& far) {
  RecordingUi ui;
  VirtualClock clock;
  SimulatedFaults faults;
  for (const std::string& fault : far.faults) {
    EXPECT_EQ(AddFault(fault, faults), "");
  }
  SimulatedModem modem(far.variant, faults);
  SimulatedLines sim_lines(modem, clock);
  sim_lines.SetPortIndex(far.modem_port);
  ScriptedModem scripted(clock);
  ScriptedLines scripted_lines(scripted);
  if (far.script) {
    for (const auto& [command, reply] : *far.script) {
      scripted.Answer(command, reply, 20);
    }
  }
  LineProvider& lines = far.script ? static_cast<LineProvider&>(scripted_lines) : sim_lines;

  // The dial flags or the port block byte the microcontroller holds now.
  const auto block_setting = [&modem, &far]() -> int {
    const SimulatedMicrocontroller* controller = modem.microcontroller();
    if (controller == nullptr) {
      return -1;
    }
    return controller->Memory()[far.variant.model == SelfDialing ? memory_map::kDialFlags
                                                                 : memory_map::kPortBlock];
  };
  if (far.blocked) {
    StoreSetup(sim_lines, clock,
               far.variant.model == SelfDialing ? kSelfDialBlocked : kPortBlocked);
    EXPECT_GT(block_setting(), 0) << "the modem took the blocked setup";
    modem.ClearLog();
  }

  WizardSheet sheet(ui, clock, lines);
  sheet.LoadFactoryDefaults();
  sheet.com.current = {kModemPort, "19200", "Even", "7", "2", "Hardware (RTS/CTS)"};
  sheet.identity = {Advanced56K, 1, "Rev 3", 0x0106};  // what an earlier run found
  const int64_t start_ms = clock.NowMs();

  Outcome outcome;
  outcome.detected = sheet.com_page.DetectModem();
  outcome.identity = sheet.identity;
  outcome.elapsed_ms = clock.NowMs() - start_ms;
  if (far.script) {
    for (const ScriptedModem::Written& write : scripted.writes) {
      outcome.sent.push_back({write.at_ms - start_ms, write.bytes});
    }
    outcome.port_left_open = scripted.open_lines != 0;
  } else {
    for (const LoggedBytes& write : modem.Log()) {
      outcome.sent.push_back({write.at_ms - start_ms, write.bytes});
    }
    outcome.port_left_open = sim_lines.LineOpen();
    outcome.setup_block_after = block_setting();
    if (std::unique_ptr<SerialLine> line = sim_lines.OpenLine(far.modem_port)) {
      outcome.line_state = line->GetState();
    }
  }
  outcome.messages = ui.Messages();
  outcome.progress = ui.progress_log;
  return outcome;
}

std::string SendFailed(std::string_view item, std::string_view command, std::string_view reply) {
  return FormatText(msg::kSendFailedWithReply, std::string(item).c_str(),
                    std::string(command).c_str(), std::string(reply).c_str());
}

struct DetectionCase {
  std::string name;
  FarEnd far;
  ModemIdentity identity;  // model, detected, revision, firmware
  Sent sent;
  int64_t elapsed_ms = 0;  // the run ends with the pause after its last write
  std::vector<std::string> messages;
  int setup_block_after = -1;  // -1: the modem has no microcontroller
};

DetectionCase Case(std::string name, FarEnd far, ModemIdentity identity, const Timeline& sent,
                   std::vector<std::string> messages = {}, int setup_block_after = -1) {
  return {std::move(name), std::move(far),      std::move(identity), sent,
          sent.EndMs(),    std::move(messages), setup_block_after};
}

// One modem of the family, with faults on request and, when `blocked`, the block setting of
// its microcontroller on.
FarEnd Sim(int32_t model, std::string revision, int32_t firmware,
           std::vector<std::string> faults = {}, bool blocked = false,
           uint8_t modem_port = kModemPort) {
  FarEnd far;
  far.variant = {model, std::move(revision), firmware};
  far.faults = std::move(faults);
  far.blocked = blocked;
  far.modem_port = modem_port;
  return far;
}

void PrintTo(const DetectionCase& c, std::ostream* out) {
  *out << c.name;
}

class ModemDetectionTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(ModemDetectionTest, FindsTheModemAndSendsExactlyThis) {
  const DetectionCase& c = GetParam();
  const Outcome outcome = Detect(c.far);
  EXPECT_EQ(outcome.identity, c.identity);
  EXPECT_EQ(outcome.detected, c.identity.detected != 0);
  EXPECT_EQ(outcome.sent, c.sent);
  EXPECT_EQ(outcome.elapsed_ms, c.elapsed_ms);
  EXPECT_EQ(outcome.messages, c.messages);
  EXPECT_EQ(outcome.setup_block_after, c.setup_block_after);
  EXPECT_FALSE(outcome.port_left_open);
}

const ModemIdentity kNothing{NoModel, 0, "", 0};

// A dump of the self-dial memory cut off inside the setup record: the three delays are there
// (the third one garbled after its second digit), the first setup byte has one digit of two,
// and the firmware lies beyond the end.
const std::string kShortSelfDialDump = std::string(136, '0') + "0014" + "0014" + "0A-C" + "7";

const std::string kPortUnblockedFactory = "C00001602000018";

INSTANTIATE_TEST_SUITE_P(
    Branches, ModemDetectionTest,
    ::testing::Values(
        // --- self-dial microcontroller -----------------------------------------------------
        Case("SelfDialFirmware104SwitchesBlockOffForGood",
             Sim(SelfDialing, "Rev 2", 0x0104, {}, true), {SelfDialing, 1, "Rev 2", 0x0104},
             SelfDial(kSelfDialUnblocked), {}, 0x00),
        Case("SelfDialFirmware105RestoresItsSetupAfterReattention",
             Sim(SelfDialing, "Rev 2", 0x0105, {}, true), {SelfDialing, 1, "Rev 2", 0x0105},
             SelfDialRestored(), {}, kSelfDialBlockBit),
        Case("SelfDialWithoutDumpSendsNothingMore",
             Sim(SelfDialing, "Rev 3", 0x0106, {"silence:M"}), {SelfDialing, 1, "Unknown", 0},
             Attention().Write("M", 1000), {}, 0x00),
        Case("SelfDialShortDumpReadsMissingFieldsAsZero",
             Scripted({{"@", "OKSD\r\n"}, {"M", "M=" + kShortSelfDialDump}}),
             {SelfDialing, 1, "Unknown", 0},
             Attention()
                 .Write("M", 1000)
                 .Write("S00140014000A00000000000032", 500)
                 .Write("X", 3500)
                 .Write("ATI3\r\n", 300)),
        Case("BothMicrocontrollerTokensMeanSelfDial", Scripted({{"@", "OKMP OKSD\r\n"}}),
             {SelfDialing, 1, "Unknown", 0}, Attention().Write("M", 1000)),
        // --- RS485/RS422 port microcontroller ----------------------------------------------
        Case("PortFirmware103SwitchesBlockOffAndRestoresIt",
             Sim(Rs485Port, "Rev 2", 0x0103, {}, true), {Rs485Port, 1, "Rev 2", 0x0103},
             PortReattentionAndReset(Attention()
                                         .Write("M", 1000)
                                         .Write(kPortUnblocked, 250)
                                         .Write("X", 1500)
                                         .Write("ATI3\r\n", 300),
                                     kPortBlocked),
             {}, 1),
        Case("PortFirmware102SendsNoSetupButStillResets", Sim(Rs485Port, "Rev 1", 0x0102),
             {Rs485Port, 1, "Rev 1", 0x0102},
             PortReattentionAndReset(
                 Attention().Write("M", 1000).Write("X", 1500).Write("ATI3\r\n", 300), nullptr),
             {}, 0),
        Case("PortWithoutDumpStillReattendsAndResets",
             Sim(Rs485Port, "Rev 2", 0x0103, {"silence:M"}), {Rs485Port, 1, "Unknown", 0},
             PortReattentionAndReset(Attention().Write("M", 1000), nullptr), {}, 0),
        // --- no microcontroller ------------------------------------------------------------
        Case("GeneralPurposeRevision1", Sim(GeneralPurpose, "Rev 1", 0),
             {GeneralPurpose, 1, "Rev 1", 0}, VersionWithoutMicrocontroller()),
        Case("GeneralPurposeWithPIsRevision2", Sim(GeneralPurpose, "Rev 2", 0),
             {GeneralPurpose, 1, "Rev 2", 0}, VersionWithoutMicrocontroller()),
        Case("GeneralPurposeWithCxIsRevision3", Sim(GeneralPurpose, "Rev 3", 0),
             {GeneralPurpose, 1, "Rev 3", 0}, VersionWithoutMicrocontroller()),
        Case("Mt9234ChipLeavesTheModelToThePerson", Sim(LeasedLine, "Rev 2", 0),
             {NoModel, 1, "Rev 2", 0}, LeasedLineOr56k()),
        Case("Mt5634ChipIsRevision1", Sim(Advanced56K, "Rev 1", 0), {NoModel, 1, "Rev 1", 0},
             LeasedLineOr56k()),
        Case("VersionReplyOkOnlyIsNoModem", Scripted({{"ATI3\r\n", "\r\nOK\r\n"}}), kNothing,
             VersionWithoutMicrocontroller()),
        Case("SilentLineIsNoModem", Scripted({}), kNothing, VersionWithoutMicrocontroller()),
        // --- failures ----------------------------------------------------------------------
        Case("PortMissing", Sim(GeneralPurpose, "Rev 2", 0, {}, false, kModemPort + 1), kNothing,
             Timeline(),
             {res::Text(ids::kMsgTimeoutOpeningPort) +
              "\n\nCOM3 has no device: the simulated modem is on COM4."}),
        Case("AttentionWriteFails", Sim(SelfDialing, "Rev 2", 0, {"drop-after:2"}), kNothing,
             Timeline().Write("++", 0), {std::string(msg::kCouldNotSendCommands)}, 0),
        Case("DirectWriteWithoutMicrocontrollerFails",
             Sim(GeneralPurpose, "Rev 2", 0, {"drop-after:6"}), kNothing, Attention(),
             {std::string(msg::kCouldNotSendCommands)}),
        Case("SelfDialExchangeFailsMidBranch", Sim(SelfDialing, "Rev 2", 0x0106, {"error:S"}),
             {SelfDialing, 1, "Unknown", 0x0106},
             Attention().Write("M", 1000).Write(kSelfDialUnblocked, 500),
             {SendFailed(msg::kItemSelfDialSetup, kSelfDialUnblocked, "ERRORSD\r\n")}, 0x00),
        Case("PortExchangeFailsMidBranch", Sim(Rs485Port, "Rev 2", 0x0103, {"error:C"}),
             {Rs485Port, 1, "Unknown", 0x0103},
             Attention().Write("M", 1000).Write(kPortUnblockedFactory, 250),
             {SendFailed(msg::kItemRs485SetupDetection, kPortUnblockedFactory, "ERRORMP\r\n")}, 0)),
    [](const ::testing::TestParamInfo<DetectionCase>& param) { return param.param.name; });

// Microcontroller work runs at 9600 8N1 without flow control, whatever the person chose.
TEST(ModemDetectionLineTest, OpensTheComPagesDeviceAt9600EightNoneOne) {
  const Outcome outcome = Detect(Sim(GeneralPurpose, "Rev 2", 0));
  EXPECT_EQ(outcome.line_state.baud_rate, 9600U);
  EXPECT_EQ(outcome.line_state.byte_size, 8);
  EXPECT_EQ(outcome.line_state.parity, 0);
  EXPECT_EQ(outcome.line_state.stop_bits, 0);
  EXPECT_FALSE(outcome.line_state.out_cts_flow);
  EXPECT_FALSE(outcome.line_state.out_x);
}

// What the progress window shows: the whole run of a plain modem, and the range each
// microcontroller branch starts again with.
TEST(ModemDetectionProgressTest, CaptionsStatusAndRangePerBranch) {
  const std::vector<std::string> plain = {"open",
                                          "caption:Accessing Modem...",
                                          "progress:0/100/0",
                                          "progress:0/4/0",
                                          "caption:Detecting Modem Type",
                                          "status:Sending Modem Attention String...",
                                          "status:Sending Microcontroller Attention String...",
                                          "progress:0/4/1",
                                          "status:Sending Microcontroller Attention String...",
                                          "progress:0/4/2",
                                          "status:Reading Microcontroller Attention String...",
                                          "progress:0/4/3",
                                          "caption:Reading Modem Version",
                                          "progress:0/4/0",
                                          "progress:0/2/0",
                                          "status:Clearing Modem Buffer...",
                                          "progress:0/2/1",
                                          "status:Reading Modem Version String",
                                          "progress:0/2/2",
                                          "close"};
  EXPECT_EQ(Detect(Sim(GeneralPurpose, "Rev 2", 0)).progress, plain);

  const auto contains = [](const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  };
  const Outcome self_dial = Detect(Sim(SelfDialing, "Rev 2", 0));
  EXPECT_TRUE(contains(self_dial.progress, "caption:Reading Modem Version"));
  EXPECT_TRUE(contains(self_dial.progress, "progress:0/3/0"));
  const Outcome port = Detect(Sim(Rs485Port, "Rev 2", 0));
  EXPECT_TRUE(contains(port.progress, "caption:Reading Modem Version"));
  EXPECT_TRUE(contains(port.progress, "progress:0/10/0"));
  EXPECT_EQ(port.progress.back(), "close");
}

TEST(MemoryDumpTest, FieldsCountFromTheMarkerAndStopAtTheReply) {
  EXPECT_FALSE(MemoryDump::Find("OKSD\r\n"));
  EXPECT_FALSE(MemoryDump::Find(""));
  const std::optional<MemoryDump> dump = MemoryDump::Find("OKSD\r\nM=0A1bFFz9 -1 0x4");
  ASSERT_TRUE(dump);
  struct Field {
    std::size_t position;
    std::size_t width;
    uint32_t value;
  };
  for (const Field& field : {Field{2, 2, 0x0A}, Field{4, 2, 0x1B}, Field{2, 4, 0x0A1B},
                             Field{6, 2, 0xFF}, Field{8, 2, 0},  // "z9": no digit before the z
                             Field{9, 1, 9}, Field{10, 2, 0},    // " -": no blanks, no sign
                             Field{11, 2, 0}, Field{14, 2, 0},   // "-1", "0x"
                             Field{20, 2, 0}, Field{21, 2, 0},   // last character, then past it
                             Field{500, 2, 0}}) {
    EXPECT_EQ(dump->Field(field.position, field.width), field.value)
        << "position " << field.position << " width " << field.width;
  }
}

TEST(MemoryDumpTest, FirmwareIsMajorAndMinorAtTheEndOfTheSetupRecords) {
  const std::string contents = std::string(160, '0') + "0105";
  EXPECT_EQ(MemoryDump::Find("M=" + contents)->Firmware(), 0x0105);
  EXPECT_EQ(MemoryDump::Find("M=" + contents.substr(0, 162))->Firmware(), 0x0100);
}

TEST(RevisionRuleTest, CxBeforePBeforeV) {
  struct Case {
    const char* reply;
    std::optional<std::string_view> revision;
  };
  for (const Case& c :
       {Case{"V1.14", msg::kRevision1}, Case{"DM336P", msg::kRevision2},
        Case{"V3.02 CX", msg::kRevision3}, Case{"P CX", msg::kRevision3}, Case{"CX", std::nullopt},
        Case{"OK", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(RevisionFromVersionReply(c.reply), c.revision) << c.reply;
  }
}

}  // namespace
}  // namespace orvant
