#pragma once

#include <cstdint>
#include <string>

#include "model/modem_model.h"

namespace orvant {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLightYellow{255, 255, 128};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kDarkBlue{0, 78, 152};
}  // namespace colours

// The clickable band across the top of every configuration page and the write page: what it
// says about the attached modem, and in which colours.
struct HeaderBand {
  std::string text;
  Rgb text_colour;
  Rgb background;
  bool operator==(const HeaderBand&) const = default;
};

// "Firmware V1.06" for 0x0106; empty for 0 (never read).
std::string FirmwareText(int32_t firmware);

HeaderBand UpdateHeaderBand(const ModemIdentity& identity);

}  // namespace orvant
