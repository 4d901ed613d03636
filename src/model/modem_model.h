#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The five models of the modem line; 0 while the model is not determined.
enum ModemModel : int32_t {
  NoModel = 0,
  GeneralPurpose = 1,
  SelfDialing = 2,
  Rs485Port = 3,
  LeasedLine = 4,
  Advanced56K = 5,
};

// "ORVANT-1 (Industrial Modem)" ... for models 1 to 5; empty for any other value.
std::string ModelDisplayName(int32_t model);

// The model whose display name is exactly this text (case-sensitive); 0 for anything else,
// including the auto-detect entry and an empty text.
ModemModel ModelFromName(const std::string& name);

// What the wizard knows of the attached modem.
struct ModemIdentity {
  int32_t model = NoModel;
  int32_t detected = 0;  // non-zero once read from the modem itself
  std::string revision;  // "Rev 1", "Rev 3", "Unknown", "Version 1.28b" ...
  int32_t firmware = 0;  // major * 256 + minor (0x0106 is V1.06); 0 when unread

  bool operator==(const ModemIdentity&) const = default;
};

}  // namespace orvant
