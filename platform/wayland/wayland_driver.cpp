// The Wayland driver's table: lifecycle, time and waiting, screen, own windows, and the desktop.
#include "wayland_driver.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "connection.h"
#include "corners.h"
#include "display/app_icons.h"
#include "display/end_process.h"
#include "display/own_entry.h"
#include "display/text_render.h"
#include "dos/clock.h"
#include "dos/program_name.h"
#include "foreign_toplevels.h"
#include "own_surfaces.h"
#include "seat.h"
#include "window_pids.h"

namespace pmx {
namespace {

using namespace pmx::wl;

// What the protocols cannot do is said once, on the first attempt.
void sayOnce(bool& said, const char* what) {
  if (said) return;
  said = true;
  fprintf(stderr, "%s: %s\n", programName().c_str(), what);
}
bool gSaidNoStacking = false;

// The entries handed out last, to find a switch handle's window again.
std::vector<SWENTRY> gEntries;

bool open() {
  if (connected()) return true;  // waylandConnect made the connection when it chose this driver
  const char* why = nullptr;
  if (openDisplay(&why)) return true;
  fprintf(stderr, "%s: %s\n", programName().c_str(), why);
  return false;
}

void close() {
  ownCloseAll();
  closeDisplay();
  gEntries.clear();
  windowPidsForget();
}

void wait(int64_t deadlineMs) {
  if (!connected()) return;
  int64_t due = deadlineMs;
  for (const int64_t next : {seatRepeatDueMs(), ownSpareBuffersDueMs()})
    if (next >= 0 && (due < 0 || next < due)) due = next;
  int timeout = -1;
  if (due >= 0) {
    const int64_t left = due - monotonicMs();
    timeout = left <= 0 ? 0 : left > 0x7fffffff ? 0x7fffffff : int(left);
  }
  waitForEvents(timeout);
  const int64_t now = monotonicMs();
  seatRepeat(now);
  ownFreeSpareBuffers(now);
}

bool isOurs(const Toplevel& t) { return t.appId == ownAppId(); }

// The compositor's list, with our own windows under their own handles and titles.
ULONG querySwitchList(SWENTRY* out, ULONG max) {
  std::vector<SWENTRY> listed(foreignToplevels().size() + 1);
  const ULONG n = foreignToplevels().query(listed.data(), ULONG(listed.size()));
  const std::vector<ListedOwn> own = ownListed();
  std::vector<bool> ownShown(own.size());
  // An own window's switch handle is its own handle, listed by the compositor or not yet.
  auto ownEntry = [](const ListedOwn& o) { return pmx::text::ownSwitchEntry(HSWITCH(o.hwnd), o.hwnd, o.title); };
  gEntries.clear();
  for (ULONG i = 0; i < n; i++) {
    const Toplevel* t = foreignToplevels().find(listed[i].swctl.hwnd);
    if (!t) continue;
    if (!isOurs(*t)) {
      // The protocol carries no icon: the application's own, found from its id (cached per id),
      // else the generic one.
      const HPOINTER icon = t->appId.empty() ? NULLHANDLE : text::appIcon(t->appId);
      listed[i].swctl.hwndIcon = icon ? icon : text::genericAppIcon();
      gEntries.push_back(listed[i]);
      continue;
    }
    // Ours in the compositor's place for it; dialogs and menus are not listed.
    const HWND mine = ownByListName(t->hwnd);
    for (size_t k = 0; k < own.size(); k++)
      if (own[k].hwnd == mine && !ownShown[k]) {
        ownShown[k] = true;
        gEntries.push_back(ownEntry(own[k]));
      }
  }
  // Ours that the compositor does not list (yet): hidden ones, or ones on their way.
  for (size_t k = 0; k < own.size(); k++)
    if (!ownShown[k]) gEntries.push_back(ownEntry(own[k]));
  const ULONG count = ULONG(gEntries.size());
  windowPidsFill(gEntries.data(), count);
  if (out)
    for (ULONG i = 0; i < count && i < max; i++) out[i] = gEntries[i];
  return count;
}

bool isForeignWindow(HWND hwnd) {
  if (hwnd & 0x80000000u) return false;
  const Toplevel* t = foreignToplevels().find(hwnd);
  return t && t->listed && !isOurs(*t);
}

BOOL switchToProgram(HSWITCH hswitch) {
  for (const SWENTRY& e : gEntries) {
    if (e.hswitch != hswitch) continue;
    if (isForeignWindow(e.swctl.hwnd)) return foreignActivate(e.swctl.hwnd, display().seat) ? TRUE : FALSE;
    ownActivate(e.swctl.hwnd);
    return TRUE;
  }
  return FALSE;
}

BOOL setForeignWindowPos(HWND hwnd, const Placement& p) {
  if (!isForeignWindow(hwnd)) return FALSE;
  bool ok = true;
  if (p.fl & SWP_MINIMIZE)
    ok = foreignMinimize(hwnd);
  else if (p.fl & SWP_MAXIMIZE)
    ok = foreignMaximize(hwnd);
  else if (p.fl & (SWP_RESTORE | SWP_SHOW))
    ok = foreignRestore(hwnd);
  if (p.fl & SWP_ZORDER)
    sayOnce(gSaidNoStacking,
            "the compositor keeps other programs' windows where it wants: they are not kept above others");
  flush();
  return ok ? TRUE : FALSE;
}

BOOL focusForeignWindow(HWND hwnd, ULONG) {
  const bool ok = isForeignWindow(hwnd) && foreignActivate(hwnd, display().seat);
  flush();
  return ok ? TRUE : FALSE;
}

BOOL closeForeignWindow(HWND hwnd) {
  const bool ok = isForeignWindow(hwnd) && foreignClose(hwnd);
  flush();
  return ok ? TRUE : FALSE;
}

// The compositor's list names no process: only one that sway's tree gives for exactly one
// listed window, and gives again now, is ended (window_pids.h).
APIRET killProcess(PID pid) {
  if (LONG(pid) <= 0) return ERROR_INVALID_PROCID;
  return pmx::text::endShownProcess(pid_t(pid), windowPidShown);
}

HPOINTER foreignWindowIcon(HWND hwnd) {
  const Toplevel* t = isForeignWindow(hwnd) ? foreignToplevels().find(hwnd) : nullptr;
  if (!t) return NULLHANDLE;
  const HPOINTER icon = t->appId.empty() ? NULLHANDLE : text::appIcon(t->appId);
  return icon ? icon : text::genericAppIcon();
}

SIZEL screenSize() { return {screenWidth(), screenHeight()}; }

// Entries left null take the core's default (driver_defaults.cpp).
const Driver kWaylandDriver = {
    .name = "wayland",
    .display = DisplayKind::Wayland,
    .raiseOnlyByActivation = true,
    .open = open,
    .close = close,
    .nowMs = monotonicMs,
    .wait = wait,
    .screenSize = screenSize,
    .pointerPos = nullptr,
    .workArea = nullptr,
    .createTopLevel = ownCreate,
    .destroyTopLevel = ownDestroy,
    .placeTopLevel = ownPlace,
    .setTitle = ownSetTitle,
    .setIcon = nullptr,
    .activateTopLevel = ownActivate,
    .grabPointer = ownGrabPointer,
    .frameExtents = ownFrameExtents,
    .beginPaint = ownBeginPaint,
    .endPaint = ownEndPaint,
    .measureTextInFont = text::measureText,
    .drawTextInFont = text::drawText,
    .querySwitchList = querySwitchList,
    .switchToProgram = switchToProgram,
    .isForeignWindow = isForeignWindow,
    .setForeignWindowPos = setForeignWindowPos,
    .focusForeignWindow = focusForeignWindow,
    .closeForeignWindow = closeForeignWindow,
    .foreignWindowIcon = foreignWindowIcon,
    .windowDesktop = nullptr,
    .currentDesktop = nullptr,
    .queryMonitors = nullptr,
    .killProcess = killProcess,
    .activationSerial = nullptr,
    .activationStamp = nullptr,
    .setGlobalInputFeed = seatSetGlobalInputFeed,
    .setGlobalInputInterest = nullptr,
};

}  // namespace

const Driver& waylandDriver() { return kWaylandDriver; }

bool waylandShownSize(HWND hwnd, int* cx, int* cy) { return wl::ownShownSize(hwnd, cx, cy); }

int waylandCornersShown() { return wl::cornersShown(); }

size_t waylandBuffersHeld(HWND hwnd) { return wl::ownBuffersHeld(hwnd); }

bool waylandConnect(std::string* why) {
  const char* reason = nullptr;
  if (!getenv("WAYLAND_DISPLAY") || !*getenv("WAYLAND_DISPLAY")) {
    *why = "WAYLAND_DISPLAY is not set";
    return false;
  }
  if (!openDisplay(&reason)) {
    *why = reason ? reason : "the Wayland display cannot be used";
    return false;
  }
  return true;
}

}  // namespace pmx
