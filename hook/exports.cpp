// The three exports of vantrel.dll that the program looks up by name.
//
// The hook procedures see the input of the whole screen: hookPreAccel the key presses, hookInPut
// the pointer and the key releases. Each reads the settings the program published (under the
// block's mutex, asked for without waiting: when the program holds it, the copy read last
// stands; when its object is damaged, the event calls nothing up), hands the input to the
// recogniser and posts SHOWWINDOW_HOOK when it says so. The named objects are opened for each
// call and closed after it (hook_objects.h). Every message is passed on unchanged.
//
// A hot corner with a pause must fire while no input arrives at all: the library then arms a
// wake-up of its own thread for the moment the pause will have passed (see timed_wake.h).
#include <algorithm>
#include <chrono>
#include <mutex>
#include <type_traits>

#include "hook_objects.h"
#include "interest.h"
#include "main_frame.h"
#include "recogniser.h"
#include "timed_wake.h"

#define VANTREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace vantrel {
namespace {

bool sameInterest(const HOOKINTEREST& a, const HOOKINTEREST& b) {
  return a.fl == b.fl && a.cChord == b.cChord && std::equal(a.aChord, a.aChord + a.cChord, b.aChord) &&
         a.usCorner == b.usCorner;
}

class Activation {
 public:
  Activation() : wake_([this] { wakeUp(); }) {}

  void key(const QMSG& q) {
    const USHORT flags = SHORT1FROMMP(q.mp1);
    if (!(flags & KC_SCANCODE)) return;  // made up by a program: no key behind it
    const ObjectsInUse objects;
    std::lock_guard guard(lock_);
    const bool usable = readSettings(objects.objects());
    if (recogniser_.key(settings_, CHAR4FROMMP(q.mp1), !(flags & KC_KEYUP), (flags & KC_PREVDOWN) != 0, q.time) &&
        usable)
      objects.postShowWindow();
  }

  // The program changed the block or the Hot Key dialog opened or closed: the display is told
  // what input the settings need, so that it sends no more (see interestOf).
  void refresh() {
    const ObjectsInUse objects;
    std::lock_guard guard(lock_);
    readSettings(objects.objects());
    const HOOKINTEREST interest = interestOf(settings_);
    if (interestStated_ && sameInterest(interest, interest_)) return;
    interest_ = interest;
    interestStated_ = WinSetHookInterest(NULLHANDLE, &interest_) != FALSE;
  }

  void pointer(const QMSG& q) {
    const ObjectsInUse objects;
    std::lock_guard guard(lock_);
    const bool usable = readSettings(objects.objects());
    lastInputMs_ = q.time;
    lastInputAt_ = TimedWake::Clock::now();
    if (recogniser_.pointer(settings_, q.ptl.x, q.ptl.y, q.time) && usable) objects.postShowWindow();
    armWake();
  }

 private:
  // Runs on the wake thread once a pause should have passed.
  void wakeUp() {
    const ObjectsInUse objects;
    std::lock_guard guard(lock_);
    const bool usable = readSettings(objects.objects());
    if (recogniser_.tick(settings_, nowOnInputClock()) && usable) objects.postShowWindow();
    armWake();
  }

  // The input messages' clock, carried on from the last pointer message by the steady clock.
  ULONG nowOnInputClock() const {
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(TimedWake::Clock::now() - lastInputAt_);
    return lastInputMs_ + ULONG(passed.count());
  }

  void armWake() {
    ULONG due = 0;
    if (!recogniser_.wakeAt(settings_, &due)) {
      wake_.cancel();
      return;
    }
    const LONG waitMs = LONG(due - nowOnInputClock());  // wraps like the clock; past: at once
    wake_.at(TimedWake::Clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0));
  }

