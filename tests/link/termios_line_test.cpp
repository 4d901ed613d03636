#include "link/termios_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app_test_util.h"
#include "app/clock.h"
#include "link/device_lines.h"
#include "link/serial_port.h"
#include "link/terminal.h"
#include "link/termios2_speed.h"
#include "model/modem_model.h"
#include "support/recording_ui.h"

namespace orvant {
namespace {

using app_test::ScopedEnv;
using app_test::TempDir;
using SteadyClock = std::chrono::steady_clock;

int64_t MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

// A pseudo-terminal pair: the line opens the slave side, the test plays the modem on the
// master side.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 &&
        ptsname_r(master_, name, sizeof name) == 0) {
      slave_path_ = name;
    }
  }
  ~Pty() { CloseMaster(); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& slave_path() const { return slave_path_; }
  int master() const { return master_; }

  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the line sent, collected until count bytes came or a second passed.
  std::string Receive(std::size_t count) {
    std::string got;
    const auto start = SteadyClock::now();
    while (got.size() < count && MsSince(start) < 1000) {
      pollfd entry{master_, POLLIN, 0};
      if (poll(&entry, 1, 50) == 1) {
        char buffer[256];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
          got.append(buffer, static_cast<std::size_t>(n));
        }
      }
    }
    return got;
  }
  void CloseMaster() {
    if (master_ >= 0) {
      close(master_);
      master_ = -1;
    }
  }

 private:
  int master_ = -1;
  std::string slave_path_;
};

// A block as a port open would give it: raw 8N1 without flow control.
DeviceControlBlock PlainBlock() {
  DeviceControlBlock state;
  state.parity_check = true;
  state.abort_on_error = true;
  return state;
}

// Settings as a terminal has them before anyone made the line raw.
termios CookedSettings() {
  termios settings{};
  settings.c_iflag = ICRNL | IXON | IXANY | ISTRIP | IGNPAR;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_cflag = CS7 | PARENB | CRTSCTS | CSTOPB | HUPCL;
  settings.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 5;
  cfsetspeed(&settings, B38400);
  return settings;
}

struct MappingCase {
  const char* name;
  uint8_t byte_size;
  uint8_t parity;
  uint8_t stop_bits;
  int flow;  // 0 none, 1 RTS/CTS, 2 XON/XOFF
  tcflag_t size_flag;
  tcflag_t parity_flags;  // of PARENB | PARODD | CMSPAR
  bool two_stop_bits;
};

class DeviceControlMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(DeviceControlMappingTest, BlockBecomesRawTermiosWithItsFormatAndFlow) {
  const MappingCase& c = GetParam();
  DeviceControlBlock state = PlainBlock();
  state.baud_rate = 19200;
  state.byte_size = c.byte_size;
  state.parity = c.parity;
  state.stop_bits = c.stop_bits;
  state.out_cts_flow = c.flow == 1;
  state.rts_control = c.flow == 1 ? rts_control::kHandshake : rts_control::kEnable;
  state.out_x = c.flow == 2;
  state.in_x = c.flow == 2;
  termios settings = CookedSettings();
  ASSERT_TRUE(ApplyDeviceControlBlock(state, settings));

  EXPECT_EQ(settings.c_cflag & CSIZE, c.size_flag);
  EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), c.parity_flags);
  EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.two_stop_bits);
  EXPECT_EQ((settings.c_cflag & CRTSCTS) != 0, c.flow == 1);
  EXPECT_EQ((settings.c_iflag & IXON) != 0, c.flow == 2);
  EXPECT_EQ((settings.c_iflag & IXOFF) != 0, c.flow == 2);
  EXPECT_EQ((settings.c_iflag & INPCK) != 0, c.parity != 0);
  EXPECT_EQ(settings.c_iflag & (IXANY | ISTRIP | ICRNL | IGNPAR), 0u);
  EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_cc[VMIN], 1);
  EXPECT_EQ(settings.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetospeed(&settings), B19200);
  EXPECT_EQ(cfgetispeed(&settings), B19200);

  const DeviceControlBlock back = DeviceControlBlockFromTermios(settings, 19200);
  EXPECT_EQ(back.byte_size, c.byte_size);
  EXPECT_EQ(back.parity, c.parity);
  EXPECT_EQ(back.stop_bits != 0, c.two_stop_bits);
  EXPECT_EQ(back.out_cts_flow, c.flow == 1);
  EXPECT_EQ(back.out_x && back.in_x, c.flow == 2);
}

