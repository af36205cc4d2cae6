// System hooks: input and pre-accelerator hooks fed with the driver's global input.
#include <algorithm>

#include "core/core_state.h"

using namespace pmx::core;

namespace {

bool sameHook(const Hook& h, LONG type, PFN proc, HMQ hmq) { return h.type == type && h.proc == proc && h.hmq == hmq; }

bool installed(const Hook& hook) {
  const auto& hooks = state().hooks;
  return std::any_of(hooks.begin(), hooks.end(),
                     [&](const Hook& h) { return sameHook(h, hook.type, hook.proc, hook.hmq); });
}

bool preAccelHookSet() {
  const auto& hooks = state().hooks;
  return std::any_of(hooks.begin(), hooks.end(), [](const Hook& h) { return h.type == HK_PREACCEL; });
}

// The driver's share of what the hooks stated: the chord only while a pre-accelerator hook is
// there to see it, so that a switched-off hot key is not held from other programs either.
void applyHookInterest() {
  const Core& c = state();
  pmx::GlobalInputInterest interest;
  if (c.hookInterestStated) {
    const HOOKINTEREST& h = c.hookInterest;
    interest.allKeys = (h.fl & HKI_ALLKEYS) != 0;
    if ((h.fl & HKI_CHORD) && h.cChord > 0 && preAccelHookSet()) {
      interest.chordLength = std::min<UCHAR>(h.cChord, sizeof h.aChord);
      std::copy(h.aChord, h.aChord + interest.chordLength, interest.chord);
    }
    interest.corner = h.usCorner <= 4 ? h.usCorner : 0;
  }
  pmx::driver().setGlobalInputInterest(interest);
}

// WM_NULL of no window: an input hook reads its settings again.
void callInputHook(const Hook& hook) {
  QMSG q{};
  q.msg = WM_NULL;
  q.time = static_cast<ULONG>(pmx::driver().nowMs());
  q.ptl = state().lastPointer;
  reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(hook.proc))(state().hab, &q, PM_REMOVE);
}

}  // namespace

void pmx::core::forgetHookInterest() {
  Core& c = state();
  c.hookInterestStated = false;
  c.hookInterest = HOOKINTEREST{};
}

extern "C" {

// hmq NULLHANDLE is the system queue; the program's own queue is accepted too. Either way the
// hook sees the global input feed. Setting a hook that is already set changes nothing.
BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod) {
  Core& c = state();
  if ((iHook != HK_INPUT && iHook != HK_PREACCEL) || !pfnHook) return FALSE;
  if (hmq != NULLHANDLE && hmq != c.hmq) return FALSE;
  Hook hook{iHook, pfnHook, hmq, hmod};
  if (installed(hook)) return TRUE;
  const bool first = c.hooks.empty();
  c.hooks.push_back(hook);
  if (iHook == HK_PREACCEL) applyHookInterest();
  if (first) pmx::driver().setGlobalInputFeed(true);
  if (iHook == HK_INPUT) callInputHook(hook);  // it states what it needs
  return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
  Core& c = state();
  auto it =
      std::find_if(c.hooks.begin(), c.hooks.end(), [&](const Hook& h) { return sameHook(h, iHook, pfnHook, hmq); });
  if (it == c.hooks.end()) return FALSE;
  c.hooks.erase(it);
  if (c.hooks.empty()) {
    pmx::driver().setGlobalInputFeed(false);
    forgetHookInterest();  // the next hooks state their own
  }
  applyHookInterest();
  return TRUE;
}

BOOL APIENTRY WinSetHookInterest(HAB, const HOOKINTEREST* pInterest) {
  Core& c = state();
  if (!pInterest) return FALSE;
  c.hookInterest = *pInterest;
  c.hookInterestStated = true;
  applyHookInterest();
  return TRUE;
}

BOOL APIENTRY WinRefreshHooks(HAB) {
  const std::vector<Hook> hooks = state().hooks;  // a hook may set or release hooks
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (it->type == HK_INPUT && installed(*it)) callInputHook(*it);
  return TRUE;
}

}  // extern "C"

namespace pmx {

// Input hooks first, then (for keys) pre-accelerator hooks, each most recently set first; a
// hook that returns TRUE swallows the message and the rest do not see it.
void deliverGlobalInput(const QMSG& msg) {
  Core& c = state();
  QMSG q = msg;
  // A key has no position of its own: it carries the pointer's last known one.
  if (q.msg == WM_CHAR)
    q.ptl = c.lastPointer;
  else
    c.lastPointer = msg.ptl;
  const std::vector<Hook> hooks = c.hooks;  // a hook may set or release hooks
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    if (it->type != HK_INPUT || !installed(*it)) continue;
    if (reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(it->proc))(c.hab, &q, PM_REMOVE)) return;
  }
  if (q.msg != WM_CHAR) return;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    if (it->type != HK_PREACCEL || !installed(*it)) continue;
    if (reinterpret_cast<PFNPREACCELHOOK>(reinterpret_cast<void (*)()>(it->proc))(c.hab, &q, 0)) return;
  }
}

}  // namespace pmx
