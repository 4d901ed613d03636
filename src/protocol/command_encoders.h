#pragma once

#include <cstdint>
#include <string>

#include "model/com_settings.h"
#include "model/modem_model.h"
#include "model/modem_settings.h"
#include "model/self_dial_settings.h"

namespace orvant {

// The command texts that a write sends, built from the settings records. Each encoder is a pure
// function of its inputs and never fails: a text that matches no table entry takes the entry for
// any other value, and a numeric text that is not a number counts as 0 (its leading digits are
// read).
//
// Two guards keep a bad value (typically one read from a hand-edited configuration file) from
// producing a malformed command:
// - a number is clamped into the range of the field that carries it (a 16-bit field 0 to 65535,
//   an 8-bit field 0 to 255, the rings 1 to 255), so a field never grows wider than its place
//   in the string and a negative value never becomes FFFFFFxx; the page validations report such
//   values to the person;
// - carriage returns and line feeds are removed from every text put into an AT line (phone
//   numbers, user command, speeds, power-save seconds, baud rate), so an AT line ends only with
//   its own "\r\n" and cannot carry a second command.

// Firmware versions (major * 256 + minor) from which the microcontrollers know a feature.
inline constexpr int32_t kFirmwareRs485BlockByte = 0x0103;        // V1.03: block byte of "C"
inline constexpr int32_t kFirmwareContinuousConnect = 0x0105;     // V1.05: dial flag bit 7
inline constexpr int32_t kFirmwareSelfDialBlockComPort = 0x0106;  // V1.06: dial flag bit 6

// Bits of the self-dial dial flags besides the dial mode in bits 0-3.
inline constexpr int32_t kDialFlagBlockComPort = 0x40;
inline constexpr int32_t kDialFlagContinuousConnection = 0x80;
inline constexpr int32_t kDialFlagModeMask = 0x0F;
// The dial modes in bits 0-3 of the dial flags.
inline constexpr int32_t kDialModeDisabled = 0;
inline constexpr int32_t kDialModeFirstOnly = 1;
inline constexpr int32_t kDialModeSecondAfterRetries = 2;
inline constexpr int32_t kDialModeAlternate = 3;

// The count field of the acknowledge string when any acknowledgement is accepted.
inline constexpr int32_t kAnyAcknowledgementCount = 0x21;
// Byte positions of the ID and acknowledge strings.
inline constexpr std::size_t kSelfDialMessagePositions = 32;

// --- AT lines -------------------------------------------------------------------------------

// "AT" and the items of the general modem page (echo, DTR, carrier, error correction,
// compression, flow control, auto-answer rings, power saving; for the leased-line and advanced
// 56K modems also the character framing of the COM settings), then "\r\n".
std::string BuildModemSetupString(const ModemSettings& modem, const ComSettings& com,
                                  int32_t model);

// The serial-rate line of the leased-line and advanced 56K modems ("AT$SB9600&W0\r\n", or
// "AT\r\n" at 57600 baud); empty for every other model.
std::string BuildSerialRateString(const ComSettings& com, int32_t model);

// The modem-to-modem speed line ("AT+MS=..."), chosen by model, revision, speed mode and the
// highest speed. Models other than 4 and 5 with an unknown revision get "\r\n" alone.
std::string BuildSpeedString(const ModemSettings& modem, const ModemIdentity& identity);

// "AT&Z0=" with the first phone number (slot 0) or "AT&Z1=" with the second (any other slot),
// then "\r\n". An empty number clears the modem's stored number.
std::string BuildPhoneString(const SelfDialSettings& self_dial, int slot);

// The user command with "AT" put in front unless it begins with "AT" in any letter case, then
// "\r\n"; an empty user command gives "AT\r\n".
std::string BuildUserCommandString(const ModemSettings& modem);

// --- self-dial microcontroller --------------------------------------------------------------

// The nine fields of the self-dial setup record ("S" string), in the order they are sent.
// Delays are in tenths of a second.
struct SelfDialSetupRecord {
  int32_t send_id_delay = 0;    // 16 bits
  int32_t resend_id_delay = 0;  // 16 bits
  int32_t retry_delay = 0;      // 16 bits
  int32_t resend_id_count = 0;  // 8 bits
  int32_t retry_count = 0;      // 8 bits
  int32_t dial_flags = 0;       // 8 bits: dial mode, block COM port, continuous connection
  int32_t id_mode = 0;          // 8 bits: 0 no ID, 1 ID, 2 ID with acknowledgement
  int32_t baud_code = 0;        // 8 bits
  int32_t format_code = 0;      // 8 bits

  bool operator==(const SelfDialSetupRecord&) const = default;
};

// Dial mode of the dial flags: 0 self-dial disabled, 1 "First Number Only", 2 "Second Number
// After Retries", 3 any other dial order.
int32_t SelfDialDialMode(const SelfDialSettings& self_dial);

// The setup record of the page's settings for a modem with this firmware. The continuous
// connection bit needs V1.05, the block COM port bit V1.06 and with_block; a firmware of 0 (not
// read) sets neither.
SelfDialSetupRecord MakeSelfDialSetupRecord(const SelfDialSettings& self_dial,
                                            const ComSettings& com, int32_t firmware,
                                            bool with_block);

// "S", the nine fields in upper-case hexadecimal (each clamped into its width) and the checksum;
// no line end. Also rebuilds a record read back from the microcontroller's memory.
std::string EncodeSelfDialSetupRecord(const SelfDialSetupRecord& record);

// The "S" string of the page's settings, with or without the block COM port bit.
std::string BuildSelfDialSetupString(const SelfDialSettings& self_dial, const ComSettings& com,
                                     const ModemIdentity& identity, bool with_block);

// "I", the length of the ID message, its bytes in 32 positions (unused ones "00") and the
// checksum.
std::string BuildSelfDialIdString(const SelfDialSettings& self_dial);

// "K" and the ACK message laid out as the ID string; the count is 0x21 when the message is
// "***Any Acknowledgement***" in any letter case.
std::string BuildSelfDialAckString(const SelfDialSettings& self_dial);

// --- shared by the self-dial and RS485/RS422 strings -----------------------------------------

// Adds up the hexadecimal byte pairs after the command letter (a last single digit counts
// alone), appends the sum modulo 256 as two upper-case hexadecimal digits, and "\r\n" when
// add_line_end is set.
void AppendChecksum(std::string& text, bool add_line_end);

// The microcontroller's code of a baud rate text: 2400 0, 4800 1, 9600 2, 14400 3, 19200 4,
// 38400 5, 57600 6, 115200 7; any other rate 2.
int32_t BaudCode(const std::string& baud_rate);

// The microcontroller's code of the data bits, parity and stop bits (0 to 14; 8N1 is 0).
int32_t FormatCode(const ComSettings& com);

// Replaces the baud rate, parity, data bits and stop bits texts by those that codes read back
// from a microcontroller stand for; unknown codes give 9600 and 8N1. Flow control is kept.
void ApplyPortSettingCodes(ComSettings& com, int32_t baud_code, int32_t format_code);

}  // namespace orvant
