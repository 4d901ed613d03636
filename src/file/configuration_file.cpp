#include "file/configuration_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "file/profile_file.h"
#include "model/text_format.h"
#include "model/text_tools.h"

namespace orvant {
namespace {

// How a value is stored.
enum class Form {
  kText,         // as held, on one line
  kEscapedText,  // line breaks as "\r" and "\n" (the ID message)
  kDescription,  // one line per key, each as typed (see DescriptionEntries)
  kBoolean,      // "TRUE" / "FALSE"; anything but "FALSE" reads as on
  kInteger,      // decimal
  kSpeedMode,    // "Auto Detect Speed" / "Fixed Speed"; anything but "Fixed Speed" reads as auto
};

using TextField = std::string& (*)(Configuration&);
using NumberField = int32_t& (*)(Configuration&);

// One key of the file and the value it holds.
struct StoredField {
  std::string_view section;
  std::string_view key;
  Form form;
  TextField text = nullptr;      // kText, kEscapedText, kDescription
  NumberField number = nullptr;  // the other forms
  uint32_t lower_bound = 0;      // kInteger: a smaller value (compared unsigned) reads as this
};

constexpr StoredField Text(std::string_view section, std::string_view key, TextField field,
                           Form form = Form::kText) {
  return {section, key, form, field, nullptr, 0};
}

constexpr StoredField Number(std::string_view section, std::string_view key, Form form,
                             NumberField field, uint32_t lower_bound = 0) {
  return {section, key, form, nullptr, field, lower_bound};
}

// The shortest delays a file may set, in tenths of a second: one second before the ID message,
// one minute between dial attempts.
constexpr uint32_t kLeastSendDelay = 10;
constexpr uint32_t kLeastRetryDelay = 600;

// The record of a configuration that holds fields of type Record.
template <class Record>
Record& RecordIn(Configuration& config) {
  if constexpr (std::is_same_v<Record, Configuration>) {
    return config;
  } else if constexpr (std::is_same_v<Record, ComSettings>) {
    return config.com;
  } else if constexpr (std::is_same_v<Record, ModemSettings>) {
    return config.modem;
  } else if constexpr (std::is_same_v<Record, SelfDialSettings>) {
    return config.self_dial;
  } else if constexpr (std::is_same_v<Record, Rs485Settings>) {
    return config.rs485;
  } else if constexpr (std::is_same_v<Record, LeasedLineSettings>) {
    return config.leased_line;
  } else {
    static_assert(std::is_same_v<Record, AdvancedSettings>);
    return config.advanced;
  }
}

template <class Record, class Value>
Record RecordOfMember(Value Record::*);

// The field a member pointer names, within a whole configuration: At<&ComSettings::parity>.
template <auto Member>
auto& At(Configuration& config) {
  using Record = decltype(RecordOfMember(Member));
  return RecordIn<Record>(config).*Member;
}

// Every key, in the order the writer writes them. The reader reads the same keys.
const std::vector<StoredField>& Fields() {
  using namespace qmx;
  static const std::vector<StoredField> fields = {
      Text(kModemSettings, kModemType, At<&Configuration::modem_type>),
      Text(kModemSettings, kDescription, At<&Configuration::description>, Form::kDescription),
      Number(kComSettings, kDevice, Form::kInteger, At<&ComSettings::device>),
      Text(kComSettings, kFlowControl, At<&ComSettings::flow_control>),
      Text(kComSettings, kBaudRate, At<&ComSettings::baud_rate>),
      Text(kComSettings, kParity, At<&ComSettings::parity>),
      Text(kComSettings, kDataBits, At<&ComSettings::data_bits>),
      Text(kComSettings, kStopBits, At<&ComSettings::stop_bits>),
      Text(kModemSettings, kCountry, At<&Configuration::country>),
      Number(kModemSettings, kPowerSave, Form::kBoolean, At<&ModemSettings::save_power>),
      Text(kModemSettings, kPowerSaveTime, At<&ModemSettings::save_power_seconds>),
      Number(kModemSettings, kIgnoreDtr, Form::kBoolean, At<&ModemSettings::ignore_dtr>),
      Number(kModemSettings, kAutoAnswer, Form::kBoolean, At<&ModemSettings::auto_answer>),
      Number(kModemSettings, kAnswerRings, Form::kInteger, At<&ModemSettings::rings>),
      Number(kModemSettings, kIgnoreCarrier, Form::kBoolean,
             At<&ModemSettings::ignore_carrier_detect>),
      Number(kModemSettings, kDisableCorrection, Form::kBoolean,
             At<&ModemSettings::disable_error_correction>),
      Number(kModemSettings, kDisableEcho, Form::kBoolean,
             At<&ModemSettings::disable_command_echo>),
      Text(kModemSettings, kFlowControl, At<&ModemSettings::flow_control>),
      Number(kModemSettings, kDisableCompression, Form::kBoolean,
             At<&ModemSettings::disable_data_compression>),
      Number(kModemSettings, kDetectSpeed, Form::kSpeedMode, At<&ModemSettings::auto_detect_speed>),
      Text(kModemSettings, kMaxSpeed, At<&ModemSettings::auto_detect_maximum>),
      Text(kModemSettings, kSpeed, At<&ModemSettings::fixed_speed>),
      // AT commands hold backslashes ("AT\N0"): the user string is stored as typed.
      Text(kModemSettings, kUserString, At<&ModemSettings::user_command>),
      Number(kSelfDialSettings, kEnableSelfDial, Form::kBoolean,
             At<&SelfDialSettings::self_dial_enabled>),
      Text(kSelfDialSettings, kPhoneNumber1, At<&SelfDialSettings::first_phone_number>),
      Text(kSelfDialSettings, kPhoneNumber2, At<&SelfDialSettings::second_phone_number>),
      Text(kSelfDialSettings, kDialOrder, At<&SelfDialSettings::dial_order>),
      Number(kSelfDialSettings, kTransmitId, Form::kBoolean, At<&SelfDialSettings::transmit_id>),
      Text(kSelfDialSettings, kIdMessage, At<&SelfDialSettings::id_message>, Form::kEscapedText),
      Number(kSelfDialSettings, kSendDelay, Form::kInteger, At<&SelfDialSettings::send_id_delay>,
             kLeastSendDelay),
      Text(kSelfDialSettings, kAckMessage, At<&SelfDialSettings::ack_message>),
      Number(kSelfDialSettings, kResendCount, Form::kInteger,
             At<&SelfDialSettings::resend_id_count>),
      Number(kSelfDialSettings, kResendDelay, Form::kInteger,
             At<&SelfDialSettings::resend_id_delay>),
      Number(kSelfDialSettings, kRetry, Form::kBoolean, At<&SelfDialSettings::retry_enabled>),
      Number(kSelfDialSettings, kRetryCount, Form::kInteger, At<&SelfDialSettings::retry_count>),
      Number(kSelfDialSettings, kRetryDelay, Form::kInteger, At<&SelfDialSettings::retry_delay>,
             kLeastRetryDelay),
      Number(kSelfDialSettings, kContinuousConnection, Form::kBoolean,
             At<&SelfDialSettings::continuous_connection>),
      Number(kSelfDialSettings, kBlockUntilConnection, Form::kBoolean,
             At<&SelfDialSettings::block_com_port>),
      Text(kRs485Settings, kRs485Mode, At<&Rs485Settings::mode>),
      Number(kRs485Settings, kEndStation, Form::kBoolean, At<&Rs485Settings::termination>),
      Number(kRs485Settings, kMasterStation, Form::kBoolean, At<&Rs485Settings::biasing>),
      Number(kRs485Settings, kBlockUntilConnection, Form::kBoolean,
             At<&Rs485Settings::block_com_port>),
      Number(kLeasedLineSettings, kLeasedLineMode, Form::kInteger,
             At<&LeasedLineSettings::leased_line_mode>),
      Number(kLeasedLineSettings, kBlockUntilConnection, Form::kBoolean,
             At<&LeasedLineSettings::block_com_port>),
      Text(kCallbackSecuritySettings, kOldConfigPassword,
           At<&AdvancedSettings::validation_password>),
      Text(kCallbackSecuritySettings, kConfigPassword, At<&AdvancedSettings::new_password>),
      Number(kCallbackSecuritySettings, kEnableSecurity, Form::kBoolean,
             At<&AdvancedSettings::callback_security>),
      Text(kCallbackSecuritySettings, kLocationPassword, At<&AdvancedSettings::location_password>),
      Text(kCallbackSecuritySettings, kCallbackPhone, At<&AdvancedSettings::callback_phone_number>),
      Number(kCallbackSecuritySettings, kBlockUntilConnection, Form::kBoolean,
             At<&AdvancedSettings::block_com_port>),
  };
  return fields;
}

// The sections a save clears before writing; the other three keep keys they do not know.
constexpr std::string_view kClearedSections[] = {qmx::kModemSettings, qmx::kComSettings,
                                                 qmx::kSelfDialSettings};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

// Line breaks as the two characters "\r" and "\n", so that a multi-line text stays on its key's
// line.
std::string Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

// The reverse of Escape; any other backslash and what follows it are copied unchanged.
std::string Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == 'r' || next == 'n')) {
      plain.push_back(next == 'r' ? '\r' : '\n');
      ++i;
    } else {
      plain.push_back(text[i]);
    }
  }
  return plain;
}

