// Waits until a thread sleeps in a futex wait, which is where the semaphores put a waiter: a
// test that hands something to a waiter then knows the waiter is waiting, instead of hoping
// that some milliseconds were enough.
#pragma once

#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace testing_support {

// Whether thread `tid` of process `pid` is asleep in the kernel's futex wait. The kernel names
// where a thread sleeps in wchan (futex_wait_queue, futex_do_wait, ... by version); where it
// hides the name ("0" or unreadable), a sleeping state is all there is to go by.
inline bool sleepsInFutex(pid_t pid, pid_t tid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
  std::string stat;
  if (!std::getline(std::ifstream(task + "/stat"), stat)) return false;
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') return false;
  std::string wchan;
  if (!std::getline(std::ifstream(task + "/wchan"), wchan) || wchan.empty() || wchan == "0") return true;
  return wchan.rfind("futex", 0) == 0;
}

// Polls until the thread sleeps in a futex wait; false after `timeoutMs` (it never got there).
inline bool waitUntilSleepsInFutex(pid_t pid, pid_t tid, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; ++waited) {
    if (sleepsInFutex(pid, tid)) return true;
    const timespec oneMs{0, 1000000};
    nanosleep(&oneMs, nullptr);
  }
  return sleepsInFutex(pid, tid);
}

}  // namespace testing_support
