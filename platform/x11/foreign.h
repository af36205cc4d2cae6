// What the driver does to windows of other programs: switch to them, place, focus and close
// them, read their icons, and end their processes.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "driver.h"

namespace pmx::x11 {

BOOL switchToProgram(HSWITCH hswitch);
bool isForeignWindow(HWND hwnd);
BOOL setForeignWindowPos(HWND hwnd, const Placement& p);
BOOL focusForeignWindow(HWND hwnd, ULONG flFocusChange);
BOOL closeForeignWindow(HWND hwnd);
HPOINTER foreignWindowIcon(HWND hwnd);
APIRET killProcess(PID pid);

// The pixels behind foreignWindowIcon (kIconSize squared), or null: for tests.
const uint32_t* foreignIconPixels(HWND hwnd);

// Activates a window as a pager would: its desktop first, then _NET_ACTIVE_WINDOW.
void activateWindow(xcb_window_t window);

}  // namespace pmx::x11
