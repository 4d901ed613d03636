/*
 * Tests SerialPort against a fake driver that logs each call it receives as a string in
 * FakeDriver::calls and answers reads and writes from scripted queues. FakeLines hands out
 * FakeLine objects that all share the one FakeDriver, so calls from a probe line, the real line
 * and any reopened line land in a single ordered log. The fixture aims at index 2, the only index
 * FakeLines opens, and OpenPort clears the log so each test checks only the calls its own steps
 * cause. The tests cover the order of steps in open and close, the device control block and
 * timeouts applied, how line error flags map to causes, and when Read, Write and GetBytesWaiting
 * throw SerialPortError.
 */
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace orvant {
namespace {

// What the fake driver was asked, and what it answers. Shared by the provider and the lines
// it hands out, because the port owns the line objects.
struct FakeDriver {
  // SetState records into states_set but never changes this field, so every open reads the same
  // driver state.
  DeviceControlBlock state;  // what GetState answers
  std::vector<DeviceControlBlock> states_set;
  LineTimeouts timeouts;
  std::vector<std::string> calls;
  uint32_t pending_errors = 0;
  std::size_t bytes_waiting = 0;
  // Each Read pops one entry; with the queue empty, Read answers a default LineIo.
  std::deque<std::pair<LineIo, std::string>> reads;  // result and the bytes it delivers
  // With this queue empty, Write reports every byte as written; otherwise the front entry decides
  // the result.
  std::deque<LineIo> writes;
  // Holds only min(count, io.count) bytes: a scripted {2, false, false} against "AT\r\n" appends
  // "AT".
  std::string written;
};

class FakeLine : public SerialLine {
 public:
  explicit FakeLine(FakeDriver& driver) : driver_(driver) {}
  // The only sign in the log that the port let a line go.
  ~FakeLine() override { driver_.calls.push_back("close"); }

  DeviceControlBlock GetState() override {
    driver_.calls.push_back("get state");
    return driver_.state;
  }
  bool SetState(const DeviceControlBlock& state) override {
    driver_.calls.push_back("set state");
    driver_.states_set.push_back(state);
    return true;
  }
  bool SetTimeouts(const LineTimeouts& timeouts) override {
    driver_.calls.push_back("timeouts");
    driver_.timeouts = timeouts;
    return true;
  }
  bool SetQueueSizes(uint32_t receive, uint32_t transmit) override {
    driver_.calls.push_back("queues " + std::to_string(receive) + "/" + std::to_string(transmit));
    return true;
  }
  LineIo Read(char* buffer, std::size_t count) override {
    driver_.calls.push_back("read");
    if (driver_.reads.empty()) {
      return {};
    }
    // Copied out, because the front entry is popped on the next line.
    auto [io, bytes] = driver_.reads.front();
    driver_.reads.pop_front();
    // The count returned comes from the scripted LineIo, not from how many bytes were copied.
    bytes.copy(buffer, std::min(count, bytes.size()));
    return io;
  }
  LineIo Write(const char* data, std::size_t count) override {
    driver_.calls.push_back("write");
    LineIo io{count, true, false};
    if (!driver_.writes.empty()) {
      io = driver_.writes.front();
      driver_.writes.pop_front();
    }
    driver_.written.append(data, std::min(count, io.count));
    return io;
  }
  std::size_t BytesWaiting() override { return driver_.bytes_waiting; }
  uint32_t TakeErrors() override {
    driver_.calls.push_back("take errors");
    const uint32_t errors = driver_.pending_errors;
    driver_.pending_errors = 0;
    return errors;
  }
  void Purge(uint32_t flags) override { driver_.calls.push_back("purge " + std::to_string(flags)); }

 private:
  FakeDriver& driver_;
};

// A machine whose only device is COM3 (index 2) unless a test says otherwise.
class FakeLines : public LineProvider {
 public:
  explicit FakeLines(FakeDriver& driver) : driver_(driver) {}
  std::unique_ptr<SerialLine> OpenLine(uint8_t port_index) override {
    driver_.calls.push_back("open " + std::to_string(port_index));
    // Any other index gives no line, as for a device that is not there; the attempt is still
    // logged.
    if (port_index != present_index) {
      return nullptr;
    }
    return std::make_unique<FakeLine>(driver_);
  }
  std::string DeviceName(uint8_t) override { return "/dev/ttyUSB0"; }
  // Fixed text, so the missing-port test can check that Open carries it into the error's detail.
  std::string LastOpenError() override { return "/dev/ttyUSB8 does not exist."; }

  uint8_t present_index = 2;

 private:
  FakeDriver& driver_;
};

// The expected call logs build their "purge" strings from these two values; receive is purged
// before transmit.
constexpr uint32_t kPurgeReceive = purge::kRxAbort | purge::kRxClear;   // 0x0A
constexpr uint32_t kPurgeTransmit = purge::kTxAbort | purge::kTxClear;  // 0x05

class SerialPortTest : public ::testing::Test {
 protected:
  SerialPortTest() {
    // Matches FakeLines::present_index, so Open succeeds, and the port is named COM3 (index 2
    // gives COM3, index 8 gives COM9).
    config.port_index = 2;
    // A driver state with values of its own in the fields an open must leave alone.
    driver.state.tx_continue_on_xoff = true;
    driver.state.error_char_enabled = true;
    driver.state.xon_char = 0x21;
    driver.state.xoff_char = 0x23;
    driver.state.error_char = '?';
    driver.state.eof_char = 0x1A;
    driver.state.event_char = '\n';
    driver.state.null_discard = true;
    driver.state.binary = false;
  }

  // Asserts inside a void helper, so a failed open ends the calling test; the cleared log leaves
  // only later calls to check.
  void OpenPort() {
    ASSERT_TRUE(port.Open(config));
    driver.calls.clear();
  }

  // Declared in this order because lines and port hold references to the members before them;
  // destruction runs in reverse, so the port's closing calls still reach a live driver.
  FakeDriver driver;
  FakeLines lines{driver};
  SerialPort port{lines};
  SerialPortConfig config;
};

TEST_F(SerialPortTest, OpenRunsItsStepsInOrderAndNamesThePort) {
  // Preset with a stale cause, so the test shows a successful Open resets the cause to kNone and
  // fills in the port name.
  SerialPortError error(SerialPortError::kFrame, "stale");
  ASSERT_TRUE(port.Open(config, &error));

  // The first open and close is an availability probe; taking errors after setting state empties
  // any flags left from before, and both queues are purged before first use.
  const std::vector<std::string> expected = {
      "open 2",
      "close",  // the availability probe lets the device go again
      "open 2",
      "queues 4096/4096",
      "get state",
      "set state",
      "take errors",
      "timeouts",
      "purge " + std::to_string(kPurgeReceive),
      "purge " + std::to_string(kPurgeTransmit)};
  EXPECT_EQ(driver.calls, expected);
  // With default settings, both read timeouts of 5000 ms and the write timeout of 5000 ms fill the
  // record.
  EXPECT_EQ(driver.timeouts, (LineTimeouts{5000, 1, 5000, 1, 5000}));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.FileName(), "COM3");
  EXPECT_EQ(error.cause(), SerialPortError::kNone);
  EXPECT_EQ(error.port_name(), "COM3");
}

TEST_F(SerialPortTest, TimeoutsFollowTheSettingsRecord) {
  config.read_timeout_ms = 300;
  config.write_timeout_ms = 700;
  OpenPort();
  // Read timeout 300 goes into the first and third fields, write timeout 700 into the fifth; the
  // second and fourth stay 1.
  EXPECT_EQ(driver.timeouts, (LineTimeouts{300, 1, 300, 1, 700}));
  // On an open port SetTimeouts rewrites the same layout: 50 for reading, 60 for writing.
  ASSERT_TRUE(port.SetTimeouts(50, 60));
  EXPECT_EQ(driver.timeouts, (LineTimeouts{50, 1, 50, 1, 60}));
}

TEST_F(SerialPortTest, OpenOnAnOpenPortClosesTheOldLineFirst) {
  OpenPort();
  ASSERT_TRUE(port.Open(config));
  // Only the first four calls are checked: the old line is purged and closed before any new open.
  const std::vector<std::string> first_steps(driver.calls.begin(), driver.calls.begin() + 4);
  EXPECT_EQ(first_steps, (std::vector<std::string>{"purge " + std::to_string(kPurgeReceive),
                                                   "purge " + std::to_string(kPurgeTransmit),
                                                   "close", "open 2"}));
}

struct DeviceControlCase {
  const char* name;
  int32_t flow_control;
  bool hardware;
  bool software;
};

class OpenDeviceControlTest : public SerialPortTest,
                              public ::testing::WithParamInterface<DeviceControlCase> {};

TEST_P(OpenDeviceControlTest, SetsLineFormatFlowControlAndLimitsOnly) {
  const DeviceControlCase& c = GetParam();
  config.baud_rate = 19200;
  config.data_bits = 7;
  config.parity = 2;
  config.stop_bits = 2;
  config.flow_control = c.flow_control;
  config.receive_queue_size = 1000;
  ASSERT_TRUE(port.Open(config));
  ASSERT_EQ(driver.states_set.size(), 1u);
  const DeviceControlBlock& set = driver.states_set.front();
  // AppliedState answers exactly the block that was handed to the driver.
  EXPECT_EQ(set, port.AppliedState());

  // Starting from the driver's own state means every field not named below must come through the
  // open unchanged.
  DeviceControlBlock expected = driver.state;
  expected.baud_rate = 19200;
  expected.byte_size = 7;
  expected.parity = 2;
  expected.stop_bits = 2;
  expected.binary = true;
  expected.parity_check = true;
  expected.null_discard = false;
  expected.abort_on_error = true;
  expected.xon_limit = 1;
  // Half the receive queue: a queue of 1000 gives 500.
  expected.xoff_limit = 500;
  expected.out_cts_flow = c.hardware;
  expected.out_dsr_flow = c.hardware;
  expected.dsr_sensitivity = c.hardware;
  expected.dtr_control = c.hardware ? dtr_control::kHandshake : dtr_control::kEnable;
  expected.rts_control = c.hardware ? rts_control::kHandshake : rts_control::kEnable;
  expected.out_x = c.software;
  expected.in_x = c.software;
  EXPECT_EQ(set, expected);
}

INSTANTIATE_TEST_SUITE_P(FlowControl, OpenDeviceControlTest,
                         ::testing::Values(DeviceControlCase{"None", 0, false, false},
                                           DeviceControlCase{"Hardware", 1, true, false},
                                           DeviceControlCase{"Software", 2, false, true},
                                           DeviceControlCase{"UnknownCode", 7, false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SerialPortTest, XoffLimitIsHalfTheDefaultQueue) {
  OpenPort();
  // The default receive queue is 4096, as the "queues 4096/4096" call shows, so the limit is 2048.
  EXPECT_EQ(port.AppliedState().xoff_limit, 2048);
  EXPECT_EQ(port.AppliedState().xon_limit, 1);
}

TEST_F(SerialPortTest, XoffLimitOfAHugeQueueStaysAtTheHighestLimit) {
  // 200000 / 2 = 100000 exceeds 0xFFFF, so the limit is clamped to 65535.
  config.receive_queue_size = 200000;  // half of it does not fit the 16-bit limit
  OpenPort();
  EXPECT_EQ(port.AppliedState().xoff_limit, 0xFFFF);
}

TEST_F(SerialPortTest, OpenOfAMissingPortFailsWithCauseOneAndStaysClosed) {
  config.port_index = 8;
  SerialPortError error;
  EXPECT_FALSE(port.Open(config, &error));
  EXPECT_EQ(error.cause(), SerialPortError::kOpenFailed);
  EXPECT_EQ(error.port_name(), "COM9");
  EXPECT_EQ(error.detail(), "/dev/ttyUSB8 does not exist.");
  EXPECT_NE(error.Message().find("COM9"), std::string::npos);
  EXPECT_NE(error.Message().find("/dev/ttyUSB8 does not exist."), std::string::npos);
  EXPECT_FALSE(port.IsOpen());
  // No probe close follows, because no line was handed out.
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"open 8"}));
  // Closing a port that never opened reports false.
  EXPECT_FALSE(port.Close());
}

