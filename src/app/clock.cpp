/*
 * SystemClock blocks and reads the steady clock; VirtualClock just advances its count and calls
 * each listener with the new time.
 */
#include "app/clock.h"

#include <chrono>
#include <thread>

namespace orvant {

void SystemClock::Sleep(int milliseconds) {
  if (milliseconds > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

int64_t SystemClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Zero or negative sleeps neither count as slept nor move time, matching SystemClock.
void VirtualClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) {
    return;
  }
  slept_ms_ += milliseconds;
  Advance(milliseconds);
}

void VirtualClock::Advance(int64_t milliseconds) {
  now_ms_ += milliseconds;
  for (const auto& listener : listeners_) {
    listener(now_ms_);
  }
}

}  // namespace orvant