INSTANTIATE_TEST_SUITE_P(
    LineFormats, DeviceControlMappingTest,
    ::testing::Values(MappingCase{"8N1", 8, 0, 0, 0, CS8, 0, false},
                      MappingCase{"7E2", 7, 2, 2, 0, CS7, PARENB, true},
                      MappingCase{"7O1", 7, 1, 0, 0, CS7, PARENB | PARODD, false},
                      MappingCase{"8M1", 8, 3, 0, 0, CS8, PARENB | CMSPAR | PARODD, false},
                      MappingCase{"8S1", 8, 4, 0, 0, CS8, PARENB | CMSPAR, false},
                      MappingCase{"OneAndAHalfStopBits", 5, 0, 1, 0, CS5, 0, true},
                      MappingCase{"Hardware", 8, 0, 0, 1, CS8, 0, false},
                      MappingCase{"Software", 6, 0, 0, 2, CS6, 0, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DeviceControlMapping, ImpossibleBlocksAreRefusedWithoutChangingTheSettings) {
  struct Case {
    const char* what;
    void (*spoil)(DeviceControlBlock&);
  };
  const Case cases[] = {
      {"4 data bits", [](DeviceControlBlock& s) { s.byte_size = 4; }},
      {"9 data bits", [](DeviceControlBlock& s) { s.byte_size = 9; }},
      {"parity code 5", [](DeviceControlBlock& s) { s.parity = 5; }},
      {"stop-bit code 3", [](DeviceControlBlock& s) { s.stop_bits = 3; }},
      {"speed 0 (would hang up)", [](DeviceControlBlock& s) { s.baud_rate = 0; }},
  };
  for (const Case& c : cases) {
    DeviceControlBlock state = PlainBlock();
    c.spoil(state);
    const termios before = CookedSettings();
    termios settings = before;
    EXPECT_FALSE(ApplyDeviceControlBlock(state, settings)) << c.what;
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0) << c.what;
  }
}

class TermiosLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.slave_path().empty());
    std::string error;
    line = TermiosLine::Open(pty.slave_path(), &error);
    ASSERT_NE(line, nullptr) << error;
    ASSERT_TRUE(line->SetState(PlainBlock()));
    ASSERT_TRUE(line->SetTimeouts({50, 1, 50, 1, 50}));
  }

  Pty pty;
  std::unique_ptr<TermiosLine> line;
};

TEST_F(TermiosLineTest, DriverKeepsWhatAPseudoTerminalCanHold) {
  // A pseudo-terminal always reports 8 bits without parity; the stop bits, the fixed parity
  // bit and the flow control stay as the line set them.
  DeviceControlBlock state = PlainBlock();
  state.parity = 3;
  state.stop_bits = 2;
  state.out_cts_flow = true;
  state.rts_control = rts_control::kHandshake;
  state.out_x = true;
  state.in_x = true;
  ASSERT_TRUE(line->SetState(state));
  termios settings{};
  ASSERT_EQ(tcgetattr(line->fd(), &settings), 0);
  EXPECT_EQ(settings.c_cflag & (CMSPAR | PARODD), CMSPAR | PARODD);
  EXPECT_NE(settings.c_cflag & CSTOPB, 0u);
  EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), IXON | IXOFF);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(line->GetState(), state);
}

TEST_F(TermiosLineTest, EverySpeedOfTheListsReachesTheDriver) {
  for (uint32_t baud : {300u, 9600u, 14400u, 28800u, 33600u, 36000u, 56000u, 115200u}) {
    DeviceControlBlock state = PlainBlock();
    state.baud_rate = baud;
    EXPECT_TRUE(line->SetState(state)) << baud;
    EXPECT_EQ(ReadLineSpeed(line->fd()), baud);
  }
}