TEST_F(SerialPortTest, FailedOpenOfAnotherPortLeavesTheOldOneClosed) {
  OpenPort();
  config.port_index = 5;
  // The old line is closed before the new open is tried, so a failed open leaves the port closed,
  // not on its previous device.
  EXPECT_FALSE(port.Open(config));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(driver.calls.back(), "open 5");
}

TEST_F(SerialPortTest, OperationsOnAClosedPortDoNothing) {
  char buffer[8] = {};
  EXPECT_FALSE(port.Close());
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
  EXPECT_NO_THROW(port.Write("AT\r\n"));
  // A closed port answers kIoError for its line error without asking the driver.
  EXPECT_EQ(port.GetLineError(), SerialPortError::kIoError);
  EXPECT_EQ(port.GetBytesWaiting(), 0u);
  EXPECT_FALSE(port.SetTimeouts(100, 100));
  port.PurgeReceive();
  port.PurgeTransmit();
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(SerialPortTest, ClosePurgesBothQueuesThenLetsTheDeviceGo) {
  OpenPort();
  EXPECT_TRUE(port.Close());
  // Receive, then transmit, is purged before the line is dropped; a second Close then finds
  // nothing open.
  EXPECT_EQ(driver.calls,
            (std::vector<std::string>{"purge " + std::to_string(kPurgeReceive),
                                      "purge " + std::to_string(kPurgeTransmit), "close"}));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.Close());
}

