#pragma once

#include <string>

#include "history/job_record.h"

namespace orvant::history_test {

// A write of a self-dialing modem as the history's tests record it: orvant-cli, user "tech",
// model 2 "Rev 2" with firmware 1.06, /sites/north.qmx; a failed one names its step and message.
inline JobRecord SampleWrite(const std::string& when, const std::string& port, bool succeeded) {
  JobRecord record;
  record.when = when;
  record.program = "orvant-cli";
  record.user = "tech";
  record.port = port;
  record.model = 2;
  record.revision = "Rev 2";
  record.firmware = 0x0106;
  record.file = "/sites/north.qmx";
  record.file_sha256 = std::string(64, 'a');
  record.job = job_words::kWrite;
  record.succeeded = succeeded;
  if (!succeeded) {
    record.failed_step = "Writing the setup line";
    record.message = "ERROR: No reply from the modem.";
  }
  return record;
}

}  // namespace orvant::history_test