TEST_F(TermiosLineTest, ReadGetsWhatTheModemSent) {
  pty.Send("OK\r\n");
  char buffer[4] = {};
  const LineIo io = line->Read(buffer, sizeof buffer);
  EXPECT_TRUE(io.ok);
  ASSERT_EQ(io.count, 4u);
  EXPECT_EQ(std::string(buffer, 4), "OK\r\n");
}

TEST_F(TermiosLineTest, ReadOfASilentLineReturnsNothingAfterTheTimeout) {
  char buffer[16];
  const auto start = SteadyClock::now();
  const LineIo io = line->Read(buffer, sizeof buffer);
  const int64_t elapsed = MsSince(start);
  EXPECT_TRUE(io.ok);
  EXPECT_FALSE(io.end_of_file);
  EXPECT_EQ(io.count, 0u);
  EXPECT_GE(elapsed, 50);
  EXPECT_LT(elapsed, 1000);
}

TEST_F(TermiosLineTest, ReadEndsWhenTheLineFallsSilentAfterSomeBytes) {
  ASSERT_TRUE(line->SetTimeouts({50, 1, 5000, 1, 5000}));
  pty.Send("ATI3");
  char buffer[64];
  const auto start = SteadyClock::now();
  const LineIo io = line->Read(buffer, sizeof buffer);
  EXPECT_TRUE(io.ok);
  EXPECT_EQ(std::string(buffer, io.count), "ATI3");
  EXPECT_LT(MsSince(start), 1000) << "the interval time-out ends the read, not the total";
}

TEST_F(TermiosLineTest, WriteReachesTheModem) {
  const std::string command = "AT&V\r\n";
  const LineIo io = line->Write(command.data(), command.size());
  EXPECT_TRUE(io.ok);
  EXPECT_EQ(io.count, command.size());
  EXPECT_EQ(pty.Receive(command.size()), command);
}

// A write counts the bytes that have left the computer, not those the driver queued: with the
// handshake holding the line (CTS low: modem off, wrong cable) nothing leaves, and at the write
// time-out the queued bytes count as not written and are dropped. The driver's queue is played
// by the probe; the bytes themselves go through the real pseudo-terminal.
TEST_F(TermiosLineTest, AWriteCountsOnlyTheBytesThatLeftTheQueue) {
  struct Case {
    const char* name;
    int drains_after_looks;  // -1: the line holds its output for ever
    std::size_t written;
  };
  const Case cases[] = {
      {"held for ever", -1, 0},
      {"drains at once", 0, 3},
      {"drains after a few looks", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int looks = 0;
    line->SetOutputQueueProbe([&looks, &c](int) {
      const bool drained = c.drains_after_looks >= 0 && looks >= c.drains_after_looks;
      ++looks;
      return drained ? 0 : 3;
    });
    ASSERT_TRUE(line->SetTimeouts({50, 0, 50, 0, 100}));
    const auto start = SteadyClock::now();
    const LineIo io = line->Write("+++", 3);
    const int64_t elapsed = MsSince(start);
    EXPECT_EQ(io.count, c.written);
    EXPECT_EQ(io.ok, c.written == 3);
    if (c.drains_after_looks < 0) {
      EXPECT_GE(elapsed, 100) << "waits the write time-out";
      EXPECT_LT(elapsed, 1000);
    } else {
      EXPECT_LT(elapsed, 100) << "a line that drains is not held up";
      EXPECT_GT(looks, c.drains_after_looks);
    }
    pty.Receive(3);
  }
  // The probe reads this test's locals; the line's close must ask the driver again.
  line->SetOutputQueueProbe({});
}

TEST_F(TermiosLineTest, BytesWaitingCountsTheQueueAndPurgeEmptiesIt) {
  pty.Send("RING\r\n");
  const auto start = SteadyClock::now();
  while (line->BytesWaiting() < 6 && MsSince(start) < 1000) {
    poll(nullptr, 0, 5);
  }
  EXPECT_EQ(line->BytesWaiting(), 6u);
  line->Purge(purge::kRxAbort | purge::kRxClear);
  EXPECT_EQ(line->BytesWaiting(), 0u);
  EXPECT_EQ(line->TakeErrors(), 0u) << "a pseudo-terminal counts no line errors";
}

TEST_F(TermiosLineTest, WriteToAStalledLineStopsAtTheWriteTimeout) {
  // Nobody reads the other side: the queues fill up and the rest must be given up in time.
  const std::string block(1 << 20, 'x');
  ASSERT_TRUE(line->SetTimeouts({50, 0, 50, 0, 50}));
  const auto start = SteadyClock::now();
  const LineIo io = line->Write(block.data(), block.size());
  EXPECT_FALSE(io.ok);
  EXPECT_LT(io.count, block.size());
  EXPECT_LT(MsSince(start), 2000);
}

TEST_F(TermiosLineTest, HangUpEndsReadsAndWritesAtOnce) {
  ASSERT_TRUE(line->SetTimeouts({5000, 1, 5000, 1, 5000}));
  pty.CloseMaster();
  char buffer[8];
  auto start = SteadyClock::now();
  const LineIo read = line->Read(buffer, sizeof buffer);
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.end_of_file);
  EXPECT_LT(MsSince(start), 1000);

  start = SteadyClock::now();
  const LineIo write = line->Write("AT\r\n", 4);
  EXPECT_FALSE(write.ok);
  EXPECT_EQ(write.count, 0u);
  EXPECT_EQ(line->TakeErrors() & line_error::kIoError, line_error::kIoError);
  EXPECT_LT(MsSince(start), 1000);
}