  // Until the block has been read once, the settings are the defaults (nothing fires). False
  // when the mutex cannot be used at all (its object is damaged; the platform said so on
  // stderr): the recogniser still follows the input, but this event calls nothing up. A mutex
  // that is merely busy leaves the copy read last in force.
  bool readSettings(const HookObjects& objects) {
    bool usable = true;
    // No block or no mutex to be had: no program (or a damaged one) to call up.
    if (!objects.block || !objects.accessMem) {
      settings_ = ActivationSettings{};
      usable = false;
    } else {
      const APIRET rc = DosRequestMutexSem(objects.accessMem, SEM_IMMEDIATE_RETURN);
      if (rc == NO_ERROR || rc == ERROR_SEM_OWNER_DIED) {
        settings_ = settingsFromBlock(*objects.block, false);
        DosReleaseMutexSem(objects.accessMem);
      } else {
        usable = rc == ERROR_TIMEOUT;
      }
    }
    ULONG posts = 0;
    settings_.scanning =
        objects.scanningHotKey && DosQueryEventSem(objects.scanningHotKey, &posts) == NO_ERROR && posts > 0;
    return usable;
  }

  HOOKINTEREST interest_{};  // what the display was told last
  bool interestStated_ = false;
  std::mutex lock_;              // the hook procedures and the wake thread
  ActivationSettings settings_;  // as read last
  Recogniser recogniser_;
  ULONG lastInputMs_ = 0;
  TimedWake::Clock::time_point lastInputAt_{};
  TimedWake wake_;  // last: stopped before the rest goes
};

Activation& activation() {
  static Activation state;  // thread-safe first use
  return state;
}

bool isPointerMessage(ULONG msg) { return msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK; }
bool isKeyRelease(const QMSG& q) { return q.msg == WM_CHAR && (SHORT1FROMMP(q.mp1) & KC_KEYUP); }

}  // namespace
}  // namespace vantrel

// Keeps the program's frame window; returns the one kept before (the program ignores it).
VANTREL_EXPORT ULONG EXPENTRY setmainhwnd(HWND hwndFrame) { return vantrel::rememberMainFrame(hwndFrame); }

// HK_PREACCEL: sees key messages before accelerators are translated; the hot key is recognised
// here from the key presses, so releasing this hook turns the hot key off. Releases are the
// input hook's (below): the platform hands every key to the input hooks first and then to this
// one, so taking them here as well would pass each release through the recogniser twice. FALSE
// passes the message on.
VANTREL_EXPORT BOOL EXPENTRY hookPreAccel(HAB hab, PQMSG pQmsg, ULONG option) {
  (void)hab;
  (void)option;
  vantrel::Activation& a = vantrel::activation();
  if (pQmsg && pQmsg->msg == WM_CHAR && !vantrel::isKeyRelease(*pQmsg)) a.key(*pQmsg);
  return FALSE;
}

// HK_INPUT: sees every input message; the hot corner is recognised here from the pointer's
// position, and key releases are followed here: this hook stays set while the pre-accelerator
// hook is switched off, and a key that went down before the switch and came up after it would
// otherwise count as held for good, so that no chord matched again. FALSE passes the message on.
VANTREL_EXPORT BOOL EXPENTRY hookInPut(HAB hab, PQMSG pQmsg, ULONG fs) {
  (void)hab;
  (void)fs;
  vantrel::Activation& a = vantrel::activation();
  if (pQmsg && pQmsg->msg == WM_NULL && pQmsg->hwnd == NULLHANDLE) a.refresh();
  if (pQmsg && vantrel::isPointerMessage(pQmsg->msg)) a.pointer(*pQmsg);
  if (pQmsg && vantrel::isKeyRelease(*pQmsg)) a.key(*pQmsg);
  return FALSE;
}

// What the program calls them as.
static_assert(std::is_same_v<decltype(&setmainhwnd), PFNSETMAINHWND>);
static_assert(std::is_same_v<decltype(&hookPreAccel), PFNPREACCELHOOK>);
static_assert(std::is_same_v<decltype(&hookInPut), PFNINPUTHOOK>);
