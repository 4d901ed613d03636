#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/modem_model.h"
#include "protocol/memory_dump.h"

namespace orvant {

class Clock;
class LineProvider;
class StopRequest;
class Ui;

// The revision a version reply ("ATI3") stands for: "Rev 3" when it holds "CX", else "Rev 2"
// when it holds "P", else "Rev 1"; nothing when it holds neither a "V" nor a "P" (the revision
// is then left as it was).
std::optional<std::string_view> RevisionFromVersionReply(std::string_view reply);

// Finds out which model is attached to the device (0 = COM1 ... 8 = COM9), its revision and its
// firmware, and fills `identity`. On the way it switches off, for the time of the wizard,
// the modem's block COM port mode and leased-line mode, and restores the microcontroller's own
// setup where its firmware allows. Failures are shown to the person as they happen. A modem
// with the leased-line / advanced 56K chip comes back detected with model 0: the person has to
// say which of the two it is. Answers how the run went.
struct DetectionOutcome {
  bool detected = false;  // a modem answered; the identity says which
  // An exchange failed part-way, a send or a query whose reply failed its check (its message
  // has been shown): a microcontroller may still be listening, or a mode switched off for the
  // wizard may not be back.
  bool exchange_failed = false;
  // The port could not be opened (its message has been shown); nothing was sent.
  bool port_not_opened = false;
  std::string open_failure;  // why, when the system said ("Permission denied on ..."), or ""
  // A stop request ended the run at a safe point before this step (a listening
  // microcontroller was left first); what was found by then is in the identity.
  bool interrupted = false;
  std::string stopped_at;
};
DetectionOutcome RunModemDetection(Ui& ui, Clock& clock, LineProvider& lines, int32_t device,
                                   ModemIdentity& identity, const StopRequest* stop = nullptr);

}  // namespace orvant
