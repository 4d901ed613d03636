#include "pages/rs485_page.h"

#include <initializer_list>

#include "app/ui.h"
#include "link/modem_job.h"
#include "model/text_format.h"
#include "pages/general_modem_page.h"
#include "pages/wizard_pages.h"
#include "protocol/command_encoders.h"
#include "protocol/microcontroller_attention.h"
#include "protocol/modem_detection.h"
#include "res/commands.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

namespace {

constexpr int kSetupSettleMs = 500;
constexpr int kLeaveSettleMs = 2500;  // "X" after the first pass, "R" after the final one
constexpr int kReadbackSettleMs = 1000;
constexpr int kWriteSteps = 5;
constexpr int kReadBackSteps = 6;

// Where the settings lie in a memory dump (characters from the "M" of "M="); position 38, the
// constant field, is not read.
constexpr std::size_t kModePosition = 34;
constexpr std::size_t kOptionPosition = 36;
constexpr std::size_t kBaudCodePosition = 40;
constexpr std::size_t kFormatCodePosition = 42;
constexpr std::size_t kBlockPosition = 44;
constexpr std::size_t kRs485DumpLength = 46;

constexpr int32_t kOptionTermination = 0x01;
constexpr int32_t kOptionBiasing = 0x02;
// The bits of the block byte that block the COM port.
constexpr int32_t kBlockByteMask = 0x0B;

// The port line shows at most this many characters.
constexpr std::size_t kPortLineMaxLength = 100;

bool IsMode(const std::string& mode, int id) {
  return mode == res::Text(id);
}

DipSwitchPicture Closed(std::initializer_list<int> switches) {
  DipSwitchPicture picture;
  for (const int number : switches) {
    picture.closed[static_cast<std::size_t>(number - 1)] = true;
  }
  return picture;
}

}  // namespace

DipSwitchPicture Rs485DipSwitches(const std::string& mode, bool termination_shown,
                                  bool biasing_shown) {
  if (IsMode(mode, ids::kRs485Mode4WireRs422Full)) {
    return termination_shown ? Closed({7, 8}) : Closed({});
  }
  if (IsMode(mode, ids::kRs485Mode2WireRs485Half)) {
    if (biasing_shown) {
      return termination_shown ? Closed({1, 2, 5, 6, 7}) : Closed({1, 2, 5, 6});
    }
    return termination_shown ? Closed({1, 2, 7}) : Closed({1, 2});
  }
  if (IsMode(mode, ids::kRs485Mode4WireRs485Half)) {
    if (biasing_shown) {
      return termination_shown ? Closed({3, 4, 5, 6, 7, 8}) : Closed({3, 4, 5, 6});
    }
    return termination_shown ? Closed({7, 8}) : Closed({});
  }
  DipSwitchPicture dont_care;
  dont_care.dont_care = true;
  return dont_care;
}

std::optional<Rs485Memory> ParseRs485Memory(std::string_view reply) {
  const auto dump = MemoryDump::Find(reply);
  if (!dump || reply.size() - reply.find(cmd::kReplyMemoryMarker) < kRs485DumpLength) {
    return std::nullopt;
  }
  const auto field = [&](std::size_t position) {
    return static_cast<int32_t>(dump->Field(position, 2));
  };
  return Rs485Memory{field(kModePosition), field(kOptionPosition), field(kBaudCodePosition),
                     field(kFormatCodePosition), field(kBlockPosition)};
}

std::string Rs485ModeOfCode(int32_t mode_code) {
  switch (mode_code) {
    case 0:
      return res::Text(ids::kRs485ModeDisabled);
    case 1:
      return res::Text(ids::kRs485Mode2WireRs485Half);
    case 2:
      return res::Text(ids::kRs485Mode4WireRs485Half);
    default:
      return res::Text(ids::kRs485Mode4WireRs422Full);
  }
}

Rs485Page::Rs485Page(WizardPages& sheet)
    : ModelPage(sheet, PageId::Rs485, Rs485Port, PageId::SelfDial) {
  controls_.mode = ListFromIds({ids::kRs485Mode4WireRs422Full, ids::kRs485Mode2WireRs485Half,
                                ids::kRs485Mode4WireRs485Half, ids::kRs485ModeDisabled});
}

void Rs485Page::OnFirstActivation() {
  RefreshRs485Controls();
}

void Rs485Page::OnActivate() {
  WizardPage::OnActivate();
  RefreshRs485Controls();
}

void Rs485Page::AfterDetection() {
  ModelPage::AfterDetection();
  RefreshRs485Controls();
}

