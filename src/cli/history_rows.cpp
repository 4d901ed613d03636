/*
 * Turns recorded jobs into the texts and JSON that the history and report verbs print, and reads a
 * date option into the history's time form. The plain-text helpers show an empty or missing value
 * as "-", while JobJson uses null instead. Texts that came from the modem are converted from
 * Windows-1252 to UTF-8 before they go into JSON.
 */
#include "cli/history_rows.h"

#include "cli/port_runs.h"
#include "history/history_dates.h"
#include "model/modem_model.h"
#include "model/text_encoding.h"
#include "model/text_format.h"

namespace orvant::cli {

namespace {

nlohmann::json TextOrNull(const std::string& text) {
  // An empty text counts as not recorded, so JSON gets null rather than "".
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

nlohmann::json ModemTextOrNull(const std::optional<std::string>& bytes) {
  return bytes ? nlohmann::json(Windows1252ToUtf8(*bytes)) : nlohmann::json(nullptr);
}

}  // namespace

std::string SystemText(std::string_view text) {
  if (text.empty()) {
    return "-";
  }
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL become \xHH, so a tab shows as "\x09"; bytes from 0x80 up pass
    // unchanged, so UTF-8 stays readable.
    shown += byte < 0x20 || byte == 0x7F ? FormatText("\\x%02X", byte) : std::string(1, c);
  }
  return shown;
}

std::string JobModelText(const JobRecord& record) {
  // Any model but NoModel is printed by its number, e.g. 2 gives "ORVANT-2", whether or not it has
  // a display name.
  return record.model == NoModel ? std::string("-") : FormatText("ORVANT-%d", record.model);
}

std::string JobResultText(const JobRecord& record) {
  return record.succeeded ? "succeeded" : "failed";
}

std::string JobFirmwareText(const JobRecord& record) {
  const std::string firmware = FirmwareText(record.firmware);
  return firmware.empty() ? std::string("-") : firmware;
}

nlohmann::json JobJson(const JobRecord& record) {
  const std::string firmware = FirmwareText(record.firmware);
  // Revision, failed_step and message are null when empty; verify and sent_commands are null only
  // when not recorded, so an empty recorded text stays "".
  return {{"id", record.id},
          {"when", record.when},
          {"program", record.program},
          {"user", record.user},
          {"port", record.port},
          {"by_id", TextOrNull(record.by_id)},
          {"usb_serial", TextOrNull(record.usb_serial)},
          {"model", record.model},
          {"name", record.model == NoModel ? nlohmann::json(nullptr)
                                           : nlohmann::json(ModelDisplayName(record.model))},
          {"revision",
           record.revision.empty() ? nlohmann::json(nullptr) : ModemTextOrNull(record.revision)},
          {"firmware", TextOrNull(firmware)},
          {"file", TextOrNull(record.file)},
          {"file_sha256", TextOrNull(record.file_sha256)},
          {"job", record.job},
          {"result", JobResultText(record)},
          {"failed_step", record.failed_step.empty() ? nlohmann::json(nullptr)
                                                     : ModemTextOrNull(record.failed_step)},
          {"message",
           record.message.empty() ? nlohmann::json(nullptr) : ModemTextOrNull(record.message)},
          {"verify", ModemTextOrNull(record.verify)},
          {"sent_commands", ModemTextOrNull(record.sent_commands)}};
}

std::optional<std::string> ReadDateOption(std::string_view name,
                                          const std::optional<std::string>& value,
                                          std::string& when) {
  // An absent option is no mistake and leaves `when` as it was.
  if (!value) {
    return std::nullopt;
  }
  const std::optional<std::string> parsed = ParseHistoryDate(*value);
  if (!parsed) {
    return std::string(name) + " takes a date such as 2026-12-01 or 2026-12-01T08:30 (UTC), not '" +
           *value + "'";
  }
  // `when` is written only after a successful parse, so a bad value leaves the caller's filter
  // untouched.
  when = *parsed;
  return std::nullopt;
}

}  // namespace orvant::cli