// A reader drops the blanks at either end of a value and one pair of quotes around it. A value
// that has either would not read back as it was, so it goes inside one more pair of quotes,
// which every reader removes again.
std::string Protected(std::string value) {
  const bool edge_blank = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  if (edge_blank || quoted) {
    return "\"" + value + "\"";
  }
  return value;
}

std::string DescriptionLineKey(std::size_t line) {
  return FormatText("%s %zu", std::string(qmx::kDescription).c_str(), line);
}

// The keys after "Description" that a description of several lines adds: "Description 2" and
// on, then the number of lines.
void AppendDescriptionEntries(const std::string& description,
                              std::vector<ConfigurationEntry>& entries) {
  const std::vector<std::string> lines = DescriptionLines(description);
  for (std::size_t line = 2; line <= lines.size(); ++line) {
    entries.push_back({qmx::kModemSettings, DescriptionLineKey(line), Protected(lines[line - 1])});
  }
  entries.push_back(
      {qmx::kModemSettings, std::string(qmx::kDescriptionLines), FormatText("%zu", lines.size())});
}

// The description a file holds: its lines, when the file gives their number; otherwise the
// one "Description" value exactly as written, as the Windows wizard reads it (a "\n" or "\\" in
// it is what the person typed there).
std::string ReadDescription(const ProfileFile& profile, const std::string& fallback) {
  const std::string section(qmx::kModemSettings);
  const std::string key(qmx::kDescription);
  if (!profile.HasKey(section, key)) {
    return fallback;
  }
  std::string description = profile.GetString(section, key, "", qmx::kValueBufferSize);
  const std::string count_key(qmx::kDescriptionLines);
  if (!profile.HasKey(section, count_key)) {
    return description;
  }
  // Each line read costs a key of the file, so a large count cannot make the read run long.
  const auto count = static_cast<std::size_t>(std::max(1, profile.GetInt(section, count_key, 1)));
  for (std::size_t line = 2; line <= count; ++line) {
    const std::string line_key = DescriptionLineKey(line);
    if (!profile.HasKey(section, line_key)) {
      break;
    }
    description += "\r\n" + profile.GetString(section, line_key, "", qmx::kValueBufferSize);
  }
  return description;
}

