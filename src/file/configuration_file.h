#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/configuration.h"

namespace orvant {

class ProfileFile;

// The names stored in configuration files (.qmx). They are part of the file format, shared with
// files written by the Windows wizard, so they never change with the display texts.
namespace qmx {

inline constexpr std::string_view kModemSettings = "Modem Settings";
inline constexpr std::string_view kComSettings = "COM Settings";
inline constexpr std::string_view kSelfDialSettings = "Self-Dial Settings";
inline constexpr std::string_view kRs485Settings = "RS422/RS485 Settings";
inline constexpr std::string_view kLeasedLineSettings = "Leased Line Settings";
inline constexpr std::string_view kCallbackSecuritySettings = "Callback Security Settings";

// [Modem Settings]
inline constexpr std::string_view kModemType = "Modem Type";
inline constexpr std::string_view kDescription = "Description";
// A description of several lines keeps its first line in "Description" and line n in
// "Description n" (from 2 on); "Description Lines" gives their number. Every file the wizard
// writes has it: it tells that "Description" stands there exactly as typed.
inline constexpr std::string_view kDescriptionLines = "Description Lines";
inline constexpr std::string_view kCountry = "Country";
inline constexpr std::string_view kPowerSave = "Power Save";
inline constexpr std::string_view kPowerSaveTime = "Power Save Time";
inline constexpr std::string_view kIgnoreDtr = "Ignore DTR";
inline constexpr std::string_view kAutoAnswer = "Auto-Answer";
inline constexpr std::string_view kAnswerRings = "Answer Rings";
inline constexpr std::string_view kIgnoreCarrier = "Ignore Carrier";
inline constexpr std::string_view kDisableCorrection = "Disable Correction";
inline constexpr std::string_view kDisableEcho = "Disable Echo";
inline constexpr std::string_view kFlowControl = "Flow Control";  // also in [COM Settings]
inline constexpr std::string_view kDisableCompression = "Disable Compression";
inline constexpr std::string_view kDetectSpeed = "Detect Speed";
inline constexpr std::string_view kMaxSpeed = "Max Speed";
inline constexpr std::string_view kSpeed = "Speed";
inline constexpr std::string_view kUserString = "User String";

// [COM Settings]
inline constexpr std::string_view kDevice = "Device";
inline constexpr std::string_view kBaudRate = "Baud Rate";
inline constexpr std::string_view kParity = "Parity";
inline constexpr std::string_view kDataBits = "Data Bits";
inline constexpr std::string_view kStopBits = "Stop Bits";

// [Self-Dial Settings]
inline constexpr std::string_view kEnableSelfDial = "Enable Self-Dial";
inline constexpr std::string_view kPhoneNumber1 = "Phone Number1";
inline constexpr std::string_view kPhoneNumber2 = "Phone Number2";
inline constexpr std::string_view kDialOrder = "Dial Order";
inline constexpr std::string_view kTransmitId = "Transmit ID";
inline constexpr std::string_view kIdMessage = "ID Message";
inline constexpr std::string_view kSendDelay = "Send Delay";
inline constexpr std::string_view kAckMessage = "ACK Message";
inline constexpr std::string_view kResendCount = "Resend Count";
inline constexpr std::string_view kResendDelay = "Resend Delay";
inline constexpr std::string_view kRetry = "Retry";
inline constexpr std::string_view kRetryCount = "Retry Count";
inline constexpr std::string_view kRetryDelay = "Retry Delay";
inline constexpr std::string_view kContinuousConnection = "Continuous Connection";
// Also in [RS422/RS485 Settings], [Leased Line Settings] and [Callback Security Settings].
inline constexpr std::string_view kBlockUntilConnection = "Block Until Connection";

// [RS422/RS485 Settings]
inline constexpr std::string_view kRs485Mode = "RS422/RS485 Mode";
inline constexpr std::string_view kEndStation = "End Station";
inline constexpr std::string_view kMasterStation = "Master Station";

// [Leased Line Settings]
inline constexpr std::string_view kLeasedLineMode = "Leased Line Mode";

// [Callback Security Settings]
inline constexpr std::string_view kOldConfigPassword = "Old Config Password";
inline constexpr std::string_view kConfigPassword = "Config Password";
inline constexpr std::string_view kEnableSecurity = "Enable Security";
inline constexpr std::string_view kLocationPassword = "Location Password";
inline constexpr std::string_view kCallbackPhone = "Callback Phone";

// Value words.
inline constexpr std::string_view kTrue = "TRUE";
inline constexpr std::string_view kFalse = "FALSE";
inline constexpr std::string_view kAutoDetectSpeed = "Auto Detect Speed";
inline constexpr std::string_view kFixedSpeed = "Fixed Speed";

// A value is read into a buffer of this size: a longer one is cut to 1023 characters.
inline constexpr std::size_t kValueBufferSize = 1024;

}  // namespace qmx

// One key as the file stores it.
struct ConfigurationEntry {
  std::string_view section;
  std::string key;    // "Baud Rate", "Description 2" ...
  std::string value;  // in its stored form: "TRUE", "20", "Hello\r\nWorld" ...
};

// Every key of a configuration file in the order the writer writes them, with its stored value.
std::vector<ConfigurationEntry> ConfigurationEntries(const Configuration& config);
// Clears [Modem Settings], [COM Settings] and [Self-Dial Settings] (every copy a hand-edited file
// holds), then writes every key.
// Other keys of the three remaining sections are kept.
void WriteConfiguration(ProfileFile& profile, const Configuration& config);
// Reads every key; a missing key gives its value in `factory` (so a missing retry delay is the
// one the country chosen in the window set, not one that follows the country the file names).
// The send delay reads at least 10 and the retry delay at least 600 (tenths of a second).
Configuration ReadConfiguration(const ProfileFile& profile, const Configuration& factory);

// Why a configuration could not be saved to path, found before anything is done (so that a job
// can refuse before it talks to the modem), or nothing when the save may go ahead.
std::optional<std::string> ConfigurationSaveProblem(const std::string& path);
// Writes a configuration to the file at path, keeping what other programs stored in it. A file
// that exists but cannot be read is left alone. Answers why the save failed, or nothing.
std::optional<std::string> SaveConfigurationFile(const std::string& path,
                                                 const Configuration& config);
// Reads the configuration at path; a missing file or key gives its value in `factory`.
Configuration LoadConfigurationFile(const std::string& path, const Configuration& factory);
// Reads the configuration at path where no country was chosen in a window (the command-line
// tool): a missing key gives the factory value, and a missing retry delay the one of the country
// the file names (15 minutes for Australia).
Configuration LoadConfigurationFileByItsCountry(const std::string& path);
// The description of the configuration at path (empty when none), for the file dialog's preview.
std::string ReadConfigurationDescription(const std::string& path);

// The escaped form of the ID message: carriage return as "\r", line feed as "\n"; every other
// character unchanged. Unescaping turns those two sequences back and copies the rest.
std::string EscapeLineBreaks(std::string_view text);
std::string UnescapeLineBreaks(std::string_view text);

// The description's lines as the file stores them: split at each CR LF, LF or lone CR. A
// description read back has CR LF between its lines, as the description box gives them.
std::vector<std::string> DescriptionLines(std::string_view description);

}  // namespace orvant