TEST_F(SerialPortTest, DestroyingAnOpenPortClosesIt) {
  {
    SerialPort job_port(lines);
    ASSERT_TRUE(job_port.Open(config));
    driver.calls.clear();
  }
  EXPECT_EQ(driver.calls.back(), "close");
}

struct LineErrorCase {
  uint32_t flags;
  int32_t cause;
};

TEST_F(SerialPortTest, LineErrorCauseIsTheFirstFlagInOrder) {
  using namespace line_error;
  // Each row drops the highest-priority flag of the row above, giving the order parity 8, overrun
  // 9, framing 7, break 2, I/O 13, mode 14, receive overflow 10, transmit full 11.
  const LineErrorCase cases[] = {
      {0, 0},
      {kRxParity | kOverrun | kFrame | kBreak | kIoError | kMode | kRxOver | kTxFull, 8},
      {kOverrun | kFrame | kBreak | kIoError | kMode | kRxOver | kTxFull, 9},
      {kFrame | kBreak | kIoError | kMode | kRxOver | kTxFull, 7},
      {kBreak | kIoError | kMode | kRxOver | kTxFull, 2},
      {kIoError | kMode | kRxOver | kTxFull, 13},
      {kMode | kRxOver | kTxFull, 14},
      {kRxOver | kTxFull, 10},
      {kTxFull, 11},
      {0x0020 | 0x0200, 0},  // flags the port has no cause for
  };
  OpenPort();
  for (const LineErrorCase& c : cases) {
    driver.pending_errors = c.flags;
    EXPECT_EQ(port.GetLineError(), c.cause) << "flags 0x" << std::hex << c.flags;
    // Each GetLineError takes the flags from the driver, so asking again right away finds none.
    EXPECT_EQ(port.GetLineError(), 0) << "the error is cleared once taken";
  }
}

