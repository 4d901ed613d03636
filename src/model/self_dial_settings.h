#pragma once

#include <cstdint>
#include <string>

#include "res/messages.h"

namespace orvant {

// Pause between dial attempts in tenths of a second: 2 minutes, or 15 minutes when the country
// chosen on the open page is Australia.
inline constexpr int32_t kRetryDelayTenths = 1200;
inline constexpr int32_t kAustraliaRetryDelayTenths = 9000;

// The factory retry delay for the country chosen on the open page (exact country text).
inline int32_t FactoryRetryDelay(const std::string& country) {
  return country == msg::kCountryAustralia ? kAustraliaRetryDelayTenths : kRetryDelayTenths;
}

// The settings of the self-dial microcontroller of a self-dialing modem (self-dial page). A
// default-constructed record holds the factory values for every country but Australia. Switches
// are non-zero for on; delays are in tenths of a second.
struct SelfDialSettings {
  int32_t self_dial_enabled = 0;
  // Also the modem's stored number 0, edited as "Phone Number 1" on the general modem page.
  std::string first_phone_number;
  std::string second_phone_number;  // the modem's stored number 1
  // "First Number Only", "Alternate Between 1st and 2nd" or "Second Number After Retries".
  std::string dial_order = "First Number Only";
  int32_t transmit_id = 0;  // send the ID message after connecting
  std::string id_message;   // at most 32 characters, may hold line breaks
  int32_t send_id_delay = 20;
  std::string ack_message;  // at most 32 characters; "***Any Acknowledgement***" accepts any
  int32_t resend_id_count = 0;
  int32_t resend_id_delay = 20;
  int32_t retry_enabled = 0;  // follows retry_count > 0 at each committed edit
  int32_t retry_count = 2;    // 0 = no retry
  int32_t retry_delay = kRetryDelayTenths;
  int32_t block_com_port = 0;  // hold the COM port blocked until a connection stands
  int32_t continuous_connection = 0;

  bool operator==(const SelfDialSettings&) const = default;
};

}  // namespace orvant
