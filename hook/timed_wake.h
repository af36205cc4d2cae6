// A wake-up at a chosen time on a thread of the library's own, for a pause that must pass with
// no input arriving (the pointer resting in the hot corner). It sleeps until it is due or
// re-armed; nothing polls.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vantrel {

class TimedWake {
 public:
  using Clock = std::chrono::steady_clock;

  // `onWake` runs on the wake thread, with no lock of this object held.
  explicit TimedWake(std::function<void()> onWake) : onWake_(std::move(onWake)) {}
  // Stops the thread and waits for it: `onWake` does not run after this returns.
  ~TimedWake();
  TimedWake(const TimedWake&) = delete;
  TimedWake& operator=(const TimedWake&) = delete;

  // Arms (or re-arms) the one wake-up; the thread starts on first use.
  void at(Clock::time_point when);
  void cancel();

 private:
  void run();

  std::function<void()> onWake_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::optional<Clock::time_point> due_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vantrel