TEST_F(SerialPortTest, BytesWaitingThrowsAPendingLineErrorOnceThenAnswersTheQueue) {
  OpenPort();
  driver.bytes_waiting = 12;
  driver.pending_errors = line_error::kFrame;
  try {
    // The first call takes the pending framing flag and throws it; the second, with the flag gone,
    // answers the 12 queued bytes.
    port.GetBytesWaiting();
    FAIL() << "a framing error must be thrown";
  } catch (const SerialPortError& e) {
    EXPECT_EQ(e.cause(), SerialPortError::kFrame);
    EXPECT_EQ(e.port_name(), "COM3");
  }
  EXPECT_EQ(port.GetBytesWaiting(), 12u);
}

struct ReadCase {
  const char* what;
  LineIo io;
  uint32_t pending_errors;
  int32_t thrown_cause;  // -1: no throw
};

TEST_F(SerialPortTest, ReadAnswersTheCountOrThrowsTheCause) {
  // A hang-up throws kEndOfFile even with a framing flag pending, and a failed read with no flags
  // still throws, with cause kNone.
  const ReadCase cases[] = {
      {"bytes", {4, true, false}, 0, -1},
      {"silent line", {0, true, false}, 0, -1},
      {"hang-up", {0, false, true}, line_error::kFrame, SerialPortError::kEndOfFile},
      {"parity error", {0, false, false}, line_error::kRxParity, SerialPortError::kRxParity},
      {"failure without a line error", {0, false, false}, 0, SerialPortError::kNone},
  };
  OpenPort();
  for (const ReadCase& c : cases) {
    // Each case scripts exactly one read, so a case cannot consume another's entry.
    driver.reads.push_back({c.io, "OK\r\n"});
    driver.pending_errors = c.pending_errors;
    char buffer[16] = {};
    if (c.thrown_cause < 0) {
      EXPECT_EQ(port.Read(buffer, sizeof buffer), c.io.count) << c.what;
      continue;
    }
    try {
      port.Read(buffer, sizeof buffer);
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const SerialPortError& e) {
      EXPECT_EQ(e.cause(), c.thrown_cause) << c.what;
      EXPECT_EQ(e.port_name(), "COM3") << c.what;
    }
    EXPECT_TRUE(port.IsOpen()) << c.what << ": a failed read leaves the port open";
  }
}

