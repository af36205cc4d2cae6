// Event semaphores that wake the message loop (WinPostMsgOnEventSem).
//
// Each watched semaphore has a thread of its own that sleeps on the semaphore's futex with no
// time limit, so it costs nothing while nobody posts. When a post comes, from any process, the
// thread marks the loop as having work and writes a byte to the core's wake pipe, which the
// driver's wait watches beside the display. A post made by this process is marked at once on the
// posting thread, so the loop's next turn sees it without waiting for the watcher thread.
//
// The loop then compares each semaphore's generation with the one it saw last and posts the
// message for those that moved: one message however many posts came, and the post count that
// the program reads and resets is never touched here.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/core_state.h"
#include "dos/event_watch.h"

namespace pmx::core {
namespace {

struct EventWatch {
  HEV hev = NULLHANDLE;
  HWND hwnd = NULLHANDLE;
  ULONG msg = 0;
  pmx::dos::EventRef event;
  uint32_t seen = 0;  // the generation the loop last acted on
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

std::vector<std::unique_ptr<EventWatch>> gWatches;  // the loop's thread only
std::atomic<bool> gPostsPending{false};

void notePost() {
  gPostsPending.store(true);
  wakeLoop();
}

void watchThread(EventWatch* w) {
  uint32_t seen = w->seen;
  while (!w->stop.load()) {
    pmx::dos::waitForEventPost(w->event, seen);
    const uint32_t now = pmx::dos::eventGeneration(w->event);
    if (now != seen) {
      seen = now;
      notePost();
    }
  }
  w->done.store(true);
}

void stopWatch(EventWatch& w) {
  w.stop.store(true);
  // The thread may be between its check of `stop` and its sleep: wake it until it has gone.
  while (!w.done.load()) {
    pmx::dos::wakeEventWaiters(w.event);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  w.thread.join();
}

void removeWatches(bool (*match)(const EventWatch&, LHANDLE), LHANDLE key) {
  for (auto it = gWatches.begin(); it != gWatches.end();) {
    if (match(**it, key)) {
      stopWatch(**it);
      it = gWatches.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

bool eventPostsPending() { return gPostsPending.load(); }

void takeEventPosts() {
  if (!gPostsPending.load()) return;
  // The pipe first, then the flag: a post that lands between them leaves its flag for the
  // driver's wait to see, at worst with a byte that wakes the loop once more for nothing.
  drainWakePipe();
  gPostsPending.store(false);
  for (auto& w : gWatches) {
    const uint32_t now = pmx::dos::eventGeneration(w->event);
    if (now == w->seen) continue;
    w->seen = now;
    post(w->hwnd, w->msg, MPVOID, MPVOID);
  }
}

void forgetEventWatches(HWND hwnd) {
  removeWatches([](const EventWatch& w, LHANDLE h) { return w.hwnd == HWND(h); }, hwnd);
}

void stopEventWatches() {
  removeWatches([](const EventWatch&, LHANDLE) { return true; }, 0);
}

}  // namespace pmx::core

using namespace pmx::core;

extern "C" {

BOOL APIENTRY WinPostMsgOnEventSem(HAB, HEV hev, HWND hwnd, ULONG msg) {
  removeWatches([](const EventWatch& w, LHANDLE h) { return w.hev == HEV(h); }, hev);
  if (hwnd == NULLHANDLE) return pmx::dos::eventRef(hev) ? TRUE : FALSE;
  if (!window(hwnd)) return FALSE;
  pmx::dos::EventRef event = pmx::dos::eventRef(hev);
  if (!event) return FALSE;
  pmx::dos::setEventPostObserver(notePost);
  auto w = std::make_unique<EventWatch>();
  w->hev = hev;
  w->hwnd = hwnd;
  w->msg = msg;
  w->event = std::move(event);
  w->seen = pmx::dos::eventGeneration(w->event);
  w->thread = std::thread(watchThread, w.get());
  gWatches.push_back(std::move(w));
  return TRUE;
}

}  // extern "C"
