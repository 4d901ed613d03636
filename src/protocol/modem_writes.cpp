/*
 * Runs the configuration writes of the five modem models as serial-port jobs, and builds the text
 * record of what a write sends. Each pass opens its own ModemJob, sends its commands in a fixed
 * order, gives each command a settle time and an expected-reply kind, and purges received data at
 * set points. It then closes the job and answers job.Succeeded(). The per-model writes chain their
 * passes with &&, so a failing pass stops the passes after it. WrittenCommands repeats the same
 * order as plain strings with the passwords hidden, so a change to a pass's command order has to
 * be made in both places.
 */
#include "protocol/modem_writes.h"

#include <string_view>
#include <vector>

#include "link/command_exchange.h"
#include "model/modem_model.h"
#include "model/text_format.h"
#include "protocol/microcontroller_attention.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

namespace {

// Settle times of the AT write beyond the slow-line allowance.
constexpr int kInitialisationSettleMs = 1000;
// The serial-rate command gets the longest AT settle. Its base of 1750 ms compares with 1000 ms
// for the initialisation and 750 ms for every other setting.
constexpr int kSerialRateSettleMs = 1750;
constexpr int kSettingSettleMs = 750;
// This is added once per unit of SlowLineFactor. At 1200 baud the factor is 7, so each AT settle
// grows by 280 ms.
constexpr int kSlowLineAllowanceMs = 40;

// SlowLineFactor uses this rate when the baud rate is 0, which gives the largest factor, 31.
constexpr uint32_t kSlowestOfferedBaud = 300;
// At or below this rate the slow-line formula applies. Above it the factor is fixed at 1.
constexpr uint32_t kFastLineBaud = 9600;

// Settle times of the microcontroller strings.
constexpr int kSelfDialStringSettleMs = 500;
// This settle follows the exit letter that ends each self-dial pass.
constexpr int kSelfDialExitSettleMs = 3500;
constexpr int kRs485SetupSettleMs = 500;
constexpr int kRs485LeaveSettleMs = 2500;  // "X" after the first pass, "R" after the final one

// Progress bar lengths of the jobs.
constexpr int kAtWriteSteps = 7;
// This is the bar length of the profile-only AT write, which sends only the attention and the
// save-profile command.
constexpr int kAtProfileOnlySteps = 2;
constexpr int kSelfDialFirstSteps = 7;
constexpr int kSelfDialFinalSteps = 5;
constexpr int kRs485Steps = 5;
constexpr int kLeasedLineSteps = 4;
constexpr int kPasswordCheckSteps = 3;
constexpr int kPasswordChangeSteps = 4;

// These are the two models whose AT write forces 8N1 on 8-bit lines, through AtJobPortConfig.
bool IsLeasedLineOr56k(int32_t model) {
  return model == LeasedLine || model == Advanced56K;
}

// An AT command with one value: prefix, value, line end ("AT#S=" "NEWPASS" "\r\n").
std::string AtWithValue(std::string_view prefix, const std::string& value) {
  std::string command(prefix);
  command += value;
  command += cmd::kLineEnd;
  return command;
}

// The common end of the leased-line and advanced 56K passes: the block COM port command, then
// the modem's profile saved; the job is closed. Answers whether the whole job succeeded.
bool FinishWithBlockComPortAndSave(ModemJob& job, bool block_com_port, int settle_ms,
                                   const std::string& save_profile) {
  // Block COM port must be answered with OK. The save-profile command after it accepts any reply,
  // and the purge drops that reply before the job closes.
  job.Send(block_com_port ? cmd::kBlockComPortOn : cmd::kBlockComPortOff, OkReply, settle_ms,
           msg::kItemBlockComPort);
  job.Send(save_profile, AnyReply, settle_ms, msg::kItemModemSaveProfile);
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

// Callback security on or off and, while it is on, the location password and the callback
// number, each followed by a purge of what the modem answered.
void SendCallbackSettings(ModemJob& job, const AdvancedSettings& settings, int settle) {
  // Any nonzero callback_security counts as on.
  const bool callback_on = settings.callback_security != 0;
  job.Send(callback_on ? cmd::kCallbackSecurityOn : cmd::kCallbackSecurityOff, OkReply, settle,
           msg::kItemCallbackSecurityEnable);
  job.port().PurgeReceive();
  // With callback off, the password and number commands are skipped, and only the off command is
  // sent.
  if (!callback_on) {
    return;
  }
  // The location password and the callback number go out in that order, and each must be answered
  // with OK.
  job.Send(AtWithValue(cmd::kLocationPasswordPrefix, settings.location_password), OkReply, settle,
           msg::kItemLocationPassword);
  job.port().PurgeReceive();
  job.Send(AtWithValue(cmd::kCallbackNumberPrefix, settings.callback_phone_number), OkReply, settle,
           msg::kItemCallbackPhoneNumber);
  job.port().PurgeReceive();
}

// This replaces the validation and location passwords in the written-command record, so the job
// history text does not hold them.
constexpr std::string_view kHiddenPassword = "********";

// The commands of the AT write, as WriteModemAtCommands sends them.
std::vector<std::string> AtWriteCommands(const CommandSlots& slots) {
  // Initialisation and setup always come first, even when empty, just as WriteModemAtCommands
  // sends them unconditionally.
  std::vector<std::string> commands = {slots.initialisation, slots.setup};
  // The serial-rate command is recorded only when its slot is filled, as in the write itself.
  if (!slots.serial_rate.empty()) {
    commands.push_back(slots.serial_rate);
  }
  for (const std::string* slot : {&slots.phone_number_0, &slots.phone_number_1, &slots.speed,
                                  &slots.user_command, &slots.save_profile}) {
    commands.push_back(*slot);
  }
  return commands;
}

// The commands of the model's passes after the AT write (models 4 and 5).
std::vector<std::string> PassCommands(const WritePlan& plan) {
  // It is copied once so that both branches end with the same save-profile command.
  const std::string save_profile = plan.slots.save_profile;
  // For the leased line the record is mode, block COM port, then save. This is the order of
  // WriteLeasedLinePass, without its attention.
  if (plan.identity.model == LeasedLine) {
    return {FormatText(cmd::kLeasedLineModeFormat, plan.leased_line.leased_line_mode),
            std::string(plan.leased_line.block_com_port != 0 ? cmd::kBlockComPortOn
                                                             : cmd::kBlockComPortOff),
            save_profile};
  }
  const AdvancedSettings& settings = plan.advanced;
  const bool callback_on = settings.callback_security != 0;
  // The validation command is recorded with the hidden password instead of
  // settings.validation_password.
  std::vector<std::string> commands = {
      std::string(cmd::kPasswordValidatePrefix) + std::string(kHiddenPassword),
      std::string(callback_on ? cmd::kCallbackSecurityOn : cmd::kCallbackSecurityOff)};
  if (callback_on) {
    commands.push_back(std::string(cmd::kLocationPasswordPrefix) + std::string(kHiddenPassword));
    // The callback number is recorded as written. The line end that AtWithValue adds is stripped
    // later by WrittenCommandLines.
    commands.push_back(AtWithValue(cmd::kCallbackNumberPrefix, settings.callback_phone_number));
  }
  commands.emplace_back(settings.block_com_port != 0 ? cmd::kBlockComPortOn
                                                     : cmd::kBlockComPortOff);
  commands.push_back(save_profile);
  return commands;
}

std::vector<std::string> WrittenCommands(const WritePlan& plan) {
  const CommandSlots& slots = plan.slots;
  std::vector<std::string> at = AtWriteCommands(slots);
  switch (plan.identity.model) {
    case GeneralPurpose:
      return at;
    // The self-dial record is the first-pass strings, then the whole AT write, then the final
    // pass's blocking setup. It ends with the save profile that the profile-only AT write repeats.
    case SelfDialing: {
      std::vector<std::string> commands = {slots.self_dial_id, slots.self_dial_ack,
                                           slots.self_dial_setup_non_blocking};
      commands.insert(commands.end(), at.begin(), at.end());
      commands.push_back(slots.self_dial_setup_blocking);
      commands.push_back(slots.save_profile);
      return commands;
    }
    // The RS485 record is the first-pass setup string, the AT write, then the final-pass setup.
    // The exit and reset letters are not recorded.
    case Rs485Port: {
      std::vector<std::string> commands = {slots.rs485_setup_first_pass};
      commands.insert(commands.end(), at.begin(), at.end());
      commands.push_back(slots.rs485_setup_final_pass);
      return commands;
    }
    case LeasedLine:
    case Advanced56K: {
      // Both models append their pass after the AT write, in the same order as WriteLeasedLine and
      // WriteAdvanced56K.
      const std::vector<std::string> passes = PassCommands(plan);
      at.insert(at.end(), passes.begin(), passes.end());
      return at;
    }
    // Model 0 and unknown models record nothing, so WrittenCommandLines answers an empty string.
    default:
      return {};
  }
}

}  // namespace

// Integer division makes this 9600/baud minus a half, rounded down. For example, 600 baud gives
// (9600 - 300) / 600 = 15.
uint32_t SlowLineFactor(uint32_t baud_rate) {
  if (baud_rate > kFastLineBaud) {
    return 1;
  }
  if (baud_rate == 0) {
    baud_rate = kSlowestOfferedBaud;
  }
  return (kFastLineBaud - baud_rate / 2) / baud_rate;
}

int AtCommandSettleMs(uint32_t baud_rate) {
  // At 2400 baud the factor is 3, so the settle is 750 + 40 * 3 = 870 ms.
  return kSettingSettleMs + kSlowLineAllowanceMs * static_cast<int>(SlowLineFactor(baud_rate));
}

SerialPortConfig AtJobPortConfig(const ComSettings& com, bool force_8n1_when_8_bits) {
  SerialPortConfig config = ConfigFromComSettings(com);
  // Only 8-bit lines are changed. 7-bit settings keep their parity and stop bits even when forcing
  // is asked for.
  if (force_8n1_when_8_bits && config.data_bits == 8) {
    config.parity = 0;     // none
    config.stop_bits = 0;  // one
  }
  return config;
}

bool WriteModemAtCommands(const JobServices& services, const WritePlan& plan, bool profile_only) {
  // Forcing depends on the model, so here only leased-line and advanced 56K modems get 8N1.
  const SerialPortConfig config = AtJobPortConfig(plan.com, IsLeasedLineOr56k(plan.identity.model));
  // The allowance comes from the job's own baud rate and is added to every settle below. At 300
  // baud it adds 40 * 31 = 1240 ms.
  const int allowance = kSlowLineAllowanceMs * static_cast<int>(SlowLineFactor(config.baud_rate));
  const int setting_settle = kSettingSettleMs + allowance;
  ModemJob job(services, config, msg::kJobWritingModemConfiguration,
               profile_only ? kAtProfileOnlySteps : kAtWriteSteps);
  if (!job.IsOpen()) {
    return false;
  }
  const CommandSlots& slots = plan.slots;
  // The attention has its own settle and accepts any reply. The purge discards whatever it
  // answered before the first setting is sent.
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.port().PurgeReceive();
  // With profile_only, only the attention and the save-profile command go out. WriteSelfDial uses
  // this to save the profile once more after its final pass.
  if (!profile_only) {
    job.Send(slots.initialisation, OkReply, kInitialisationSettleMs + allowance,
             msg::kItemModemInitialization);
    job.port().PurgeReceive();
    job.Send(slots.setup, OkReply, setting_settle, msg::kItemModemSetup);
    // The serial rate is sent only when filled and uses the longer serial-rate settle. It reuses
    // the setup item text.
    if (!slots.serial_rate.empty()) {
      job.Send(slots.serial_rate, OkReply, kSerialRateSettleMs + allowance, msg::kItemModemSetup);
    }
    job.Send(slots.phone_number_0, OkReply, setting_settle, msg::kItemModemPhone1);
    job.Send(slots.phone_number_1, OkReply, setting_settle, msg::kItemModemPhone2);
    job.Send(slots.speed, OkReply, setting_settle, msg::kItemModemSpeed);
    // The user command is free text, so any reply is accepted.
    job.Send(slots.user_command, AnyReply, setting_settle, msg::kItemUserCommand);
  }
  job.Send(slots.save_profile, AnyReply, setting_settle, msg::kItemModemSaveProfile);
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

bool WriteSelfDialPass(const JobServices& services, const WritePlan& plan, bool final) {
  // Microcontroller jobs open the same device with MicrocontrollerConfig instead of the user's COM
  // settings.
  ModemJob job(services, MicrocontrollerConfig(plan.com.device),
               msg::kJobWritingSelfDialConfiguration,
               final ? kSelfDialFinalSteps : kSelfDialFirstSteps);
  if (!job.IsOpen()) {
    return false;
  }
  const CommandSlots& slots = plan.slots;
  SendMicrocontrollerAttention(job, SelfDialAttention);
  // The final pass writes only the blocking setup, while the first pass writes ID, acknowledge and
  // non-blocking setup. This places WriteSelfDial's AT write between the non-blocking and the
  // blocking setup.
  if (final) {
    job.Send(slots.self_dial_setup_blocking, SelfDialReply, kSelfDialStringSettleMs,
             msg::kItemSelfDialSetup);
  } else {
    job.Send(slots.self_dial_id, SelfDialReply, kSelfDialStringSettleMs, msg::kItemSelfDialId);
    job.Send(slots.self_dial_ack, SelfDialReply, kSelfDialStringSettleMs,
             msg::kItemSelfDialAcknowledge);
    job.Send(slots.self_dial_setup_non_blocking, SelfDialReply, kSelfDialStringSettleMs,
             msg::kItemSelfDialNonBlockingSetup);
  }
  // The exit letter is sent on both passes and accepts any self-dial reply.
  job.Send(cmd::kMicrocontrollerExit, SelfDialAny, kSelfDialExitSettleMs,
           msg::kItemMicrocontrollerExit);
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

bool WriteRs485PortPass(const JobServices& services, const WritePlan& plan, bool final) {
  // Both RS485 passes use the same bar length.
  ModemJob job(services, MicrocontrollerConfig(plan.com.device), msg::kJobWritingRs485Configuration,
               kRs485Steps);
  if (!job.IsOpen()) {
    return false;
  }
  const CommandSlots& slots = plan.slots;
  SendMicrocontrollerAttention(job, PortAttention);
  // The attention's reply is discarded before the setup string is sent.
  job.port().PurgeReceive();
  job.Send(final ? slots.rs485_setup_final_pass : slots.rs485_setup_first_pass, PortReply,
           kRs485SetupSettleMs, msg::kItemRs485Setup);
  // The final pass leaves with the reset command and the first pass with the exit letter. Both
  // settle for 2500 ms.
  if (final) {
    job.Send(cmd::kMicrocontrollerReset, PortAny, kRs485LeaveSettleMs,
             msg::kItemMicrocontrollerReset);
  } else {
    job.Send(cmd::kMicrocontrollerExit, PortAny, kRs485LeaveSettleMs, msg::kItemRs485Exit);
  }
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

bool WriteLeasedLinePass(const JobServices& services, const WritePlan& plan) {
  const LeasedLineSettings& settings = plan.leased_line;
  // This pass forces 8N1 on 8-bit lines whatever the plan's model is.
  const SerialPortConfig config = AtJobPortConfig(plan.com, true);
  // One baud-dependent settle serves every setting command of the pass.
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job(services, config, msg::kJobWritingLeasedLineConfiguration, kLeasedLineSteps);
  if (!job.IsOpen()) {
    return false;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  // FormatText puts the leased-line mode value into the command format.
  job.Send(FormatText(cmd::kLeasedLineModeFormat, settings.leased_line_mode), OkReply, settle,
           msg::kItemLeasedLineMode);
  job.port().PurgeReceive();
  return FinishWithBlockComPortAndSave(job, settings.block_com_port != 0, settle,
                                       plan.slots.save_profile);
}

bool WriteCallbackSecurityPass(const JobServices& services, const WritePlan& plan) {
  const AdvancedSettings& settings = plan.advanced;
  const bool callback_on = settings.callback_security != 0;
  const SerialPortConfig config = AtJobPortConfig(plan.com, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job(services, config, msg::kJobWritingCallbackSecurity, callback_on ? 5 : 7);
  if (!job.IsOpen()) {
    return false;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  // The modem is unlocked with the current validation password before any callback setting, and
  // this command must be answered with OK.
  job.Send(AtWithValue(cmd::kPasswordValidatePrefix, settings.validation_password), OkReply, settle,
           msg::kItemPasswordValidation);
  job.port().PurgeReceive();
  SendCallbackSettings(job, settings, settle);
  job.port().PurgeReceive();
  return FinishWithBlockComPortAndSave(job, settings.block_com_port != 0, settle,
                                       plan.slots.save_profile);
}

bool WriteGeneralPurpose(const JobServices& services, const WritePlan& plan) {
  return WriteModemAtCommands(services, plan, false);
}

bool WriteSelfDial(const JobServices& services, const WritePlan& plan) {
  // The order is the first self-dial pass, the full AT write, the final self-dial pass, then a
  // profile-only AT write. && stops at the first failure.
  return WriteSelfDialPass(services, plan, false) && WriteModemAtCommands(services, plan, false) &&
         WriteSelfDialPass(services, plan, true) && WriteModemAtCommands(services, plan, true);
}

bool WriteRs485(const JobServices& services, const WritePlan& plan) {
  // Unlike the self-dial write, the RS485 write has no closing profile save.
  return WriteRs485PortPass(services, plan, false) && WriteModemAtCommands(services, plan, false) &&
         WriteRs485PortPass(services, plan, true);
}

bool WriteLeasedLine(const JobServices& services, const WritePlan& plan) {
  return WriteModemAtCommands(services, plan, false) && WriteLeasedLinePass(services, plan);
}

bool WriteAdvanced56K(const JobServices& services, const WritePlan& plan) {
  return WriteModemAtCommands(services, plan, false) && WriteCallbackSecurityPass(services, plan);
}

// Model 0 is what detection answers for an undecided leased-line or 56K chip. It falls to the
// default and writes nothing.
bool WriteModel(const JobServices& services, const WritePlan& plan) {
  switch (plan.identity.model) {
    case GeneralPurpose:
      return WriteGeneralPurpose(services, plan);
    case SelfDialing:
      return WriteSelfDial(services, plan);
    case Rs485Port:
      return WriteRs485(services, plan);
    case LeasedLine:
      return WriteLeasedLine(services, plan);
    case Advanced56K:
      return WriteAdvanced56K(services, plan);
    default:
      return false;
  }
}

std::string WrittenCommandLines(const WritePlan& plan) {
  std::string lines;
  // Each command is copied so that its trailing CR and LF can be stripped. Separators are added
  // only while lines is non-empty. An empty leading command therefore leaves no blank line, but an
  // empty command later on gives an empty line.
  for (std::string command : WrittenCommands(plan)) {
    while (command.ends_with('\n') || command.ends_with('\r')) {
      command.pop_back();
    }
    lines += (lines.empty() ? "" : "\n") + command;
  }
  return lines;
}

// Advanced 56K reports the callback-security text.
std::string_view ConfigurationLoadedText(int32_t model) {
  switch (model) {
    case GeneralPurpose:
      return msg::kGeneralPurposeConfigurationLoaded;
    case SelfDialing:
      return msg::kSelfDialingConfigurationLoaded;
    case Rs485Port:
      return msg::kRs485ConfigurationLoaded;
    case LeasedLine:
      return msg::kLeasedLineConfigurationLoaded;
    case Advanced56K:
      return msg::kCallbackSecurityConfigurationLoaded;
    default:
      return {};
  }
}

std::optional<bool> CheckConfigPassword(const JobServices& services, const ComSettings& com,
                                        const std::string& password) {
  const SerialPortConfig config = AtJobPortConfig(com, true);
  ModemJob job(services, config, msg::kJobPasswordValidation, kPasswordCheckSteps);
  if (!job.IsOpen()) {
    return std::nullopt;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  // The password must be answered with OK within the baud-dependent settle.
  job.Send(AtWithValue(cmd::kPasswordValidatePrefix, password), OkReply,
           AtCommandSettleMs(config.baud_rate), msg::kItemPasswordValidation);
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

std::optional<bool> ChangeConfigPassword(const JobServices& services, const ComSettings& com,
                                         const std::string& new_password,
                                         const std::string& save_profile) {
  const SerialPortConfig config = AtJobPortConfig(com, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job(services, config, msg::kJobChangePassword, kPasswordChangeSteps);
  if (!job.IsOpen()) {
    return std::nullopt;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.Send(AtWithValue(cmd::kPasswordSetPrefix, new_password), OkReply, settle, msg::kItemPassword);
  job.Send(save_profile, AnyReply, settle, msg::kItemModemSaveProfile);
  job.port().PurgeReceive();
  job.Close();
  return job.Succeeded();
}

std::optional<bool> WriteCallbackInformation(const JobServices& services, const ComSettings& com,
                                             const AdvancedSettings& settings,
                                             const std::string& save_profile) {
  const bool callback_on = settings.callback_security != 0;
  const SerialPortConfig config = AtJobPortConfig(com, true);
  const int settle = AtCommandSettleMs(config.baud_rate);
  ModemJob job(services, config, msg::kJobSetCallbackInformation, callback_on ? 4 : 6);
  if (!job.IsOpen()) {
    return std::nullopt;
  }
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  // Unlike WriteCallbackSecurityPass, no validation password is sent first and block COM port is
  // not touched.
  SendCallbackSettings(job, settings, settle);
  job.Send(save_profile, AnyReply, settle, msg::kItemModemSaveProfile);
  job.Close();
  return job.Succeeded();
}

}  // namespace orvant