std::string StoredValue(const StoredField& field, Configuration& config) {
  switch (field.form) {
    case Form::kText:
      return Protected(WithoutLineBreaks(field.text(config)));
    case Form::kEscapedText:
      return Protected(EscapeLineBreaks(field.text(config)));
    case Form::kDescription:
      return Protected(DescriptionLines(field.text(config)).front());
    case Form::kBoolean:
      return std::string(field.number(config) != 0 ? qmx::kTrue : qmx::kFalse);
    case Form::kInteger:
      return FormatText("%d", field.number(config));
    case Form::kSpeedMode:
      return std::string(field.number(config) != 0 ? qmx::kAutoDetectSpeed : qmx::kFixedSpeed);
  }
  return {};
}

// Reads one key into `out`; a missing key gives its value in `defaults`.
void ReadField(const ProfileFile& profile, const StoredField& field, Configuration& defaults,
               Configuration& out) {
  const std::string section(field.section);
  const std::string key(field.key);
  const auto read_text = [&](const std::string& fallback) {
    return profile.GetString(section, key, fallback, qmx::kValueBufferSize);
  };
  switch (field.form) {
    case Form::kText:
      field.text(out) = read_text(field.text(defaults));
      return;
    case Form::kEscapedText:
      field.text(out) = UnescapeLineBreaks(read_text(EscapeLineBreaks(field.text(defaults))));
      return;
    case Form::kDescription:
      field.text(out) = ReadDescription(profile, field.text(defaults));
      return;
    case Form::kBoolean: {
      const std::string value =
          read_text(std::string(field.number(defaults) != 0 ? qmx::kTrue : qmx::kFalse));
      field.number(out) = EqualsIgnoreCase(value, qmx::kFalse) ? 0 : 1;
      return;
    }
    case Form::kSpeedMode: {
      const std::string value = read_text(
          std::string(field.number(defaults) != 0 ? qmx::kAutoDetectSpeed : qmx::kFixedSpeed));
      field.number(out) = EqualsIgnoreCase(value, qmx::kFixedSpeed) ? 0 : 1;
      return;
    }
    case Form::kInteger: {
      int32_t value = profile.GetInt(section, key, field.number(defaults));
      if (static_cast<uint32_t>(value) < field.lower_bound) {
        value = static_cast<int32_t>(field.lower_bound);
      }
      field.number(out) = value;
      return;
    }
  }
}

}  // namespace

