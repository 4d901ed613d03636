#pragma once

#include <string_view>

// Fixed command texts sent to the modem and its microcontrollers, the pieces the command
// encoders assemble, and the reply tokens the wizard looks for. Texts containing printf
// conversions are formats for the caller to fill.

namespace orvant::cmd {

// ---------------------------------------------------------------------------------------------
// Framing. AT commands end with CR LF; microcontroller strings carry no line end.
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kAtPrefix = "AT";

// Escape to command mode (sent after the guard time, without line end).
inline constexpr std::string_view kModemAttention = "+++";
// Microcontroller attention, sent three times before microcontroller work.
inline constexpr std::string_view kMicrocontrollerAttention = "@";
// Typed in the terminal: three microcontroller attentions with their pauses.
inline constexpr std::string_view kTerminalTripleAttention = "@@@";

// ---------------------------------------------------------------------------------------------
// Fixed AT commands.
inline constexpr std::string_view kInitialise = "AT&F0W0\r\n";
inline constexpr std::string_view kSaveProfile = "AT&W0\r\n";
// What the setup, speed, phone and user command slots hold before they are built.
inline constexpr std::string_view kEmptyCommand = "AT\r\n";
inline constexpr std::string_view kVersionQuery = "ATI3\r\n";
inline constexpr std::string_view kStoredSettingsQuery = "AT&V\r\n";
inline constexpr std::string_view kBlockComPortOff = "AT%DC0\r\n";
inline constexpr std::string_view kBlockComPortOn = "AT%DC1\r\n";
// Leased-line mode: filled with 0 (standard dial-up), 1 (master) or 2 (slave).
inline constexpr std::string_view kLeasedLineModeFormat = "AT&L%d\r\n";
inline constexpr std::string_view kLeasedLineOff = "AT&L0\r\n";
inline constexpr std::string_view kLeasedLineMaster = "AT&L1\r\n";
inline constexpr std::string_view kLeasedLineSlave = "AT&L2\r\n";
// Stored phone numbers: prefix, number, line end.
inline constexpr std::string_view kStoredNumber0Prefix = "AT&Z0=";
inline constexpr std::string_view kStoredNumber1Prefix = "AT&Z1=";

// Configuration password and callback security: prefix, value, line end.
inline constexpr std::string_view kPasswordValidatePrefix = "AT#S";
inline constexpr std::string_view kPasswordSetPrefix = "AT#S=";
inline constexpr std::string_view kCallbackSecurityOn = "AT#S=CBS2\r\n";
inline constexpr std::string_view kCallbackSecurityOff = "AT#S=CBS0\r\n";
inline constexpr std::string_view kLocationPasswordPrefix = "AT#CBN0=";
inline constexpr std::string_view kCallbackNumberPrefix = "AT&Z0=ATDT";

// ---------------------------------------------------------------------------------------------
// Items of the modem setup line, appended to "AT" in this order.
inline constexpr std::string_view kSetupEchoOff = "E0";
inline constexpr std::string_view kSetupIgnoreDtr = "&D0";
inline constexpr std::string_view kSetupIgnoreCarrier = "&C0";
inline constexpr std::string_view kSetupNoErrorCorrection = "\\N0%E0";
inline constexpr std::string_view kSetupNoCompression = "%C0%E0";
inline constexpr std::string_view kSetupFlowNone = "&K0";
inline constexpr std::string_view kSetupFlowHardware = "&K3";
inline constexpr std::string_view kSetupFlowSoftware = "&K4";
// Followed by the number of rings in decimal.
inline constexpr std::string_view kSetupAutoAnswerPrefix = "S0=";
// Power saving: prefix followed by the seconds text, or the "off" item.
inline constexpr std::string_view kSetupPowerSavePrefix = "S24=";
inline constexpr std::string_view kSetupPowerSaveOff = "S24=0";
// The same register on the leased-line and advanced 56K modems.
inline constexpr std::string_view kSetupPowerSavePrefixV92 = "S89=";
inline constexpr std::string_view kSetupPowerSaveOffV92 = "S89=0";
// Character framing of the leased-line and advanced 56K modems.
inline constexpr std::string_view kFramingNoParity = "$EB0#P0";
inline constexpr std::string_view kFraming8Even = "$EB1#P2";
inline constexpr std::string_view kFraming8Odd = "$EB1#P1";
inline constexpr std::string_view kFraming7Even = "$EB0#P2";
inline constexpr std::string_view kFraming7Odd = "$EB0#P1";
inline constexpr std::string_view kFraming7MarkSpaceTwoStop = "$EB1#P0";
inline constexpr std::string_view kFraming7MarkSpaceOneStop = "$EB0#P0";

// Serial rate line of the leased-line and advanced 56K modems: "AT", prefix, baud text, save.
inline constexpr std::string_view kSerialRatePrefix = "$SB";
inline constexpr std::string_view kSerialRateSave = "&W0";

// ---------------------------------------------------------------------------------------------
// Modem-to-modem speed lines (without the line end). Formats take the minimum and maximum
// speed texts in the order noted.

// Revision 1 modems.
inline constexpr std::string_view kSpeedRev1Fixed300 = "AT+MS=0,0,300,300";
inline constexpr std::string_view kSpeedRev1Auto300 = "AT+MS=0,1,300,300";
inline constexpr std::string_view kSpeedRev1At1200 = "AT+MS=2,0,1200,1200";    // fixed and auto
inline constexpr std::string_view kSpeedRev1FixedFormat = "AT+MS=11,0,%s,%s";  // min, max
inline constexpr std::string_view kSpeedRev1AutoFormat = "AT+MS=11,1,%s,%s";   // min, max

// Revision 2 modems.
inline constexpr std::string_view kSpeedRev2Fixed300 = "AT+MS=V21,0,300,300";
inline constexpr std::string_view kSpeedRev2Auto300 = "AT+MS=V21,1,300,300";
inline constexpr std::string_view kSpeedRev2At1200 = "AT+MS=V22B,0,1200,1200";  // fixed and auto
inline constexpr std::string_view kSpeedRev2FixedFormat = "AT+MS=V34,0,%s,%s";  // min, max
inline constexpr std::string_view kSpeedRev2AutoFormat = "AT+MS=V34,1,%s,%s";   // min, max

// Revision 3 modems.
inline constexpr std::string_view kSpeedRev3At300 = "AT+MS=V21,0,300,300,300,300";  // both modes
inline constexpr std::string_view kSpeedRev3Fixed1200 = "AT+MS=V22B,0,1200,1200,1200,1200";
inline constexpr std::string_view kSpeedRev3Auto1200 = "AT+MS=V22B,0,300,1200,300,1200";
inline constexpr std::string_view kSpeedRev3Fixed2400 = "AT+MS=V22B,0,2400,2400,2400,2400";
inline constexpr std::string_view kSpeedRev3Auto2400 = "AT+MS=V22B,0,300,2400,300,2400";
inline constexpr std::string_view kSpeedRev3Fixed4800 = "AT+MS=V32,0,4800,4800,4800,4800";
inline constexpr std::string_view kSpeedRev3Auto4800 = "AT+MS=V32,0,300,4800,300,4800";
// A fixed 9600 uses V34, automatic up to 9600 uses V32.
inline constexpr std::string_view kSpeedRev3Fixed9600 = "AT+MS=V34,0,9600,9600,9600,9600";
inline constexpr std::string_view kSpeedRev3Auto9600 = "AT+MS=V32,0,300,9600,300,9600";
inline constexpr std::string_view kSpeedRev3Fixed14400 = "AT+MS=V32B,0,14400,14400,14400,14400";
inline constexpr std::string_view kSpeedRev3Auto14400 = "AT+MS=V32B,0,300,14400,300,14400";
inline constexpr std::string_view kSpeedRev3Auto33600 = "AT+MS=V34,0,300,33600,300,33600";
// min, max, min, max
inline constexpr std::string_view kSpeedRev3FixedFormat = "AT+MS=V34,0,%s,%s,%s,%s";
inline constexpr std::string_view kSpeedRev3AutoFormat = "AT+MS=V34,1,%s,%s,%s,%s";

// Leased-line and advanced 56K modems (any revision). Up to 9600 both modes send the same line.
inline constexpr std::string_view kSpeedV92At300 = "AT+MS=V21,0,0,300,0,300";
inline constexpr std::string_view kSpeedV92At1200 = "AT+MS=V22,0,0,1200,0,1200";
inline constexpr std::string_view kSpeedV92At2400 = "AT+MS=V22B,0,0,2400,0,2400";
inline constexpr std::string_view kSpeedV92At4800 = "AT+MS=V32,0,0,4800,0,4800";
inline constexpr std::string_view kSpeedV92At9600 = "AT+MS=V32,0,0,9600,0,9600";
inline constexpr std::string_view kSpeedV92Fixed14400 = "AT+MS=V92,0,0,14400,0,56000";
inline constexpr std::string_view kSpeedV92Auto14400 = "AT+MS=V92,1,0,14400,0,56000";
inline constexpr std::string_view kSpeedV92Fixed19200 = "AT+MS=V92,0,0,19200,0,56000";
inline constexpr std::string_view kSpeedV92Auto19200 = "AT+MS=V92,1,0,19200,0,56000";
inline constexpr std::string_view kSpeedV92Fixed28800 = "AT+MS=V92,0,0,28800,0,56000";
inline constexpr std::string_view kSpeedV92Auto28800 = "AT+MS=V92,1,0,28800,0,56000";
// 33600 is sent as 31200.
inline constexpr std::string_view kSpeedV92Fixed33600 = "AT+MS=V92,0,0,31200,0,56000";
inline constexpr std::string_view kSpeedV92Auto33600 = "AT+MS=V92,1,0,31200,0,56000";
inline constexpr std::string_view kSpeedV92FixedFormat = "ATN0+MS=V92,1,0,0,0,%s";  // max
inline constexpr std::string_view kSpeedV92AutoFormat = "ATN1+MS=V92,1,0,0,0,%s";   // max

// ---------------------------------------------------------------------------------------------
// Microcontroller commands (self-dial and RS485/RS422), sent without line end.
inline constexpr std::string_view kMicrocontrollerMemoryDump = "M";
inline constexpr std::string_view kMicrocontrollerExit = "X";
inline constexpr std::string_view kMicrocontrollerReset = "R";
// Command letters of the microcontroller strings, followed by hexadecimal fields and checksum.
inline constexpr std::string_view kSelfDialIdLetter = "I";
inline constexpr std::string_view kSelfDialAckLetter = "K";
inline constexpr std::string_view kSelfDialSetupLetter = "S";
inline constexpr std::string_view kRs485SetupLetter = "C";
// Self-dial setup record: three delays (16 bits) and six bytes.
inline constexpr std::string_view kSelfDialSetupFormat =
    "S%4.4X%4.4X%4.4X%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X";
// RS485/RS422 setup with the block byte (firmware 1.03 and later) and without it.
inline constexpr std::string_view kRs485SetupFormat = "C%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X";
inline constexpr std::string_view kRs485SetupFormatNoBlock = "C%2.2X%2.2X%2.2X%2.2X%2.2X";

// ---------------------------------------------------------------------------------------------
// Reply tokens, matched as case-sensitive substrings.
inline constexpr std::string_view kReplyOk = "OK";
inline constexpr std::string_view kReplyError = "ERROR";
inline constexpr std::string_view kReplySelfDialOk = "OKSD";
inline constexpr std::string_view kReplySelfDialError = "ERRORSD";
inline constexpr std::string_view kReplyPortOk = "OKMP";
inline constexpr std::string_view kReplyPortError = "ERRORMP";
// Start of a microcontroller memory dump.
inline constexpr std::string_view kReplyMemoryMarker = "M=";
// Stored numbers in the stored-settings reply.
inline constexpr std::string_view kReplyStoredNumber0 = "0=";
inline constexpr std::string_view kReplyStoredNumber1 = "1=";
// Modem chips of the leased-line and advanced 56K modems in the version reply.
inline constexpr std::string_view kChipRev2 = "MT9234SMI";
inline constexpr std::string_view kChipRev1 = "MT5634SMI";
// Version reply marks: a reply with "V" or "P" is a modem; "CX" means revision 3, "P" revision 2.
inline constexpr std::string_view kVersionMarkV = "V";
inline constexpr std::string_view kVersionMarkP = "P";
inline constexpr std::string_view kVersionMarkCx = "CX";

}  // namespace orvant::cmd
