#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvant {

// The jobs the history records, in the words the history lists them.
namespace job_words {
inline constexpr const char* kDetect = "detect";
inline constexpr const char* kWrite = "write";
inline constexpr const char* kVerify = "verify";
inline constexpr const char* kReadBack = "read-back";
inline constexpr const char* kPasswordChange = "password change";
}  // namespace job_words

// One job on one port, as the history keeps it. Texts from the modem (revision, message, the
// commands sent) are kept byte for byte as the modem and the file hold them (Windows-1252);
// texts from the system (port, paths, user) are UTF-8.
struct JobRecord {
  int64_t id = 0;       // given by the history; 0 before the row is stored
  std::string when;     // UTC, "2026-12-13T07:54:18Z"; RecordJob fills it when empty
  std::string program;  // "orvant-cli", "orvant-wizard"
  std::string user;     // the login name; RecordJob fills it when empty
  std::string port;     // the port as given: "/dev/ttyUSB0", "COM1"
  std::string by_id;    // its /dev/serial/by-id name, "" when there is none
  std::string usb_serial;
  int32_t model = 0;        // 1 to 5, 0 when not detected
  std::string revision;     // "Rev 2", "Unknown", "" when not detected
  int32_t firmware = 0;     // major * 256 + minor, 0 when unread
  std::string file;         // the configuration file's absolute path, "" for jobs without one
  std::string file_sha256;  // the SHA-256 of its bytes in lower-case hex, "" without a file
  std::string job;          // one of job_words
  bool succeeded = false;
  std::string failed_step;            // the step that failed, "" on success
  std::string message;                // the failure's message, "" on success
  std::optional<std::string> verify;  // "verified" or the differences; none when not verified
  // The command lines a write sent, one a line, for the site report; none when not recorded.
  std::optional<std::string> sent_commands;
};

// Which rows a listing wants; an empty field does not filter.
struct JobFilter {
  std::string port;   // the port as given or its by-id name
  std::string since;  // a UTC time as the history writes them: rows at or after it
  std::string file;   // the file's absolute path
  bool failed_only = false;
};

}  // namespace orvant
