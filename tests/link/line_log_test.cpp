#include "link/line_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_test_util.h"

namespace orvant {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// A line whose far end is a string: reads take from `incoming`, writes go to `written`.
class StringLine : public SerialLine {
 public:
  std::string incoming;
  std::string written;
  std::size_t write_limit = SIZE_MAX;  // a write moves at most this many bytes
  std::vector<uint32_t> purges;

  DeviceControlBlock GetState() override { return {}; }
  bool SetState(const DeviceControlBlock&) override { return true; }
  bool SetTimeouts(const LineTimeouts&) override { return true; }
  bool SetQueueSizes(uint32_t, uint32_t) override { return true; }
  LineIo Read(char* buffer, std::size_t count) override {
    const std::size_t moved = std::min(count, incoming.size());
    incoming.copy(buffer, moved);
    incoming.erase(0, moved);
    return {moved, true, false};
  }
  LineIo Write(const char* data, std::size_t count) override {
    const std::size_t moved = std::min(count, write_limit);
    written.append(data, moved);
    return {moved, moved == count, false};
  }
  std::size_t BytesWaiting() override { return incoming.size(); }
  uint32_t TakeErrors() override { return 0; }
  void Purge(uint32_t flags) override {
    purges.push_back(flags);
    if ((flags & purge::kRxClear) != 0) {
      incoming.clear();
    }
  }
};

// The log's lines after the header.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

constexpr int64_t kSomeMoment = 1700000000123;  // ... .123 s past a whole second

TEST(LineLog, RecordsEveryByteWithTimeDeviceAndDirectionAndControlBytesEscaped) {
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  auto far_end = std::make_unique<StringLine>();
  StringLine& line = *far_end;
  {
    LoggedLine logged(std::move(far_end), log, "/dev/ttyUSB0");
    logged.Write("AT&W0\r\n", 7);
    line.incoming = std::string("\r\nOK\r\n\x1B\xFF\\", 9);
    char buffer[16];
    EXPECT_EQ(logged.Read(buffer, sizeof buffer).count, 9u);
    EXPECT_EQ(line.written, "AT&W0\r\n");
  }
  EXPECT_THAT(Lines(out.str()),
              ElementsAre(MatchesRegex("# orvant-cli line log, started .*; > sent to the modem, "
                                       "< received from it"),
                          MatchesRegex("..:..:..\\.123 /dev/ttyUSB0 # opened"),
                          MatchesRegex("..:..:..\\.123 /dev/ttyUSB0 > AT&W0\\\\r\\\\n"),
                          MatchesRegex("..:..:..\\.123 /dev/ttyUSB0 < "
                                       "\\\\r\\\\nOK\\\\r\\\\n\\\\x1B\\\\xFF\\\\\\\\"),
                          MatchesRegex("..:..:..\\.123 /dev/ttyUSB0 # closed")));
}

TEST(LineLog, BytesThatAPurgeDropsAreLoggedBeforeTheyGo) {
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  auto far_end = std::make_unique<StringLine>();
  StringLine& line = *far_end;
  LoggedLine logged(std::move(far_end), log, "/dev/pts/3");
  line.incoming = "late OK\r\n";
  logged.Purge(purge::kRxAbort | purge::kRxClear);
  logged.Purge(purge::kTxAbort | purge::kTxClear);
  EXPECT_TRUE(line.incoming.empty());
  EXPECT_THAT(line.purges,
              ElementsAre(purge::kRxAbort | purge::kRxClear, purge::kTxAbort | purge::kTxClear));
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[2], MatchesRegex(".* /dev/pts/3 < late OK\\\\r\\\\n"));
  EXPECT_THAT(lines[3], MatchesRegex(".* /dev/pts/3 # the 9 bytes above were dropped unread"));
}

TEST(LineLog, AShortWriteLogsOnlyWhatWentOutAndSaysSo) {
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  auto far_end = std::make_unique<StringLine>();
  far_end->write_limit = 2;
  LoggedLine logged(std::move(far_end), log, "/dev/pts/3");
  EXPECT_EQ(logged.Write("ATZ\r\n", 5).count, 2u);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[2], MatchesRegex(".* > AT"));
  EXPECT_THAT(lines[3], MatchesRegex(".* # 3 of 5 bytes were not sent"));
}

