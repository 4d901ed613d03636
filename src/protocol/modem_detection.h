#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/modem_model.h"

namespace orvant {

class Clock;
class LineProvider;
class Ui;

// A microcontroller's memory dump as it arrives in the reply to "M": "M=" followed by the
// memory bytes as pairs of hexadecimal digits. Positions count characters from the "M" of the
// first "M=", so position 2 is the first digit of byte 0 and position 2 + 2k that of byte k.
class MemoryDump {
 public:
  // The dump in a reply, or nothing when the reply holds no "M=".
  static std::optional<MemoryDump> Find(std::string_view reply);

  // The field of `width` characters at `position`, read as a hexadecimal number. A field that
  // does not lie wholly inside the reply (a short dump) counts as 0, so nothing is read past
  // the reply. A field with a character that is not a hexadecimal digit reads as the digits
  // before it ("1G" is 1, "G1" is 0): no sign, no blanks, no "0x".
  uint32_t Field(std::size_t position, std::size_t width) const;
  // The firmware version held at positions 162 (major) and 164 (minor): major * 256 + minor.
  int32_t Firmware() const;

 private:
  explicit MemoryDump(std::string_view text) : text_(text) {}
  std::string_view text_;  // from the "M" of "M=" to the end of the reply
};

// The revision a version reply ("ATI3") stands for: "Rev 3" when it holds "CX", else "Rev 2"
// when it holds "P", else "Rev 1"; nothing when it holds neither a "V" nor a "P" (the revision
// is then left as it was).
std::optional<std::string_view> RevisionFromVersionReply(std::string_view reply);

// Finds out which model is attached to the device (0 = COM1 ... 8 = COM9), its revision and its
// firmware, and fills `identity`. On the way it switches off, for the time of the wizard,
// the modem's block COM port mode and leased-line mode, and restores the microcontroller's own
// setup where its firmware allows. Failures are shown to the person as they happen. A modem
// with the leased-line / advanced 56K chip comes back detected with model 0: the person has to
// say which of the two it is. Answers whether a modem was detected.
bool DetectModem(Ui& ui, Clock& clock, LineProvider& lines, int32_t device,
                 ModemIdentity& identity);

// What one detection run came to, for callers that must also know whether it finished.
struct DetectionOutcome {
  bool detected = false;  // a modem answered; the identity says which
  // An exchange failed part-way, a send or a query whose reply failed its check (its message
  // has been shown): a microcontroller may still be listening, or a mode switched off for the
  // wizard may not be back.
  bool exchange_failed = false;
  // The port could not be opened (its message has been shown); nothing was sent.
  bool port_not_opened = false;
  std::string open_failure;  // why, when the system said ("Permission denied on ..."), or ""
};
// DetectModem, answering how it went.
DetectionOutcome RunModemDetection(Ui& ui, Clock& clock, LineProvider& lines, int32_t device,
                                   ModemIdentity& identity);

}  // namespace orvant
