#include "link/line_log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "model/text_format.h"
#include "model/visible_bytes.h"

namespace orvant {

namespace {

std::tm LocalTime(int64_t epoch_ms) {
  const std::time_t seconds = static_cast<std::time_t>(epoch_ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string Header(int64_t epoch_ms) {
  const std::tm local = LocalTime(epoch_ms);
  return FormatText(
      "# orvant-cli line log, started %04d-%02d-%02d %02d:%02d:%02d; > sent to the modem, < "
      "received from it",
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
      local.tm_sec);
}

}  // namespace

LineLog::LineLog(std::ostream& out, WallClock wall_clock)
    : out_(&out), wall_clock_(std::move(wall_clock)) {
  WriteLine(Header(wall_clock_()));
}

std::unique_ptr<LineLog> LineLog::Create(const std::string& path, std::string* error) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) {
    if (error != nullptr) {
      *error = "cannot write the log " + path + ": " + std::system_category().message(errno);
    }
    return nullptr;
  }
  auto log = std::make_unique<LineLog>(*file);
  log->own_out_ = std::move(file);
  return log;
}

LineLog::WallClock LineLog::SystemWallClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string LineLog::TimeOfDay() const {
  const int64_t now = wall_clock_();
  const std::tm local = LocalTime(now);
  return FormatText("%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                    static_cast<int>(now % 1000));
}

void LineLog::Record(std::string_view device, char direction, std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  std::string line = TimeOfDay();
  line += ' ';
  line += VisibleBytes(device, kLineLogForm);
  line += ' ';
  line += direction;
  line += ' ';
  line += VisibleBytes(bytes, kLineLogForm);
  WriteLine(line);
}

void LineLog::Note(std::string_view device, std::string_view text) {
  std::string line = TimeOfDay();
  line += ' ';
  line += VisibleBytes(device, kLineLogForm);
  line += " # ";
  line += VisibleBytes(text, kLineLogForm);
  WriteLine(line);
}

bool LineLog::Good() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<bool>(*out_);
}

void LineLog::WriteLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  *out_ << line << '\n' << std::flush;
}

LoggedLine::LoggedLine(std::unique_ptr<SerialLine> line, LineLog& log, std::string device)
    : line_(std::move(line)), log_(log), device_(std::move(device)) {
  log_.Note(device_, "opened");
}

LoggedLine::~LoggedLine() {
  line_.reset();
  log_.Note(device_, "closed");
}

LineIo LoggedLine::Read(char* buffer, std::size_t count) {
  const LineIo io = line_->Read(buffer, count);
  log_.Record(device_, '<', std::string_view(buffer, io.count));
  if (!io.ok) {
    log_.Note(device_, io.end_of_file ? "the line hung up" : "the read failed");
  }
  return io;
}

LineIo LoggedLine::Write(const char* data, std::size_t count) {
  const LineIo io = line_->Write(data, count);
  log_.Record(device_, '>', std::string_view(data, io.count));
  if (!io.ok || io.count < count) {
    log_.Note(device_, FormatText("%zu of %zu bytes were not sent", count - io.count, count));
  }
  return io;
}

void LoggedLine::Purge(uint32_t flags) {
  if ((flags & purge::kRxClear) != 0) {
    if (const std::size_t waiting = line_->BytesWaiting(); waiting > 0) {
      std::vector<char> unread(waiting);
      const LineIo io = line_->Read(unread.data(), unread.size());
      log_.Record(device_, '<', std::string_view(unread.data(), io.count));
      log_.Note(device_, FormatText("the %zu bytes above were dropped unread", io.count));
    }
  }
  line_->Purge(flags);
}

std::unique_ptr<SerialLine> LoggedLines::OpenLine(uint8_t port_index) {
  std::unique_ptr<SerialLine> line = lines_.OpenLine(port_index);
  const std::string why = line == nullptr ? lines_.LastOpenError() : std::string();
  const std::string device = lines_.DeviceName(port_index);
  if (line == nullptr) {
    log_.Note(device, why.empty() ? "cannot be opened" : "cannot be opened: " + why);
    return nullptr;
  }
  return std::make_unique<LoggedLine>(std::move(line), log_, device);
}

}  // namespace orvant
