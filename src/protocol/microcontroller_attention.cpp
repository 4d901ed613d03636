/*
 * Sends the modem attention "+++" and then three "@" through the job's command exchange, one after
 * another, each with its own settle time; only the last "@" is judged by the caller's `confirm`
 * reply kind.
 */
#include "protocol/microcontroller_attention.h"

#include "link/modem_job.h"
#include "res/commands.h"
#include "res/messages.h"

namespace orvant {

void SendMicrocontrollerAttention(ModemJob& job, ResponseKind confirm) {
  job.Send(cmd::kModemAttention, AnyReply, kModemAttentionSettleMs, msg::kItemModemAttention);
  job.Send(cmd::kMicrocontrollerAttention, AnyReply, kAttentionWakeSettleMs,
           msg::kItemMicrocontrollerAttention);
  job.Send(cmd::kMicrocontrollerAttention, AnyReply, kAttentionWakeSettleMs,
           msg::kItemMicrocontroller);
  job.Send(cmd::kMicrocontrollerAttention, confirm, kAttentionConfirmSettleMs,
           msg::kItemMicrocontrollerAttention);
}

}  // namespace orvant
