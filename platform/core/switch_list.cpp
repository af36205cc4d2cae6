// The system switch list as the driver's desktop has it; own frames are switched to here.
#include <algorithm>
#include <vector>

#include "core/core_state.h"

using namespace pmx::core;

namespace {

std::vector<SWENTRY> allEntries() {
  ULONG n = pmx::driver().querySwitchList(nullptr, 0);
  std::vector<SWENTRY> entries(n);
  if (n) entries.resize(std::min(n, pmx::driver().querySwitchList(entries.data(), n)));
  return entries;
}

}  // namespace

extern "C" {

// With no buffer: the number of entries. With a buffer: as many whole entries as fit after
// the 4-byte count, written in place by one call to the driver; cswentry and the result say how
// many were filled.
ULONG APIENTRY WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG usDataLength) {
  if (!pswblk) return pmx::driver().querySwitchList(nullptr, 0);
  if (usDataLength < sizeof(ULONG)) return 0;
  const ULONG fit = (usDataLength - sizeof(ULONG)) / sizeof(SWENTRY);
  const ULONG filled = fit ? std::min(fit, pmx::driver().querySwitchList(pswblk->aswentry, fit)) : 0;
  pswblk->cswentry = filled;
  return filled;
}

ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch) {
  if (hswitch != 0) {
    for (const SWENTRY& e : allEntries()) {
      if (e.hswitch != hswitch) continue;
      if (Window* frame = window(e.swctl.hwnd)) {
        ULONG fl = SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE;
        if (frame->topLevel && frame->state == pmx::ShowState::Minimized) fl |= SWP_RESTORE;
        return setWindowPos(frame->hwnd, HWND_TOP, 0, 0, 0, 0, fl) ? NO_ERROR : ERROR_INVALID_HANDLE;
      }
      break;
    }
  }
  return pmx::driver().switchToProgram(hswitch) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid) {
  if (Window* w = window(hwnd))
    if (Window* top = topLevelOf(w)) hwnd = top->hwnd;
  for (const SWENTRY& e : allEntries()) {
    if (hwnd != NULLHANDLE ? e.swctl.hwnd == hwnd : (pid != 0 && e.swctl.idProcess == pid)) return e.hswitch;
  }
  return 0;
}

ULONG APIENTRY WinQueryActivationStamp(HAB, HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return pmx::driver().activationSerial();
  if (hwnd == NULLHANDLE) return 0;
  return pmx::driver().activationStamp(hwnd);
}

ULONG APIENTRY WinQueryWindowDesktop(HWND hwnd) { return pmx::driver().windowDesktop(hwnd); }

ULONG APIENTRY WinQueryCurrentDesktop(HWND) { return pmx::driver().currentDesktop(); }

ULONG APIENTRY WinQueryMonitors(HWND, PRECTL prcl, ULONG cMax) {
  return pmx::driver().queryMonitors(cMax > 0 ? prcl : nullptr, prcl ? cMax : 0);
}

}  // extern "C"
