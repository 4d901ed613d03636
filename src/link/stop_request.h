#pragma once

#include <atomic>

namespace orvant {

// A request that the running modem jobs stop at their next safe point, shared by every job of
// a run and set from anywhere (a thread that waits for the program's signals, a closing
// window). Setting and asking are lock-free, so any thread may do either at any time. The
// first request's reason (a signal number, or 0) is kept.
class StopRequest {
 public:
  void Request(int reason = 0) {
    int none = -1;
    reason_.compare_exchange_strong(none, reason);
  }
  bool Requested() const { return reason_.load() >= 0; }
  // The reason of the first request; -1 while none came.
  int reason() const { return reason_.load(); }
  // For a run that starts afresh (tests).
  void Clear() { reason_.store(-1); }

 private:
  std::atomic<int> reason_{-1};
};

}  // namespace orvant
