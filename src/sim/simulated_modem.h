#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sim/modem_chip.h"
#include "sim/simulated_faults.h"
#include "sim/simulated_microcontroller.h"
#include "sim/simulated_modem_variant.h"

namespace orvant {

// The character format of the line the modem is on. The modem chip adapts to whatever the
// computer sends (autobaud); the microcontrollers only understand 9600 baud, 8 data bits, no
// parity, one stop bit.
struct LineFormat {
  uint32_t baud_rate = 9600;
  uint8_t data_bits = 8;
  uint8_t parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t stop_bits = 0;  // 0 one, 1 one and a half, 2 two
  bool operator==(const LineFormat&) const = default;
};

// The bytes of one write that reached the modem, and when.
struct LoggedBytes {
  int64_t at_ms = 0;
  std::string bytes;
  bool operator==(const LoggedBytes&) const = default;
};

// One modem of the family on a serial line, byte by byte and in time: the modem chip with its
// AT command interpreter and, on models 2 and 3, the microcontroller in front of it.
//
// The host hands over what the computer writes (Receive) and collects what the modem has sent
// by a given time (TakeOutput); times are the host's clock in milliseconds and never go back.
// NextEventMs says when the modem will next do something by itself, so a host can wait exactly
// that long.
//
// What the line carries:
// - AT commands: echoed while echo is on (ATE1, the factory setting), carried out at the
//   carriage return (line feeds are ignored, text before "AT" is dropped), answered after
//   10 ms with "\r\nOK\r\n", "\r\nERROR\r\n" ... (numeric after ATV0, nothing after ATQ1).
// - "+++" with a second of silence before and after it: answered "OK" once the second after it
//   has passed; whatever was typed before it is dropped.
// - "@" after a second of silence, on models 2 and 3 at 9600 8N1: the microcontroller takes the
//   line and answers "OKSD" / "OKMP" after 20 ms; so does every later "@". It then takes command
//   strings (see SimulatedMicrocontroller) until "X" (or "R" on model 3). Other models treat the
//   "@" as a typed character.
// - A microcontroller whose block setting is on keeps every AT byte from the modem while it is
//   not listening. A leased-line or advanced 56K modem whose stored profile blocks the COM port
//   (%DC1) or keeps a leased line (&L1, &L2) hears the computer only within five seconds after
//   power-on; if nothing comes in that time it stays deaf until the next power cycle.
// Answers go out in order (a late answer holds back the answers after it); echoes go out at once.
class SimulatedModem {
 public:
  static constexpr int64_t kNoEvent = std::numeric_limits<int64_t>::max();
  // Silence needed before and after "+++", and before the microcontroller attention "@".
  static constexpr int kGuardTimeMs = 1000;
  // How long after power-on a blocking leased-line or advanced 56K modem listens.
  static constexpr int kPowerOnWindowMs = 5000;
  // Length of the noise that replaces an answer under a garbage fault.
  static constexpr std::size_t kNoiseLength = 24;

  explicit SimulatedModem(const SimulatedModemVariant& variant, SimulatedFaults faults = {});

  // The bytes of one write of the computer, arriving at now_ms. Answers how many bytes the
  // modem took: fewer than count when the line dropped during the write, 0 once it is down.
  std::size_t Receive(const char* data, std::size_t count, int64_t now_ms);
  // Everything the modem has sent up to now_ms and that was not taken before.
  std::string TakeOutput(int64_t now_ms);
  // When the modem next sends something or acts on its own; kNoEvent when it waits for input.
  int64_t NextEventMs() const;

  // Switches the modem off and on: unsent answers are lost, the active profile is loaded from
  // the stored one, the microcontroller lets go of the line.
  void PowerCycle(int64_t now_ms);
  void SetLineFormat(const LineFormat& format) { line_format_ = format; }
  // True once the line has dropped (a fault); reads and writes then fail.
  bool LineDropped(int64_t now_ms);

  // Every write that reached the modem, in order.
  const std::vector<LoggedBytes>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // All bytes received, in order.
  std::string Received() const;

  SimulatedFaults& faults() { return faults_; }
  const SimulatedModemVariant& variant() const { return variant_; }
  const ModemChip& chip() const { return chip_; }
  // nullptr on models 1, 4 and 5.
  const SimulatedMicrocontroller* microcontroller() const {
    return microcontroller_ ? &*microcontroller_ : nullptr;
  }
  bool MicrocontrollerListening() const;
  // Nothing the computer sends reaches the modem chip now (block setting, deaf after power-on).
  bool ComPortBlocked() const;

 private:
  enum class Power { Awake, Listening, Deaf };
  struct Pending {
    int64_t at_ms;
    std::string bytes;
  };

  void AdvanceTo(int64_t now_ms);
  void ProcessByte(char byte, int64_t now_ms);
  void AtByte(char byte, int64_t now_ms);
  void TrackEscape(char byte, int64_t now_ms);
  void FireEscape(int64_t at_ms);
  void RunAtLine(const std::string& line, int64_t now_ms);
  void MicrocontrollerAttention(int64_t now_ms);
  void RunMicrocontrollerCommands(const std::vector<std::string>& commands, int64_t at_ms);
  bool MicrocontrollerHearsLine() const;
  // The first fault rule for this command that is not spent (and spends one use of it).
  std::optional<CommandFault> MatchFault(const std::string& command);
  // Sends an answer `delay_ms` after the command, as a fault changes it.
  void Answer(const std::optional<CommandFault>& fault, std::string bytes, int64_t command_ms,
              int delay_ms);
  void Emit(int64_t at_ms, const std::string& bytes, bool answer);
  void Drop();

  SimulatedModemVariant variant_;
  SimulatedFaults faults_;
  ModemChip chip_;
  std::optional<SimulatedMicrocontroller> microcontroller_;
  LineFormat line_format_;

  int64_t last_received_ms_;
  std::string at_buffer_;
  int plus_count_ = 0;
  int64_t last_plus_ms_ = 0;
  int64_t escape_due_ms_ = kNoEvent;
  Power power_ = Power::Awake;
  int64_t listen_until_ms_ = kNoEvent;

  bool dropped_ = false;
  int64_t received_count_ = 0;
  std::deque<Pending> output_;
  int64_t last_answer_ms_;
  std::vector<LoggedBytes> log_;
};

}  // namespace orvant
