#pragma once

#include "link/command_exchange.h"

namespace orvant {

class ModemJob;

// "+++" needs the modem's guard time around it before the modem listens to commands again.
inline constexpr int kModemAttentionSettleMs = 1200;

// Settle times of the attention that opens every pass to a microcontroller.
inline constexpr int kAttentionWakeSettleMs = 500;     // the first two "@"
inline constexpr int kAttentionConfirmSettleMs = 750;  // the third "@", which must be answered

// Microcontroller work begins with the modem's attention "+++" and three "@": the first two
// wake the microcontroller whatever it answers, the third must be answered with its own token
// (`confirm`: SelfDialAttention or PortAttention). The job's failure flag carries the outcome.
void SendMicrocontrollerAttention(ModemJob& job, ResponseKind confirm);

}  // namespace orvant
