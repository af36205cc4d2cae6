// The message queue: send, post, fetch in a fixed order, dispatch, and timers.
//
// Fetch order: posted messages (first in, first out), then the earliest due timer, then
// painting of invalid top-level windows (WM_PAINT is sent from inside the fetch, never
// returned), then the driver's wait until the next timer deadline.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/core_state.h"
#include "dos/program_name.h"

namespace pmx::core {
namespace {

bool isDescendantOrSelf(HWND hwnd, HWND ancestor) {
  for (Window* w = window(hwnd); w; w = window(w->parent))
    if (w->hwnd == ancestor) return true;
  return false;
}

bool inRange(ULONG msg, ULONG first, ULONG last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

bool matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
  if (filter && !isDescendantOrSelf(m.hwnd, filter)) return false;
  return inRange(m.msg, first, last);
}

enum class Fetched { Message, Painted, Nothing };

Fetched fetch(QMSG* out, HWND filter, ULONG first, ULONG last, bool remove, bool paint) {
  Core& c = state();
  for (auto it = c.queue.begin(); it != c.queue.end();) {
    QMSG m = *it;
    if (m.hwnd == kKeyboardTarget) {
      // A key goes to the window that has the keyboard now; with none it is dropped.
      m.hwnd = keyboardTarget();
      if (!m.hwnd) {
        it = c.queue.erase(it);
        continue;
      }
    } else if (m.hwnd != NULLHANDLE && !window(m.hwnd)) {
      it = c.queue.erase(it);  // its window is gone
      continue;
    }
    if (matches(m, filter, first, last)) {
      *out = m;
      if (remove) c.queue.erase(it);
      return Fetched::Message;
    }
    ++it;
  }
  if (inRange(WM_TIMER, first, last)) {
    int64_t now = driver().nowMs();
    Timer* due = nullptr;
    for (Timer& t : c.timers) {
      if (t.due > now) continue;
      if (filter && !isDescendantOrSelf(t.hwnd, filter)) continue;
      if (!due || t.due < due->due) due = &t;
    }
    if (due) {
      *out = makeMessage(due->hwnd, WM_TIMER, MPFROMLONG(due->id), MPVOID);
      if (remove) due->due = now + due->period;  // however often it fell due: one WM_TIMER
      return Fetched::Message;
    }
  }
  if (paint && !filter && inRange(WM_PAINT, first, last) && paintPending()) {
    paintDirtyTopLevels();
    return Fetched::Painted;
  }
  return Fetched::Nothing;
}

}  // namespace

QMSG makeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QMSG q{};
  q.hwnd = hwnd;
  q.msg = msg;
  q.mp1 = mp1;
  q.mp2 = mp2;
  q.time = static_cast<ULONG>(driver().nowMs());
  q.ptl = state().lastPointer;
  return q;
}

bool post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (hwnd != NULLHANDLE && !window(hwnd)) return false;
  state().queue.push_back(makeMessage(hwnd, msg, mp1, mp2));
  return true;
}

void settleQueuedKeys() {
  Core& c = state();
  const HWND target = keyboardTarget();
  for (auto it = c.queue.begin(); it != c.queue.end();) {
    if (it->hwnd != kKeyboardTarget) {
      ++it;
    } else if (target) {
      (it++)->hwnd = target;
    } else {
      it = c.queue.erase(it);
    }
  }
}

void forgetWindow(HWND hwnd) {
  Core& c = state();
  forgetEventWatches(hwnd);
  c.queue.erase(std::remove_if(c.queue.begin(), c.queue.end(), [hwnd](const QMSG& m) { return m.hwnd == hwnd; }),
                c.queue.end());
  c.timers.erase(std::remove_if(c.timers.begin(), c.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 c.timers.end());
}

int64_t nextTimerDeadline() {
  int64_t next = -1;
  for (const Timer& t : state().timers)
    if (next < 0 || t.due < next) next = t.due;
  return next;
}

}  // namespace pmx::core

using namespace pmx::core;

namespace {
bool isForeign(HWND hwnd) { return hwnd > HWND_BOTTOM && !isOwnHandle(hwnd) && pmx::driver().isForeignWindow(hwnd); }
}  // namespace

extern "C" {

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (Window* w = window(hwnd)) {
    PFNWP proc = w->proc;
    return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
  }
  if (msg == WM_QUERYICON && isForeign(hwnd)) return MRFROMLONG(pmx::driver().foreignWindowIcon(hwnd));
  return nullptr;
}

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (hwnd == NULLHANDLE || isOwnHandle(hwnd)) return post(hwnd, msg, mp1, mp2) ? TRUE : FALSE;
  // A desktop window that is not ours can only be asked to close.
  if (msg == WM_CLOSE && isForeign(hwnd)) return pmx::driver().closeForeignWindow(hwnd);
  return FALSE;
}

