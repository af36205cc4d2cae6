// The library's wake thread: one pending time, re-armed by the hook procedures.
#include "timed_wake.h"

namespace vantrel {

TimedWake::~TimedWake() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TimedWake::at(Clock::time_point when) {
  {
    std::lock_guard guard(lock_);
    due_ = when;
    if (!thread_.joinable()) thread_ = std::thread(&TimedWake::run, this);
  }
  changed_.notify_all();
}

void TimedWake::cancel() {
  {
    std::lock_guard guard(lock_);
    due_.reset();
  }
  changed_.notify_all();
}

void TimedWake::run() {
  std::unique_lock guard(lock_);
  while (!stopping_) {
    if (!due_) {
      changed_.wait(guard);
      continue;
    }
    const Clock::time_point when = *due_;
    if (changed_.wait_until(guard, when) != std::cv_status::timeout) continue;  // re-armed or stopping
    if (stopping_ || !due_ || *due_ != when) continue;
    due_.reset();
    guard.unlock();
    onWake_();
    guard.lock();
  }
}

}  // namespace vantrel
