// The call-up as the extras shape it, and the desktops filter.
#include "extras/call_up.h"

#include "base/app_state.h"
#include "dos/call_up_trace.h"
#include "extras/extras.h"

#define MAX_MONITORS 16

static BOOL monitorHolds(const RECTL* monitor, LONG x, LONG y) {
  return x >= monitor->xLeft && x < monitor->xRight && y >= monitor->yBottom && y < monitor->yTop;
}

static const RECTL* monitorAt(const RECTL* monitors, ULONG count, LONG x, LONG y) {
  for (ULONG i = 0; i < count; ++i) {
    if (monitorHolds(&monitors[i], x, y)) return &monitors[i];
  }
  return NULL;
}

static LONG keptWithin(LONG at, LONG size, LONG low, LONG high) {
  if (at + size > high) at = high - size;
  return at < low ? low : at;
}

// Where the frame goes on the pointer's monitor: as far from its corner as it is from the
// corner of the monitor it is on (by its centre), kept inside. FALSE when it stays where it is.
static BOOL placeOnPointerMonitor(LONG* x, LONG* y) {
  RECTL monitors[MAX_MONITORS];
  ULONG count = WinQueryMonitors(HWND_DESKTOP, monitors, MAX_MONITORS);
  if (count > MAX_MONITORS) count = MAX_MONITORS;
  POINTL pointer = {0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  const RECTL* target = monitorAt(monitors, count, pointer.x, pointer.y);
  SWP swp;
  if (target == NULL || !WinQueryWindowPos(hwndFrame, &swp)) return FALSE;
  const RECTL* current = monitorAt(monitors, count, swp.x + swp.cx / 2, swp.y + swp.cy / 2);
  if (current == target) return FALSE;
  if (current != NULL) {
    *x = target->xLeft + (swp.x - current->xLeft);
    *y = target->yBottom + (swp.y - current->yBottom);
  } else {
    *x = target->xLeft + (target->xRight - target->xLeft - swp.cx) / 2;
    *y = target->yBottom + (target->yTop - target->yBottom - swp.cy) / 2;
  }
  *x = keptWithin(*x, swp.cx, target->xLeft, target->xRight);
  *y = keptWithin(*y, swp.cy, target->yBottom, target->yTop);
  return TRUE;
}

void callUpMainWindow() {
  ULONG flags = SWP_ZORDER | SWP_SHOW | SWP_RESTORE;
  LONG x = 0, y = 0;
  if (extras.followPointer && placeOnPointerMonitor(&x, &y)) flags |= SWP_MOVE;
  // Without the extra the frame is brought forward, not activated: the user's focus stays where it
  // is. A display that brings a window forward only by activating it (a Wayland compositor) would
  // leave it behind: there the call-up activates it, and the focus inside it stays as it was.
  if (extras.activateOnCallUp || WinQuerySysValue(HWND_DESKTOP, SV_RAISEONLYBYACTIVATION)) flags |= SWP_ACTIVATE;
  WinSetWindowPos(hwndFrame, HWND_TOP, x, y, 0, 0, flags);
  pmx::traceCallUp("call-up done");
  // The keys go to the list, whatever had the focus inside the frame before.
  if (extras.activateOnCallUp) WinSetFocus(HWND_DESKTOP, hwndContainer);
}

void leaveOutOtherDesktops(PSWBLOCK block) {
  if (extras.desktops != DESKTOPS_CURRENT || block == NULL) return;
  const ULONG current = WinQueryCurrentDesktop(HWND_DESKTOP);
  if (current == DESKTOP_UNKNOWN) return;
  ULONG kept = 0;
  for (ULONG i = 0; i < block->cswentry; ++i) {
    const ULONG desktop = WinQueryWindowDesktop(block->aswentry[i].swctl.hwnd);
    if (desktop != current && desktop != DESKTOP_ALL && desktop != DESKTOP_UNKNOWN) continue;
    if (kept != i) block->aswentry[kept] = block->aswentry[i];
    ++kept;
  }
  block->cswentry = kept;
}