BOOL APIENTRY WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  if (!pqmsg) return FALSE;
  Core& c = state();
  for (;;) {
    takeShutdownRequest();
    takeEventPosts();
    switch (fetch(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true, true)) {
      case Fetched::Message: return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
      case Fetched::Painted: continue;
      case Fetched::Nothing: break;
    }
    if (c.displayLost || !c.initialized) {
      *pqmsg = QMSG{};
      pqmsg->msg = WM_QUIT;
      return FALSE;
    }
    pmx::driver().wait(nextTimerDeadline());
  }
}

BOOL APIENTRY WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  if (!pqmsg) return FALSE;
  return fetch(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, (fl & PM_REMOVE) != 0, false) == Fetched::Message
             ? TRUE
             : FALSE;
}

MRESULT APIENTRY WinDispatchMsg(HAB, PQMSG pqmsg) {
  if (!pqmsg || pqmsg->hwnd == NULLHANDLE) return nullptr;
  return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

ULONG APIENTRY WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  Core& c = state();
  if (!c.initialized) return 0;
  if (hwnd != NULLHANDLE && !window(hwnd)) return 0;
  if (hwnd == NULLHANDLE) {
    // A timer without a window gets an id of its own.
    auto inUse = [&c](ULONG id) {
      return std::any_of(c.timers.begin(), c.timers.end(),
                         [id](const Timer& t) { return t.hwnd == NULLHANDLE && t.id == id; });
    };
    ULONG tries = 0;
    do {
      idTimer = c.nextAnonymousTimer++;
      if (c.nextAnonymousTimer > 0x7FFF) c.nextAnonymousTimer = 0x7000;
    } while (inUse(idTimer) && ++tries < 0x1000);
    if (tries >= 0x1000) return 0;
  } else if (idTimer == 0 || idTimer > 0xFFFF) {
    return 0;  // WM_TIMER carries the id in 16 bits
  }
  int64_t period = std::max<int64_t>(1, dtTimeout);
  int64_t due = pmx::driver().nowMs() + period;
  for (Timer& t : c.timers) {
    if (t.hwnd == hwnd && t.id == idTimer) {
      t.period = period;
      t.due = due;
      return idTimer;
    }
  }
  c.timers.push_back(Timer{hwnd, idTimer, period, due});
  return idTimer;
}

BOOL APIENTRY WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
  Core& c = state();
  auto it =
      std::find_if(c.timers.begin(), c.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
  if (it == c.timers.end()) return FALSE;
  c.timers.erase(it);
  return TRUE;
}

}  // extern "C"

namespace pmx {

void deliverScreenSizeChanged() {
  Core& c = state();
  // A shown frame that the new screen cuts off (a monitor unplugged, a smaller resolution) comes
  // back onto it whole, at most the screen's size, as near its old place as it fits.
  const SIZEL screen = driver().screenSize();
  std::vector<HWND> frames;
  for (HWND h : c.topLevels) {
    const Window* w = window(h);
    if (w && w->isFrame && (w->style & WS_VISIBLE) && w->state == ShowState::Normal) frames.push_back(h);
  }
  for (HWND h : frames) {
    const Window* w = window(h);  // each move may reach the program, which may destroy windows
    if (!w) continue;
    const LONG cx = std::min(w->cx, screen.cx), cy = std::min(w->cy, screen.cy);
    const LONG x = std::clamp(w->x, LONG(0), screen.cx - cx), y = std::clamp(w->y, LONG(0), screen.cy - cy);
    if (x != w->x || y != w->y || cx != w->cx || cy != w->cy)
      WinSetWindowPos(h, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
  }
  for (HWND h : c.topLevels) {
    Window* w = window(h);
    if (!w || !w->isFrame) continue;
    Window* client = childWithId(w, FID_CLIENT);
    post(client ? client->hwnd : h, WM_SCREENSIZECHANGED, MPVOID, MPVOID);
  }
}

void deliverDisplayLost(const char* why) {
  std::fprintf(stderr, "%s: %s\n", pmx::programName().c_str(), why && *why ? why : "the display is gone");
  Core& c = state();
  if (c.displayLost) return;
  c.displayLost = true;
  // Closed as the user would close it, so the program keeps its settings; once nothing is left
  // to do, WinGetMsg ends the loop whatever the program made of the close.
  closeProgramFrames();
}

}  // namespace pmx
