#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/serial_line.h"

namespace orvant {

// A machine without serial devices: every port open fails. Serves tools and tests that build a
// sheet but never talk to a modem.
class NoLines : public LineProvider {
 public:
  std::unique_ptr<SerialLine> OpenLine(uint8_t) override { return nullptr; }
  std::string DeviceName(uint8_t) override { return {}; }
};

}  // namespace orvant
