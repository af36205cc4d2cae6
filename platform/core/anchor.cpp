// Anchor block and message queue: opening the driver, built-in classes, and tearing down.
#include <cstdlib>
#include <vector>

#include "core/builtin_controls.h"
#include "core/core_state.h"

using namespace pmx::core;

extern "C" {

HAB APIENTRY WinInitialize(ULONG) {
  Core& c = state();
  if (c.initialized) return c.hab;
  // The driver prints why it cannot open; the program cannot run without a display.
  if (!pmx::driver().open()) std::exit(2);
  c.initialized = true;
  c.displayLost = false;
  installShutdownSignals();
  c.hab = 1;
  registerFrameClass();
  registerMessageBoxClass();
  pmx::registerBuiltinControls(c.hab);
  return c.hab;
}

BOOL APIENTRY WinTerminate(HAB hab) {
  Core& c = state();
  if (!c.initialized || hab != c.hab) return FALSE;
  for (auto* list : {&c.topLevels, &c.objectWindows}) {
    std::vector<HWND> copy = *list;
    for (HWND h : copy) WinDestroyWindow(h);
  }
  stopEventWatches();
  bool hadHooks = !c.hooks.empty();
  c.hooks.clear();
  if (hadHooks) pmx::driver().setGlobalInputFeed(false);
  forgetHookInterest();
  pmx::driver().setGlobalInputInterest(pmx::GlobalInputInterest{});
  c.queue.clear();
  c.timers.clear();
  c.focus = c.active = c.capture = c.pointerCapture = NULLHANDLE;
  c.buttonsDown = 0;
  c.classes.clear();
  c.windows.clear();
  c.topLevels.clear();
  c.objectWindows.clear();
  c.hmq = NULLHANDLE;
  c.initialized = false;
  removeShutdownSignals();
  pmx::driver().close();
  return TRUE;
}

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG) {
  Core& c = state();
  if (!c.initialized || hab != c.hab) return NULLHANDLE;
  if (c.hmq == NULLHANDLE) c.hmq = 0x00010001;  // one queue for the one thread
  return c.hmq;
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  Core& c = state();
  if (hmq == NULLHANDLE || hmq != c.hmq) return FALSE;
  c.queue.clear();
  c.hmq = NULLHANDLE;
  return TRUE;
}

}  // extern "C"
