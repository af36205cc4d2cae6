// The core's top-level windows as X windows: their records, found by HWND or by X id. Kept apart
// from what is done to them (own_windows.h), so that the desktop cache can list them without
// depending on the code that creates them.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

#include "driver.h"

namespace pmx::x11 {

struct OwnWindow {
  HWND hwnd = NULLHANDLE;
  xcb_window_t window = XCB_WINDOW_NONE;
  TopLevelInfo info;
  std::string title;  // UTF-8, as the core set it
  bool titleSet = false;
  bool managed = true;                            // decorated by the window manager (pop-up menus are not)
  LONG left = 0, right = 0, top = 0, bottom = 0;  // _NET_FRAME_EXTENTS
  int clientW = 1, clientH = 1;                   // size of the X window
  int outerX = 0, outerY = 0;                     // X coordinates of the frame's top-left
  bool wantVisible = false;                       // what the core asked for
  bool mapped = false;                            // what the server says
  uint32_t wmState = 0;                           // ICCCM WM_STATE
  bool maximizedVert = false, maximizedHorz = false, hidden = false;  // _NET_WM_STATE
  bool gone = false;       // another client destroyed the X window: no more requests to it
  bool reportDue = false;  // the display changed something: tell the core
  bool geometryStale = false;
  bool reported = false;
  LONG lastX = 0, lastY = 0, lastCx = 0, lastCy = 0;
  ShowState lastState = ShowState::Hidden;
};

OwnWindow* ownByHwnd(HWND hwnd);
OwnWindow* ownByX(xcb_window_t window);
// Our windows that belong in the switch list (FCF_TASKLIST), oldest first.
std::vector<xcb_window_t> ownListedWindows();
// Every HWND that has a record, in HWND order.
std::vector<HWND> ownAllWindows();

// Records a window (its hwnd and window set) and hands it back; forgets one.
OwnWindow& ownRegister(std::unique_ptr<OwnWindow> window);
void ownForget(HWND hwnd);

}  // namespace pmx::x11
