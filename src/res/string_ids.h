#pragma once

// Numeric ids of the wizard's string table. The texts themselves live in
// res/string_table.cpp; look them up with res::Text(id).

namespace orvant::ids {

// Wizard header band: title and subtitle of each page.
inline constexpr int kHeaderComTitle = 2;  // "Communications Parameters"
inline constexpr int kHeaderComSubtitle = 3;
inline constexpr int kHeaderModemTitle = 4;  // "Modem Parameters"
inline constexpr int kHeaderModemSubtitle = 5;
inline constexpr int kHeaderSelfDialTitle = 6;  // "Self-Dial Parameters"
inline constexpr int kHeaderSelfDialSubtitle = 7;
inline constexpr int kHeaderRs485Title = 8;  // "RS485/RS232 Modem Parameters"
inline constexpr int kHeaderRs485Subtitle = 9;
inline constexpr int kHeaderOpenTitle = 10;  // "Welcome to the Modem Wizard"
inline constexpr int kHeaderOpenSubtitle = 11;
inline constexpr int kHeaderWriteTitle = 12;  // "Save/Write Your Configuration"
inline constexpr int kHeaderWriteSubtitle = 13;
inline constexpr int kHeaderLeasedLineTitle = 18;  // "Leased Line Configuration"
inline constexpr int kHeaderLeasedLineSubtitle = 19;
inline constexpr int kHeaderAdvancedTitle = 20;  // "Advanced Feature Parameters"
inline constexpr int kHeaderAdvancedSubtitle = 21;

// Display names of the five modem models; model m (1..5) is ModelNameId(m).
inline constexpr int kModelName1 = 80;  // "ORVANT-1 (Industrial Modem)"
inline constexpr int kModelName2 = 81;  // "ORVANT-2 (PLC Self-Dialing Modem)"
inline constexpr int kModelName3 = 82;  // "ORVANT-3 (Modem with RS485 Port)"
inline constexpr int kModelName4 = 83;  // "ORVANT-4 (Leased Line Industrial Modem)"
inline constexpr int kModelName5 = 84;  // "ORVANT-5 (Advanced 56K Modem)"
inline constexpr int ModelNameId(int model) {
  return kModelName1 - 1 + model;
}

// Default pattern of the configuration file dialog, appended to the installation directory.
inline constexpr int kProjectsFilePattern = 22000;  // "/Projects/*.qmx"

// Self-dial dial orders.
inline constexpr int kDialFirstNumberOnly = 23100;
inline constexpr int kDialAlternate = 23101;
inline constexpr int kDialSecondAfterRetries = 23102;

// Line speeds, ascending. The COM page offers a subset per model; 28800 to 56000 (except
// 38400) are modem-to-modem speeds of the general modem page only.
inline constexpr int kBaud300 = 23200;
inline constexpr int kBaud1200 = 23201;
inline constexpr int kBaud2400 = 23202;
inline constexpr int kBaud4800 = 23203;
inline constexpr int kBaud9600 = 23204;
inline constexpr int kBaud14400 = 23205;
inline constexpr int kBaud19200 = 23206;
inline constexpr int kBaud28800 = 23207;
inline constexpr int kBaud33600 = 23208;
inline constexpr int kBaud36000 = 23209;
inline constexpr int kBaud38400 = 23210;
inline constexpr int kBaud40000 = 23211;
inline constexpr int kBaud44000 = 23212;
inline constexpr int kBaud48000 = 23213;
inline constexpr int kBaud52000 = 23214;
inline constexpr int kBaud56000 = 23215;
inline constexpr int kBaud57600 = 23216;
inline constexpr int kBaud115200 = 23217;
inline constexpr int kBaudFirst = kBaud300;
inline constexpr int kBaudLast = kBaud115200;

// Parity names, in list order.
inline constexpr int kParityEven = 23300;
inline constexpr int kParityOdd = 23301;
inline constexpr int kParityNone = 23302;
inline constexpr int kParityMark = 23303;
inline constexpr int kParitySpace = 23304;

// Flow control names, in list order.
inline constexpr int kFlowNone = 23400;
inline constexpr int kFlowHardware = 23401;  // "Hardware (RTS/CTS)"
inline constexpr int kFlowSoftware = 23402;  // "Software (Xon/Xoff)"

// RS485/RS422 port modes, in list order.
inline constexpr int kRs485Mode4WireRs422Full = 23500;  // "4 Wire RS422 Full Duplex"
inline constexpr int kRs485Mode2WireRs485Half = 23501;  // "2 Wire RS485 Half Duplex"
inline constexpr int kRs485Mode4WireRs485Half = 23502;  // "4 Wire RS485 Half Duplex"
inline constexpr int kRs485ModeDisabled = 23503;        // "RS422/RS485 Port Disabled"

// Data bits and stop bits.
inline constexpr int kDataBits8 = 23600;
inline constexpr int kDataBits7 = 23601;
inline constexpr int kStopBits1 = 23700;
inline constexpr int kStopBits2 = 23701;

// First entry of the open page's modem-type list.
inline constexpr int kAutoDetectModemType = 23800;  // "AUTO-DETECT MODEM TYPE"

// Shown whenever a modem job cannot open the COM port.
inline constexpr int kMsgTimeoutOpeningPort = 24000;

// Application title: the wizard's caption and that of its message boxes.
inline constexpr int kAppTitle = 57344;  // "VELNOR ORVANT Wizard"

}  // namespace orvant::ids
