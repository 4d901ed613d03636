#include "link/termios2_speed.h"

// Only the kernel's own terminal header here: it defines struct termios2 and TCSETS2, and its
// struct termios would clash with the C library's.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace orvant {

bool SetExactLineSpeed(int fd, uint32_t baud_rate) {
  struct termios2 settings {};
  if (ioctl(fd, TCGETS2, &settings) != 0) {
    return false;
  }
  settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = baud_rate;
  settings.c_ospeed = baud_rate;
  return ioctl(fd, TCSETS2, &settings) == 0;
}

uint32_t ReadLineSpeed(int fd) {
  struct termios2 settings {};
  if (ioctl(fd, TCGETS2, &settings) != 0) {
    return 0;
  }
  return settings.c_ospeed;
}

}  // namespace orvant
