#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orvant {

// Time as the modem jobs see it. Settle times are waited with Sleep; nothing else on a job
// waits. The wizard's clock keeps the window painted while it sleeps; tests use VirtualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(int milliseconds) = 0;
  // Milliseconds since an arbitrary start, never going backwards.
  virtual int64_t NowMs() const = 0;
};

// The real passage of time (steady clock, blocking sleep).
class SystemClock : public Clock {
 public:
  void Sleep(int milliseconds) override;
  int64_t NowMs() const override;
};

// A clock that moves only when someone sleeps on it: a whole write of several seconds runs in
// no time. Things that happen "meanwhile" (a simulated modem answering) subscribe with
// OnAdvance and are told of every step of time.
class VirtualClock : public Clock {
 public:
  using AdvanceListener = std::function<void(int64_t now_ms)>;

  void Sleep(int milliseconds) override;
  int64_t NowMs() const override { return now_ms_; }
  void Advance(int64_t milliseconds);
  // The listener is called after time moved, with the new time.
  void OnAdvance(AdvanceListener listener) { listeners_.push_back(std::move(listener)); }
  // Total time slept, for tests that check the settle times of a job.
  int64_t TotalSleptMs() const { return slept_ms_; }

 private:
  int64_t now_ms_ = 0;
  int64_t slept_ms_ = 0;
  std::vector<AdvanceListener> listeners_;
};

}  // namespace orvant