std::vector<ConfigurationEntry> ConfigurationEntries(const Configuration& config) {
  Configuration values = config;
  std::vector<ConfigurationEntry> entries;
  entries.reserve(Fields().size());
  for (const StoredField& field : Fields()) {
    entries.push_back({field.section, std::string(field.key), StoredValue(field, values)});
    if (field.form == Form::kDescription) {
      AppendDescriptionEntries(field.text(values), entries);
    }
  }
  return entries;
}

void WriteConfiguration(ProfileFile& profile, const Configuration& config) {
  // A hand-edited file may hold a section twice; a copy left behind would keep keys the save
  // means to drop and would take the keys written next.
  for (std::string_view section : kClearedSections) {
    while (profile.HasSection(std::string(section))) {
      profile.DeleteSection(std::string(section));
    }
  }
  for (const ConfigurationEntry& entry : ConfigurationEntries(config)) {
    profile.WriteString(std::string(entry.section), std::string(entry.key), entry.value);
  }
}

Configuration ReadConfiguration(const ProfileFile& profile, const Configuration& factory) {
  Configuration defaults = factory;
  Configuration config = defaults;
  for (const StoredField& field : Fields()) {
    ReadField(profile, field, defaults, config);
  }
  return config;
}

std::optional<std::string> ConfigurationSaveProblem(const std::string& path) {
  if (std::optional<std::string> problem = SaveProblem(path)) {
    return problem;
  }
  // A save must not replace a file it could not read: the keys of other programs in it would go.
  return ReadabilityProblem(path);
}

std::optional<std::string> SaveConfigurationFile(const std::string& path,
                                                 const Configuration& config) {
  if (std::optional<std::string> error = ConfigurationSaveProblem(path)) {
    return error;
  }
  ProfileFile profile = ProfileFile::Load(path);
  WriteConfiguration(profile, config);
  const SaveResult result = profile.Save(path);
  if (!result.ok) {
    return result.error;
  }
  return std::nullopt;
}

Configuration LoadConfigurationFile(const std::string& path, const Configuration& factory) {
  return ReadConfiguration(ProfileFile::Load(path), factory);
}

Configuration LoadConfigurationFileByItsCountry(const std::string& path) {
  const ProfileFile profile = ProfileFile::Load(path);
  Configuration factory;
  factory.self_dial.retry_delay = FactoryRetryDelay(profile.GetString(
      std::string(qmx::kModemSettings), std::string(qmx::kCountry), "", qmx::kValueBufferSize));
  return ReadConfiguration(profile, factory);
}

std::string ReadConfigurationDescription(const std::string& path) {
  return ReadDescription(ProfileFile::Load(path), "");
}

std::string EscapeLineBreaks(std::string_view text) {
  return Escape(text);
}

std::string UnescapeLineBreaks(std::string_view text) {
  return Unescape(text);
}

std::vector<std::string> DescriptionLines(std::string_view description) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < description.size() && description[i + 1] == '\n') {
        ++i;
      }
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace orvant