// Lines of several ports logging at once never run into each other.
TEST(LineLog, PortsLoggingAtOnceKeepEveryLineWhole) {
  std::ostringstream out;
  LineLog log(out);
  constexpr int kPorts = 6;
  constexpr int kWrites = 200;
  std::vector<std::thread> ports;
  for (int port = 0; port < kPorts; ++port) {
    ports.emplace_back([&log, port] {
      auto line = std::make_unique<StringLine>();
      LoggedLine logged(std::move(line), log, "/dev/pts/" + std::to_string(port));
      for (int i = 0; i < kWrites; ++i) {
        logged.Write("ATI3\r\n", 6);
      }
    });
  }
  for (std::thread& port : ports) {
    port.join();
  }
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 1u + kPorts * (kWrites + 2));
  const std::regex whole("..:..:..\\.... /dev/pts/[0-5] (> ATI3\\\\r\\\\n|# opened|# closed)");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], whole)) << lines[i];
  }
}

// A provider with one device that opens or not.
class OneDevice : public LineProvider {
 public:
  bool available = true;
  std::unique_ptr<SerialLine> OpenLine(uint8_t) override {
    return available ? std::make_unique<StringLine>() : nullptr;
  }
  std::string DeviceName(uint8_t) override { return "/dev/ttyUSB3"; }
  std::string LastOpenError() override { return available ? "" : "/dev/ttyUSB3 is in use."; }
};

TEST(LineLog, LoggedLinesWrapEveryOpenedLineAndNoteAFailedOpen) {
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  OneDevice device;
  LoggedLines lines(device, log);
  EXPECT_EQ(lines.DeviceName(0), "/dev/ttyUSB3");
  device.available = false;
  EXPECT_EQ(lines.OpenLine(0), nullptr);
  EXPECT_EQ(lines.LastOpenError(), "/dev/ttyUSB3 is in use.");
  device.available = true;
  std::unique_ptr<SerialLine> line = lines.OpenLine(0);
  ASSERT_NE(line, nullptr);
  line->Write("+++", 3);
  EXPECT_THAT(
      Lines(out.str()),
      ElementsAre(::testing::_,
                  MatchesRegex(".* /dev/ttyUSB3 # cannot be opened: /dev/ttyUSB3 is in use\\."),
                  MatchesRegex(".* /dev/ttyUSB3 # opened"),
                  MatchesRegex(".* /dev/ttyUSB3 > \\+\\+\\+")));
}

// A device name with a line end and an escape cannot forge a line of the log; messages about the
// line name the device as the provider names it.
TEST(LineLog, ADeviceNameStaysOnItsOwnLine) {
  class OddDevice : public LineProvider {
   public:
    std::unique_ptr<SerialLine> OpenLine(uint8_t) override {
      return std::make_unique<StringLine>();
    }
    std::string DeviceName(uint8_t) override { return "/tmp/x\n09:00:00.000 /dev/y < \x1B[2J"; }
    std::string NameInMessages(uint8_t) override { return "/tmp/x"; }
  };
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  OddDevice device;
  LoggedLines lines(device, log);
  EXPECT_EQ(lines.NameInMessages(0), "/tmp/x");
  std::unique_ptr<SerialLine> line = lines.OpenLine(0);
  line->Write("AT", 2);
  // The log's heading, "opened" and the write: no line more.
  EXPECT_EQ(Lines(out.str()).size(), 3u) << out.str();
  for (const std::string& logged : Lines(out.str())) {
    EXPECT_EQ(logged.find('\x1B'), std::string::npos) << logged;
  }
  EXPECT_NE(out.str().find("/tmp/x\\n09:00:00.000 /dev/y < \\x1B[2J > AT"), std::string::npos)
      << out.str();
}

TEST(LineLog, ALogThatCannotBeCreatedSaysWhy) {
  app_test::TempDir temp;
  std::string error;
  EXPECT_EQ(LineLog::Create(temp / "no-such-folder/line.log", &error), nullptr);
  EXPECT_THAT(error, MatchesRegex("cannot write the log .*/no-such-folder/line.log: .+"));
  std::unique_ptr<LineLog> log = LineLog::Create(temp / "line.log", &error);
  ASSERT_NE(log, nullptr);
  log->Record("/dev/pts/1", '>', "AT\r\n");
  EXPECT_TRUE(log->Good());
}

