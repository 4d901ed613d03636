#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/modem_job.h"
#include "link/serial_port.h"
#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "protocol/write_plan.h"

namespace orvant {

// The write sequences of the five models and the passes they are made of. Each pass opens its
// own modem job from the services it is given, on the port of the plan's COM settings, and
// answers whether every exchange of it went through; the first failing exchange has shown its
// message and ends the pass.

// --- timing and port settings of the AT passes ------------------------------------------------

// The slow-line factor of the AT settle times: 1 above 9600 baud, otherwise
// (9600 - baud / 2) / baud (300 -> 31, 1200 -> 7, 2400 -> 3, 4800 -> 1, 9600 -> 0). A baud rate
// of 0 (a baud text that is not a number) waits as at 300 baud, the slowest line offered, so
// the modem is never given less time than it may need.
uint32_t SlowLineFactor(uint32_t baud_rate);

// How long an AT setting command settles: 750 ms plus 40 ms per unit of the slow-line factor.
int AtCommandSettleMs(uint32_t baud_rate);

// The port settings of an AT job from the user's COM settings. With force_8n1_when_8_bits (the
// leased-line and advanced 56K modems) 8 data bits always go with no parity and one stop bit,
// whatever the COM page says.
SerialPortConfig AtJobPortConfig(const ComSettings& com, bool force_8n1_when_8_bits);

// --- the passes -------------------------------------------------------------------------------

// The AT write: "+++", initialisation, setup, serial rate (leased-line and advanced 56K
// modems), phone numbers, speed, user command and the save-profile command; with
// profile_only, "+++" and the save-profile command alone.
bool WriteModemAtCommands(const JobServices& services, const WritePlan& plan, bool profile_only);

// One pass to the self-dial microcontroller at 9600 8N1: attention, then the ID, acknowledge
// and non-blocking setup strings (first pass) or the blocking setup string (final pass), then
// "X".
bool WriteSelfDialPass(const JobServices& services, const WritePlan& plan, bool final);

// One pass to the RS485/RS422 port microcontroller at 9600 8N1: attention, the setup string of
// the first or the final pass, then "X" (first pass) or "R" (final pass).
bool WriteRs485PortPass(const JobServices& services, const WritePlan& plan, bool final);

// The leased-line part of a model-4 write: the leased-line mode, block COM port, save profile.
bool WriteLeasedLinePass(const JobServices& services, const WritePlan& plan);

// The callback security part of a model-5 write: unlock with the current password, callback
// security (with the location password and callback number while it is on), block COM port,
// save profile.
bool WriteCallbackSecurityPass(const JobServices& services, const WritePlan& plan);

// --- the whole write of each model ------------------------------------------------------------

// General purpose: the AT write.
bool WriteGeneralPurpose(const JobServices& services, const WritePlan& plan);
// Self-dialing: first pass, AT write, final pass, the modem's profile saved once more.
bool WriteSelfDial(const JobServices& services, const WritePlan& plan);
// RS485/RS422 port: first pass, AT write, final pass.
bool WriteRs485(const JobServices& services, const WritePlan& plan);
// Leased line: the AT write, then the leased-line pass.
bool WriteLeasedLine(const JobServices& services, const WritePlan& plan);
// Advanced 56K: the AT write, then the callback security pass.
bool WriteAdvanced56K(const JobServices& services, const WritePlan& plan);

// The write of the plan's model; models 0 and unknown models write nothing and answer false.
bool WriteModel(const JobServices& services, const WritePlan& plan);

// The commands the write of the plan's model sends to the modem and its microcontroller, in
// order, one a line without their line ends: what the job history keeps of a write. The modem
// attentions and the microcontrollers' exit and reset letters are left out; passwords are
// shown as "********". Empty for models without a write.
std::string WrittenCommandLines(const WritePlan& plan);

// The text of the success box after a write of this model; empty for models without a write.
std::string_view ConfigurationLoadedText(int32_t model);

// --- the advanced 56K modem's password and callback jobs --------------------------------------
// Each answers nothing when the port could not be opened (nothing was asked of the modem),
// else whether the modem took everything.

// Sends the modem's current password ("AT#S...").
std::optional<bool> CheckConfigPassword(const JobServices& services, const ComSettings& com,
                                        const std::string& password);
// Gives the modem a new password and saves its profile.
std::optional<bool> ChangeConfigPassword(const JobServices& services, const ComSettings& com,
                                         const std::string& new_password,
                                         const std::string& save_profile);
// Sends callback security on or off (with the location password and callback number while it
// is on) and saves the profile.
std::optional<bool> WriteCallbackInformation(const JobServices& services, const ComSettings& com,
                                             const AdvancedSettings& settings,
                                             const std::string& save_profile);

}  // namespace orvant
