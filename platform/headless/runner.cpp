// The program-thread runner: the program runs on a thread of its own until it waits with
// nothing to do; then the test runs. One mutex and one condition variable carry every hand-over.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/message_box.h"
#include "headless/headless_state.h"

namespace headless::detail {
namespace {

// Wall time the program may take to become idle; HEADLESS_WATCHDOG_MS shortens it for tests
// of the watchdog itself.
std::chrono::milliseconds watchdog() {
  if (const char* ms = std::getenv("HEADLESS_WATCHDOG_MS"); ms && std::atol(ms) > 0)
    return std::chrono::milliseconds(std::atol(ms));
  return std::chrono::seconds(20);
}

// The test thread's side of a hand-over: wait until the program is idle or has ended.
void waitForTest(std::unique_lock<std::mutex>& lock) {
  State& s = state();
  const auto limit = watchdog();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (s.turn != Turn::Test) {
    if (s.turnChanged.wait_until(lock, deadline) == std::cv_status::timeout && s.turn != Turn::Test) {
      std::fprintf(stderr,
                   "headless: the program did not become idle within %lld ms of wall time (virtual clock %lld ms); "
                   "it is busy or blocked outside its message loop\n",
                   static_cast<long long>(limit.count()), static_cast<long long>(s.clock));
      std::abort();
    }
  }
}

// With no program thread (a test calling the core itself), time jumps to the next deadline.
void waitWithoutProgramThread(int64_t deadlineMs) {
  State& s = state();
  if (pmx::wakePending()) return;  // the core acts on it first
  refreshMessageBoxes();
  if (applyScriptedAnswer()) return;
  if (openMessageBox()) {
    std::fprintf(stderr,
                 "headless: a message box is open with no scripted answer and no program thread to answer it\n");
    std::abort();
  }
  if (deadlineMs < 0) {
    std::fprintf(stderr, "headless: the core waits for input with nothing queued, no timer and no program thread\n");
    std::abort();
  }
  std::lock_guard lock(s.mutex);
  s.clock = std::max(s.clock, deadlineMs);
}

}  // namespace

bool onProgramThread() {
  State& s = state();
  return s.started && std::this_thread::get_id() == s.programId;
}

void wait(int64_t deadlineMs) {
  State& s = state();
  if (!onProgramThread()) {
    waitWithoutProgramThread(deadlineMs);
    return;
  }
  for (;;) {
    if (pmx::wakePending()) return;  // a caught signal or a watched post: the core acts on it first
    refreshMessageBoxes();
    if (applyScriptedAnswer()) return;
    std::unique_lock lock(s.mutex);
    if (!s.work.empty()) {
      std::function<void()> job = std::move(s.work.front());
      s.work.pop_front();
      lock.unlock();
      job();  // the test thread is parked until the program is idle again
      return;
    }
    if (deadlineMs >= 0 && deadlineMs <= s.target) {
      s.clock = std::max(s.clock, deadlineMs);
      return;
    }
    // Nothing to do before the test's time: the program is idle.
    s.clock = std::max(s.clock, s.target);
    s.turn = Turn::Test;
    s.turnChanged.notify_all();
    s.turnChanged.wait(lock, [&s] { return s.turn == Turn::Program; });
  }
}

}  // namespace headless::detail

namespace headless {

using detail::state;
using detail::Turn;

void startProgram(std::function<int()> main) {
  detail::State& s = state();
  std::unique_lock lock(s.mutex);
  if (s.started && !s.ended) {
    std::fprintf(stderr, "headless: startProgram called while a program is still running\n");
    std::abort();
  }
  if (s.program.joinable()) {  // the last program ended: let its thread go
    lock.unlock();
    s.program.join();
    lock.lock();
  }
  s.ended = false;
  s.exitStatus = 0;
  s.started = true;
  s.turn = Turn::Program;
  s.target = s.clock;
  s.program = std::thread([main = std::move(main)] {
    detail::State& st = state();
    {
      std::lock_guard l(st.mutex);
      st.programId = std::this_thread::get_id();
    }
    int rc = main();
    std::lock_guard l(st.mutex);
    st.ended = true;
    st.exitStatus = rc;
    st.turn = Turn::Test;
    st.turnChanged.notify_all();
  });
  detail::waitForTest(lock);
}

void runOnProgram(std::function<void()> work) {
  detail::State& s = state();
  std::unique_lock lock(s.mutex);
  if (!s.started || s.ended || detail::onProgramThread()) {
    // No program thread to hand it to (or already on it): run it here.
    lock.unlock();
    work();
    return;
  }
  s.work.push_back(std::move(work));
  s.turn = Turn::Program;
  s.turnChanged.notify_all();
  detail::waitForTest(lock);
}

void advance(int64_t ms) {
  detail::State& s = state();
  std::unique_lock lock(s.mutex);
  if (ms < 0) ms = 0;
  if (!s.started || s.ended) {
    s.clock += ms;
    s.target = s.clock;
    return;
  }
  s.target = std::max(s.target, s.clock) + ms;
  s.turn = Turn::Program;
  s.turnChanged.notify_all();
  detail::waitForTest(lock);
}

bool programEnded() {
  std::lock_guard lock(state().mutex);
  return state().ended;
}

int exitStatus() {
  std::lock_guard lock(state().mutex);
  return state().exitStatus;
}

void joinProgram() {
  detail::State& s = state();
  bool ended;
  {
    std::lock_guard lock(s.mutex);
    ended = s.ended;
  }
  if (!s.program.joinable()) return;
  if (ended)
    s.program.join();
  else
    s.program.detach();  // parked for good; the process may end around it
}

}  // namespace headless
