// The core's top-level windows as X windows: creation with the properties a window manager
// reads, placement in the platform's coordinates, and reports of what the display did to them.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver.h"

namespace pmx::x11 {

struct OwnWindow {
  HWND hwnd = NULLHANDLE;
  xcb_window_t window = XCB_WINDOW_NONE;
  TopLevelInfo info;
  std::string title;    // UTF-8, as the core set it
  bool titleSet = false;
  bool managed = true;  // decorated by the window manager (pop-up menus are not)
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

bool ownCreate(HWND hwnd, const TopLevelInfo& info);
void ownDestroy(HWND hwnd);
void ownPlace(HWND hwnd, const Placement& p);
void ownSetTitle(HWND hwnd, std::string_view utf8);
void ownSetIcon(HWND hwnd, HPOINTER icon);
void ownActivate(HWND hwnd);
void ownFrameExtents(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom);

// Structure and property events of own windows, as soon as they are read: the driver's picture
// of its windows stays current (no call into the core).
void ownTrackEvent(const xcb_generic_event_t* event);
// Focus, client-message and destroy events of own windows, from wait(): these reach the core
// (a window destroyed by another client reaches it as a close request). False for other events.
bool ownHandleEvent(const xcb_generic_event_t* event);
// After a batch of events: reports geometry and state changes to the core.
void ownReportChanges();
// The own window that has the X input focus, or 0.
HWND ownFocusedWindow();
// The program waits for events: a focus given back by a pop-up menu that just ended is no longer
// given straight back.
void ownForgetFocusToReturn();
// All own windows go (the display closes).
void ownCloseAll();

}  // namespace pmx::x11
