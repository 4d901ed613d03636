#pragma once

#include <cstdint>

namespace orvant {

// Line speeds by number of bits per second, for the rates the classic speed constants do not
// cover (14400, 28800, 56000 ...). Kept apart because the kernel's termios2 header cannot be
// used beside the C library's <termios.h>.

// Sets both directions of the line on fd to baud_rate; the other line settings stay as they
// are. Answers whether the driver took the call.
bool SetExactLineSpeed(int fd, uint32_t baud_rate);

// The output speed the driver holds for fd, or 0 when the driver cannot tell.
uint32_t ReadLineSpeed(int fd);

}  // namespace orvant
