/*
 * Parses the --fault texts into SimulatedFaults and makes reproducible line noise for garbage
 * answers. AddFault dispatches on the text before the first colon. Whole-modem faults set a field
 * directly, while the command faults error, silence, late and garbage are appended to the rule
 * list in the order they are given. The noise comes from a xorshift generator whose seed the
 * caller keeps and which is advanced on each call.
 */
#include "sim/simulated_faults.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace orvant {
namespace {

// A non-negative decimal number of at most nine digits (so it fits any time or count here).
std::optional<int64_t> Count(std::string_view text) {
  // The largest value accepted, 999999999, also fits the int that a late delay is cast to.
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

uint32_t NextRandom(uint32_t& seed) {
  // xorshift32: any seed but 0 runs through every other value.
  if (seed == 0) {
    seed = 0x5EED;
  }
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return seed;
}

}  // namespace

std::string AddFault(std::string_view text, SimulatedFaults& faults) {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const std::string_view argument =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  const bool has_argument = colon != std::string_view::npos;

  // "double-echo:x" is not taken here; it falls through to the command faults and is reported as
  // unknown.
  if (name == "double-echo" && !has_argument) {
    faults.double_echo = true;
    return {};
  }
  // Without a colon the argument is empty, which matches no field name, so "store-wrong" alone is
  // refused.
  if (name == "store-wrong") {
    if (std::find(kMemoryFieldNames.begin(), kMemoryFieldNames.end(), argument) ==
        kMemoryFieldNames.end()) {
      return "\"store-wrong\" needs a field of the microcontroller's memory: store-wrong:FIELD "
             "(id-message, retry-count, mode, block ...)";
    }
    faults.stored_wrongly.emplace_back(argument);
    return {};
  }
  if (name == "drop-number") {
    if (argument != "0" && argument != "1") {
      return "\"drop-number\" needs the stored number's slot: drop-number:0 or drop-number:1";
    }
    faults.numbers_dropped[argument == "1" ? 1 : 0] = true;
    return {};
  }
  if (name == "drop-after" || name == "drop-at") {
    const std::optional<int64_t> value = Count(argument);
    if (!value) {
      return "\"" + std::string(name) + "\" needs a number: " + std::string(name) + ":N";
    }
    (name == "drop-after" ? faults.drop_after_bytes : faults.drop_at_ms) = *value;
    return {};
  }
  CommandFault fault;
  if (name == "error") {
    fault.kind = FaultKind::Error;
  } else if (name == "silence") {
    fault.kind = FaultKind::Silence;
  } else if (name == "garbage") {
    fault.kind = FaultKind::Garbage;
  } else if (name == "late") {
    fault.kind = FaultKind::Late;
  } else {
    return "unknown fault \"" + std::string(text) + "\"";
  }
  if (!has_argument) {
    return "\"" + std::string(name) + "\" needs the command it hits: " + std::string(name) +
           ":PREFIX";
  }
  // An empty prefix is allowed, so "error:" hits every command.
  fault.prefix = std::string(argument);
  if (fault.kind == FaultKind::Late) {
    // The delay follows the last colon, so the prefix itself may hold colons.
    const std::size_t last = argument.rfind(':');
    const std::optional<int64_t> delay =
        last == std::string_view::npos ? std::nullopt : Count(argument.substr(last + 1));
    if (!delay) {
      return "\"late\" needs the command and the delay: late:PREFIX:MILLISECONDS";
    }
    fault.prefix = std::string(argument.substr(0, last));
    fault.delay_ms = static_cast<int>(*delay);
  }
  faults.commands.push_back(fault);
  return {};
}

std::string LineNoise(uint32_t& seed, std::size_t count) {
  std::string noise;
  for (std::size_t i = 0; i < count; ++i) {
    char byte = static_cast<char>(NextRandom(seed) & 0xFF);
    while (std::isalpha(static_cast<unsigned char>(byte))) {
      byte = static_cast<char>(NextRandom(seed) & 0xFF);
    }
    noise += byte;
  }
  // A count of 0 or 1 gets neither guarantee. With a count of 5, byte 2 becomes NUL and byte 0
  // gets its top bit set; when the count is 2, these are bytes 1 and 0, so they never coincide.
  if (count >= 2) {
    // Noise on a real line holds both; make sure this one does too.
    noise[count / 2] = '\0';
    noise[0] = static_cast<char>(static_cast<unsigned char>(noise[0]) | 0x80);
  }
  return noise;
}

}  // namespace orvant
