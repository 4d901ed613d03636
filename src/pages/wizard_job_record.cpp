/*
 * Builds one job-history row from the sheet's current state and hands it to the history writer. A
 * history-write problem goes through a static once-only filter and then to the sheet's error box,
 * and the caller's success flag is never changed by it.
 */
#include "pages/wizard_job_record.h"

#include "app/ui.h"
#include "history/file_digest.h"
#include "history/record_job.h"
#include "pages/wizard_pages.h"

namespace orvant {

namespace {

JobRecord SheetJobRecord(WizardPages& sheet, const std::string& job, bool succeeded,
                         const WizardJobDetails& details) {
  JobRecord record;
  record.program = "orvant-wizard";
  const auto port_index = static_cast<uint8_t>(sheet.com.current.device);
  const std::string device = sheet.lines().DeviceName(port_index);
  // Without a device name, the port falls back to a COM number one above the index: device 0 gives
  // "COM1" and device 2 gives "COM3".
  record.port = device.empty() ? "COM" + std::to_string(sheet.com.current.device + 1) : device;
  AddPortIdentity(record, record.port);
  // Model, revision and firmware are recorded only for a detected modem; otherwise the row keeps
  // its own defaults.
  if (sheet.identity.detected != 0) {
    record.model = sheet.identity.model;
    record.revision = sheet.identity.revision;
    record.firmware = sheet.identity.firmware;
  }
  record.file = sheet.app.current_file_path;
  if (!record.file.empty()) {
    // A file whose digest cannot be taken gets an empty digest, and the record is still written.
    record.file_sha256 = FileSha256(record.file).value_or("");
  }
  record.job = job;
  record.succeeded = succeeded;
  // A succeeded job keeps no message, even when the details carry one.
  record.message = succeeded ? std::string() : details.message;
  record.verify = details.verify;
  record.sent_commands = details.sent_commands;
  return record;
}

}  // namespace

void RecordWizardJob(WizardPages& sheet, const std::string& job, bool succeeded,
                     const WizardJobDetails& details) {
  // Static, so the once-only filter spans every call in the program's run.
  static HistoryProblemOnce problems;
  if (const auto problem =
          problems.Pass(RecordJob(SheetJobRecord(sheet, job, succeeded, details)))) {
    sheet.ui().ShowError("The job history could not be written: " + *problem);
  }
}

}  // namespace orvant
