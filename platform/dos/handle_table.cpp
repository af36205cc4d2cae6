// The process id that handle tables compare their entries' owners with.
#include "handle_table.h"

#include <pthread.h>

#include <atomic>

namespace pmx::dos {
namespace {

std::atomic<pid_t> cachedPid{0};

void takeOwnPid() { cachedPid.store(getpid(), std::memory_order_relaxed); }

}  // namespace

pid_t currentProcess() {
  // A child made by fork() takes its own id in fork() itself, before any of its code runs.
  static const bool registered = [] {
    takeOwnPid();
    return pthread_atfork(nullptr, nullptr, takeOwnPid) == 0;
  }();
  return registered ? cachedPid.load(std::memory_order_relaxed) : getpid();
}

}  // namespace pmx::dos
