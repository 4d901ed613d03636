#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "sim/simulated_modem_variant.h"

namespace orvant {

// How long the modem chip takes to answer a command line.
inline constexpr int kAtReplyDelayMs = 10;
// How long a dial or answer attempt takes before it gives up (no telephone line is attached).
inline constexpr int kCallAttemptMs = 2000;
// The longest command line the chip takes, "AT" included; a longer one is answered "ERROR".
inline constexpr std::size_t kCommandLineLimit = 80;
// The longest password and location password of the advanced 56K modem.
inline constexpr std::size_t kPasswordLimit = 16;
// The password of an advanced 56K modem fresh from the factory.
inline constexpr std::string_view kFactoryPassword = "KELPWORT";

// The result codes of the chip, with their numbers (shown after ATV0).
enum class AtResult { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4, NoDialtone = 6 };

// The answer to one command line: the bytes, and how long after the line's carriage return
// they come.
struct AtAnswer {
  std::string bytes;
  int delay_ms = kAtReplyDelayMs;
};

// The settings one profile holds: "E" (echo), "&K" (flow control), "%DC" (block COM port),
// "S0" ... as the commands name them, and the modulation line of "+MS=".
struct AtProfile {
  std::map<std::string, int32_t> values;
  std::string modulation;
  bool operator==(const AtProfile&) const = default;
};

// The AT command interpreter of the modem chip: the active profile, two stored profiles, the
// stored phone numbers and, on the advanced 56K modem, the setup password and the callback
// security settings. What is stored (profiles with &W, numbers with &Z, passwords) survives a
// power cycle; the active profile is loaded from stored profile 0 at power-on.
class ModemChip {
 public:
  explicit ModemChip(const SimulatedModemVariant& variant);

  // Carries out one command line that begins with "AT" (or "at"), without its carriage return,
  // and answers in the chip's current result-code form (ATV, ATQ).
  AtAnswer Execute(std::string_view line);
  // The result code alone, in the current form ("\r\nOK\r\n", "0\r", or nothing after ATQ1).
  std::string ResultText(AtResult result) const;

  // From now on "AT&Z<slot>=" is answered as before but the number is not kept (a fault).
  void DropStoredNumber(int slot) { numbers_dropped_[slot == 1 ? 1 : 0] = true; }

  // Active profile := stored profile 0; the setup password is asked for again.
  void PowerOn();

  bool EchoOn() const { return Setting("E") != 0; }
  // Stored profile 0 keeps the COM port blocked or the leased line up after power-on.
  bool BlocksAfterPowerOn() const;

  // For tests and the demonstration: what the chip holds. Unknown names give -1.
  int32_t Setting(const std::string& name) const;
  int32_t StoredSetting(const std::string& name, int profile = 0) const;
  const AtProfile& ActiveProfile() const { return active_; }
  const AtProfile& StoredProfile(int profile) const { return stored_[profile == 1 ? 1 : 0]; }
  const std::string& StoredNumber(int slot) const { return numbers_[slot == 1 ? 1 : 0]; }
  const std::string& Password() const { return password_; }
  bool PasswordValidated() const { return unlocked_; }
  int32_t CallbackSecurity() const { return callback_security_; }
  const std::string& LocationPassword() const { return location_password_; }

 private:
  // Where a command of the line stands; each command handler moves `pos` past what it took.
  struct Cursor {
    std::string_view line;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= line.size(); }
    char Peek() const { return AtEnd() ? '\0' : line[pos]; }
    // The rest of the line, which the command takes whole.
    std::string_view TakeRest();
  };
  // What one command did: go on with the next command of the line, stop with a final result
  // (dial, answer, an error), and any text it shows.
  struct Step {
    bool ok = true;
    bool final = false;
    AtResult result = AtResult::Ok;
    int delay_ms = kAtReplyDelayMs;
    std::string info;
  };
  // A command the chip does not take: the line ends with "ERROR".
  static Step Refused() {
    Step step;
    step.ok = false;
    return step;
  }

  AtProfile FactoryProfile() const;
  Step ExecuteCommand(Cursor& cursor);
  Step SetOrAct(const std::string& name, int32_t value, bool had_digits);
  Step SRegister(Cursor& cursor);
  Step StoreNumber(Cursor& cursor);
  Step Modulation(Cursor& cursor);
  Step SerialRate(Cursor& cursor);
  Step PasswordCommand(Cursor& cursor);
  Step LocationPasswordCommand(Cursor& cursor);
  Step Information(int32_t which) const;
  std::string StoredSettingsReport() const;
  std::string ProfileReport(const AtProfile& profile) const;
  std::string InfoText(const std::string& text) const;
  bool SRegisterExists(int32_t number) const;
  std::size_t NumberCapacity() const;

  SimulatedModemVariant variant_;
  AtProfile active_;
  std::array<AtProfile, 2> stored_;
  std::array<std::string, 2> numbers_;
  std::array<bool, 2> numbers_dropped_{};
  std::string password_{kFactoryPassword};
  bool unlocked_ = false;
  int32_t callback_security_ = 0;
  std::string location_password_;
};

}  // namespace orvant