TEST_F(SerialPortTest, WriteThrowsWhenFewerBytesWentOut) {
  OpenPort();
  // Only 2 of 4 bytes went out, and the pending kTxFull becomes the thrown cause.
  driver.writes.push_back({2, false, false});
  driver.pending_errors = line_error::kTxFull;
  try {
    port.Write("AT\r\n");
    FAIL() << "a short write must be thrown";
  } catch (const SerialPortError& e) {
    EXPECT_EQ(e.cause(), SerialPortError::kTxFull);
    EXPECT_EQ(e.port_name(), "COM3");
  }
  // A write reported as successful still throws when 1 of 2 bytes went out: the count alone
  // decides.
  driver.writes.push_back({1, true, false});
  EXPECT_THROW(port.Write("AT"), SerialPortError);
}

TEST_F(SerialPortTest, WriteOfEveryByteDoesNotThrowWhateverTheLineSays) {
  OpenPort();
  // All 4 bytes went out, so the failed flag is ignored and nothing is thrown.
  driver.writes.push_back({4, false, false});
  EXPECT_NO_THROW(port.Write("AT\r\n"));
  EXPECT_EQ(driver.written, "AT\r\n");
}

TEST(SerialCommExceptionTest, MessageNamesThePortAndStatesTheCause) {
  // Includes 99, a cause with no meaning of its own, which must still give a message distinct from
  // every other cause.
  const int32_t causes[] = {0, 1, 2, 3, 7, 8, 9, 10, 11, 13, 14, 99};
  std::vector<std::string> texts;
  for (int32_t cause : causes) {
    const std::string text = SerialPortError(cause, "COM4").Message();
    EXPECT_NE(text.find("COM4"), std::string::npos) << text;
    // Compares each message with all earlier ones, so any two causes sharing a text fail the test.
    for (const std::string& other : texts) {
      EXPECT_NE(text, other) << "causes " << cause << " must read differently";
    }
    texts.push_back(text);
  }
  EXPECT_NE(SerialPortError(7, "COM4").Message().find("framing"), std::string::npos);
}

}  // namespace
}  // namespace orvant