// Where a log may not go: every such path is left exactly as it was (a file keeps its bytes, a
// new name is not left behind), and the reason names what stands there.
TEST(LineLog, ALogGoesOnlyIntoARegularFileThatIsNoneOfTheJobsOwn) {
  app_test::TempDir temp;
  const std::string input = temp / "plant.qmx";
  app_test::WriteFile(input, "[Modem Settings]\r\nAnswer Rings=3\r\n");
  ASSERT_EQ(symlink("plant.qmx", (temp / "plant-link.qmx").c_str()), 0);
  ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("gone.log", (temp / "dangling.log").c_str()), 0);
  const std::vector<LineLog::ProtectedFile> kept = {
      {input, "the configuration file"},
      {temp / "saved.qmx", "the file the settings are saved to"},
      {"/dev/null", "the port of this job"}};
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {input, "It is the configuration file; it was left as it is"},
      {temp / "plant-link.qmx", "It is the configuration file; it was left as it is"},
      {temp / "saved.qmx", "It is the file the settings are saved to; it was left as it is"},
      {"/dev/null", "It is the port of this job; it was left as it is"},
      {"/dev/full", "It is a device, not a regular file; it was left as it is"},
      {temp / "pipe", "It is a named pipe, not a regular file; it was left as it is"},
      {temp / "dangling.log",
       "It is a symbolic link to a missing file; the link was left as it is"},
      {temp.path(), "It is a folder, not a regular file; it was left as it is"},
      // Writing here would rename this process (/proc/sys/kernel/hostname the machine).
      {"/proc/self/comm",
       "It is a file of the running kernel (as in /proc or /sys), not a regular file; it was "
       "left as it is"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(LineLog::Create(c.path, kept, &error), nullptr) << c.path;
    EXPECT_EQ(error, "cannot write the log " + c.path + ": " + c.reason);
  }
  EXPECT_EQ(app_test::ReadFile(input), "[Modem Settings]\r\nAnswer Rings=3\r\n");
  EXPECT_FALSE(std::filesystem::exists(temp / "saved.qmx"));
  EXPECT_FALSE(std::filesystem::exists(temp / "gone.log"));

  // An old log of our own is emptied and written anew, also through a link of our own.
  app_test::WriteFile(temp / "old.log", "yesterday's bytes\n");
  ASSERT_EQ(symlink("old.log", (temp / "today.log").c_str()), 0);
  std::string error;
  EXPECT_NE(LineLog::Create(temp / "today.log", kept, &error), nullptr) << error;
  EXPECT_EQ(app_test::ReadFile(temp / "old.log").find("yesterday"), std::string::npos);
}

// A link in a folder that everyone may write to (as /tmp), planted there by another user, may
// lead anywhere: the log does not follow it. Making a link another user's needs root.
TEST(LineLog, ALogDoesNotFollowAnotherUsersLinkInASharedFolder) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "giving a link to another user needs root";
  }
  app_test::TempDir temp;
  const std::string shared = temp / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  app_test::WriteFile(temp / "victim", "keep me\n");
  const std::string planted = shared + "/line.log";
  ASSERT_EQ(symlink((temp / "victim").c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_EQ(LineLog::Create(planted, {}, &error), nullptr);
  EXPECT_EQ(error, "cannot write the log " + planted +
                       ": It is a symbolic link of another user in a folder that everyone may "
                       "write to; it was left as it is");
  EXPECT_EQ(app_test::ReadFile(temp / "victim"), "keep me\n");
  // The same link is ours to follow in a folder of our own.
  ASSERT_EQ(chmod(shared.c_str(), 0755), 0);
  EXPECT_NE(LineLog::Create(planted, {}, &error), nullptr) << error;
}

// Once a write of the log fails, the log says why and writes nothing more: a log with a gap in
// the middle would mislead whoever reads it.
TEST(LineLog, AFailedWriteIsKeptAndEndsTheLog) {
  std::ostringstream out;
  LineLog log(out, [] { return kSomeMoment; });
  log.Record("/dev/pts/1", '>', "AT\r\n");
  EXPECT_TRUE(log.Good());
  EXPECT_EQ(log.Error(), "");
  out.setstate(std::ios::badbit);
  log.Record("/dev/pts/1", '>', "ATI3\r\n");
  out.clear();
  log.Record("/dev/pts/1", '<', "OK\r\n");
  EXPECT_FALSE(log.Good());
  EXPECT_EQ(log.Error(), "the output failed");
  EXPECT_EQ(out.str().find("OK"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace orvant