TEST_F(TermiosLineTest, ADeviceHeldByAnotherOpenIsNotAvailable) {
  std::string error;
  EXPECT_EQ(TermiosLine::Open(pty.slave_path(), &error), nullptr);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  line.reset();
  EXPECT_NE(TermiosLine::Open(pty.slave_path(), &error), nullptr) << error;
}

// The next program on the port (a terminal program, a shell on a console port) finds the line
// as it was before the job: speed, echo and line editing come back when the line closes.
TEST(TermiosLineOpen, TheCloseGivesTheLineBackItsSettingsFromTheOpen) {
  Pty pty;
  ASSERT_FALSE(pty.slave_path().empty());
  const int observer = open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(observer, 0);
  termios before = CookedSettings();
  cfsetspeed(&before, B2400);
  ASSERT_EQ(tcsetattr(observer, TCSANOW, &before), 0);
  ASSERT_EQ(tcgetattr(observer, &before), 0);
  {
    std::string error;
    std::unique_ptr<TermiosLine> line = TermiosLine::Open(pty.slave_path(), &error);
    ASSERT_NE(line, nullptr) << error;
    ASSERT_TRUE(line->SetState(PlainBlock()));
    termios during{};
    ASSERT_EQ(tcgetattr(observer, &during), 0);
    EXPECT_EQ(cfgetospeed(&during), B9600);
    EXPECT_EQ(during.c_lflag & ECHO, 0u);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(observer, &after), 0);
  close(observer);
  EXPECT_EQ(cfgetospeed(&after), B2400);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

// Every step of a job opens the port anew: a note of the open (a stale lock file that may not
// be removed) is said at the first only.
TEST(TermiosLineOpen, ANoteOfTheOpenIsSaidOnce) {
  std::vector<std::string> said;
  const auto notes = SayEachNoteOnce([&said](const std::string& note) { said.push_back(note); });
  for (const char* note : {"stale lock file kept", "stale lock file kept", "another"}) {
    notes(note);
  }
  EXPECT_EQ(said, (std::vector<std::string>{"stale lock file kept", "another"}));
}

TEST(TermiosLineOpen, ExplainsWhyADeviceCannotBeOpened) {
  TempDir folder;
  app_test::WriteFile(folder / "notes.txt", "not a serial port");
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {folder / "ttyUSB9", "does not exist"},
      {folder / "notes.txt", "not a serial device"},
  };
  // A device node with no driver behind it (as /dev/tty without a controlling terminal) is
  // there: it is not "plugged out". Only root may make one.
  const std::string driverless = folder / "ttyGone";
  if (mknod(driverless.c_str(), S_IFCHR | 0666, makedev(240, 77)) == 0) {
    cases.push_back({driverless, "No such device"});
  }
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TermiosLine::Open(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

// The real line backend on a pseudo-terminal whose driver never sends what it queued (the
// handshake holds the line), giving up after 100 ms instead of the port's 5 s.
class HeldOutputLines : public LineProvider {
 public:
  explicit HeldOutputLines(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<SerialLine> OpenLine(uint8_t) override {
    auto line = TermiosLine::Open(path_);
    if (line == nullptr) {
      return nullptr;
    }
    line->SetOutputQueueProbe([](int) { return 3; });
    return std::make_unique<ShortWriteTimeout>(std::move(line));
  }
  std::string DeviceName(uint8_t) override { return path_; }

 private:
  class ShortWriteTimeout : public SerialLine {
   public:
    explicit ShortWriteTimeout(std::unique_ptr<TermiosLine> line) : line_(std::move(line)) {}
    DeviceControlBlock GetState() override { return line_->GetState(); }
    bool SetState(const DeviceControlBlock& state) override { return line_->SetState(state); }
    bool SetTimeouts(const LineTimeouts& timeouts) override {
      LineTimeouts shorter = timeouts;
      shorter.write_total_multiplier = 0;
      shorter.write_total_constant = 100;
      return line_->SetTimeouts(shorter);
    }
    bool SetQueueSizes(uint32_t receive, uint32_t transmit) override {
      return line_->SetQueueSizes(receive, transmit);
    }
    LineIo Read(char* buffer, std::size_t count) override { return line_->Read(buffer, count); }
    LineIo Write(const char* data, std::size_t count) override { return line_->Write(data, count); }
    std::size_t BytesWaiting() override { return line_->BytesWaiting(); }
    uint32_t TakeErrors() override { return line_->TakeErrors(); }
    void Purge(uint32_t flags) override { line_->Purge(flags); }

   private:
    std::unique_ptr<TermiosLine> line_;
  };

  std::string path_;
};

// The terminal opening on a line that holds its output: its "+++" never leaves, so the person
// is told and the terminal does not open as if all were well.
TEST(HeldOutputLine, TheTerminalSaysItCouldNotSendAndCloses) {
  Pty pty;
  ASSERT_FALSE(pty.slave_path().empty());
  HeldOutputLines lines(pty.slave_path());
  testing::RecordingUi ui;
  SystemClock clock;
  TerminalLineBuffer received;
  TerminalSession session(ui, clock, lines, received);
  ComSettings com;
  com.flow_control = "Hardware (RTS/CTS)";
  EXPECT_FALSE(session.Open(com, NoModel));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"ERROR: Could not send commands to modem."});
  EXPECT_FALSE(session.port().IsOpen());
}

// The port of a modem job over the real line backend, COM1 pointed at the pseudo-terminal.
TEST(SerialPortOverPty, JobTalksToTheModemAndSeesItHangUp) {
  Pty pty;
  ASSERT_FALSE(pty.slave_path().empty());
  ScopedEnv com1("ORVANT_COM1", pty.slave_path());
  DeviceLines lines;
  SerialPort port(lines);
  SerialPortConfig config;
  config.read_timeout_ms = 50;
  SerialPortError error;
  ASSERT_TRUE(port.Open(config, &error)) << error.Message();
  EXPECT_EQ(port.FileName(), "COM1");
  EXPECT_FALSE(port.IsPortAvailable(config)) << "the job holds the port";

  port.Write("ATI3\r\n");
  EXPECT_EQ(pty.Receive(6), "ATI3\r\n");
  pty.Send("MT5634SMI\r\nOK\r\n");
  char buffer[64];
  const std::size_t count = port.Read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, count), "MT5634SMI\r\nOK\r\n");

  pty.CloseMaster();
  try {
    port.Read(buffer, sizeof buffer);
    FAIL() << "a hung-up line must throw";
  } catch (const SerialPortError& e) {
    EXPECT_EQ(e.cause(), SerialPortError::kEndOfFile);
    EXPECT_EQ(e.port_name(), "COM1");
  }
  EXPECT_TRUE(port.IsOpen()) << "a failed read leaves the port open";
  EXPECT_TRUE(port.Close());
}

}  // namespace
}  // namespace orvant