void Rs485Page::RefreshRs485Controls() {
  const Rs485Settings& current = sheet_.rs485.current;
  const ComSettings& com = sheet_.com.current;
  const bool disabled = IsMode(current.mode, ids::kRs485ModeDisabled);
  const bool four_wire_rs422 = IsMode(current.mode, ids::kRs485Mode4WireRs422Full);
  const bool rs485 = IsMode(current.mode, ids::kRs485Mode2WireRs485Half) ||
                     IsMode(current.mode, ids::kRs485Mode4WireRs485Half);
  Rs485Controls& shown = controls_;
  shown.band = UpdateHeaderBand(sheet_.identity);
  shown.read_back_enabled = sheet_.identity.detected != 0;
  shown.block_com_port = current.block_com_port != 0;
  // What the mode hides is shown unchecked; the stored value stays until the next change.
  shown.termination = current.termination != 0 && !disabled;
  shown.biasing = current.biasing != 0 && !four_wire_rs422 && !disabled;
  shown.mode.SelectByText(current.mode);
  shown.termination_enabled = !disabled;
  shown.biasing_enabled = rs485;
  shown.port_line = FormatText(msg::kRs485PortLineFormat, com.baud_rate.c_str(),
                               com.data_bits.c_str(), com.stop_bits.c_str())
                        .substr(0, kPortLineMaxLength);
  shown.dip_switches = Rs485DipSwitches(current.mode, shown.termination, shown.biasing);
}

void Rs485Page::OnRs485SettingChanged(const Rs485Controls& shown) {
  Rs485Settings& current = sheet_.rs485.current;
  current.mode = shown.mode.SelectedText();
  current.termination = shown.termination ? 1 : 0;
  current.biasing = shown.biasing ? 1 : 0;
  current.block_com_port = shown.block_com_port ? 1 : 0;
  sheet_.rs485.MarkEdited();
  RefreshRs485Controls();
}

void Rs485Page::OnRestoreRs485Defaults() {
  sheet_.rs485.RestoreFactoryDefaults();
  RefreshRs485Controls();
  sheet_.ui().ShowMessage(std::string(msg::kFactoryDefaultsLoaded));
}

bool Rs485Page::WriteRs485PortPass(bool final) {
  ModemJob job = sheet_.OpenModemJob(MicrocontrollerConfig(sheet_.com.current.device),
                                     msg::kJobWritingRs485Configuration, kWriteSteps);
  if (!job.IsOpen()) {
    return false;
  }
  const CommandSlots& slots = sheet_.command_slots;
  SendMicrocontrollerAttention(job, PortAttention);
  job.port().PurgeReceive();
  job.Send(final ? slots.rs485_setup_final_pass : slots.rs485_setup_first_pass, PortReply,
           kSetupSettleMs, msg::kItemRs485Setup);
  if (final) {
    job.Send(cmd::kMicrocontrollerReset, PortAny, kLeaveSettleMs, msg::kItemMicrocontrollerReset);
  } else {
    job.Send(cmd::kMicrocontrollerExit, PortAny, kLeaveSettleMs, msg::kItemRs485Exit);
  }
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

bool Rs485Page::WriteRs485ModemConfiguration() {
  if (!WriteRs485PortPass(false) || !sheet_.general_modem_page.WriteModemConfiguration(false) ||
      !WriteRs485PortPass(true)) {
    return false;
  }
  sheet_.com.written = 1;
  sheet_.modem.written = 1;
  sheet_.rs485.written = 1;
  return true;
}

bool Rs485Page::ReadBackRs485Parameters() {
  // The read-back shows the write caption.
  ModemJob job = sheet_.OpenModemJob(MicrocontrollerConfig(sheet_.com.current.device),
                                     msg::kJobWritingRs485Configuration, kReadBackSteps);
  if (!job.IsOpen()) {
    return false;
  }
  SendMicrocontrollerAttention(job, PortAttention);
  const std::string reply = job.Query(cmd::kMicrocontrollerMemoryDump, PortAny, kReadbackSettleMs,
                                      msg::kItemMicrocontrollerReadback);
  std::optional<Rs485Memory> memory;
  if (job.Succeeded()) {
    // A reply the query judged failed (it holds "ERRORMP") has been reported; its dump is
    // still taken when it has one.
    memory = ParseRs485Memory(reply);
    if (!memory) {
      if (reply.find(cmd::kReplyMemoryMarker) != std::string::npos) {
        sheet_.ui().ShowMessage(std::string(msg::kMemoryDumpIncomplete));
      }
      job.set_failure(1);
    }
  }
  job.port().PurgeReceive();
  job.Send(cmd::kMicrocontrollerReset, PortAny, kLeaveSettleMs, msg::kItemRs485Reset);
  job.port().PurgeReceive();
  job.Close();
  if (!job.Succeeded() || !memory) {
    return false;
  }
  TakeRs485Memory(*memory);
  sheet_.ui().ShowMessage(std::string(msg::kRs485ReadBackDone));
  RefreshRs485Controls();
  return true;
}

void Rs485Page::TakeRs485Memory(const Rs485Memory& memory) {
  Rs485Settings& current = sheet_.rs485.current;
  current.mode = Rs485ModeOfCode(memory.mode_code);
  current.termination = (memory.option_bits & kOptionTermination) != 0 ? 1 : 0;
  current.biasing = (memory.option_bits & kOptionBiasing) != 0 ? 1 : 0;
  current.block_com_port = (memory.block_byte & kBlockByteMask) != 0 ? 1 : 0;
  ApplyPortSettingCodes(sheet_.com.current, memory.baud_code, memory.format_code);
}

}  // namespace orvant
