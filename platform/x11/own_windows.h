// The core's top-level windows as X windows: creation with the properties a window manager
// reads, placement in the platform's coordinates, and reports of what the display did to them.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver.h"
#include "own_registry.h"

namespace pmx::x11 {

bool ownCreate(HWND hwnd, const TopLevelInfo& info);
void ownDestroy(HWND hwnd);
void ownPlace(HWND hwnd, const Placement& p);
void ownSetTitle(HWND hwnd, std::string_view utf8);
void ownSetIcon(HWND hwnd, HPOINTER icon);
void ownActivate(HWND hwnd);
void ownFrameExtents(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom);

// What the display did to an own window, as soon as the event is read: the driver's picture of
// its windows stays current (no call into the core). Structure events only as reported to the
// window itself.
void ownConfigured(OwnWindow& w, const xcb_configure_notify_event_t& e);
void ownMapped(OwnWindow& w, const xcb_map_notify_event_t& e);
void ownUnmapped(OwnWindow& w, const xcb_unmap_notify_event_t& e);
void ownDestroyedByOther(OwnWindow& w, const xcb_destroy_notify_event_t& e);
void ownFrameExtentsChanged(OwnWindow& w, const xcb_property_notify_event_t& e);  // _NET_FRAME_EXTENTS
void ownStateChanged(OwnWindow& w, const xcb_property_notify_event_t& e);         // _NET_WM_STATE, WM_STATE
void ownFocusChanged(OwnWindow& w, const xcb_focus_in_event_t& e);                // FocusIn and FocusOut
// What reaches the core, from wait(): a close asked by the manager (WM_DELETE_WINDOW), a window
// destroyed by another client (a close request too), focus changes (reported after the batch).
void ownReportClientMessage(OwnWindow& w, const xcb_client_message_event_t& e);
void ownReportDestroyed(OwnWindow& w, const xcb_destroy_notify_event_t& e);
void ownReportFocus(OwnWindow& w, const xcb_focus_in_event_t& e);
// After a batch of events: reports geometry and state changes to the core.
void ownReportChanges();
// The screen changed height: every window's place, counted from the bottom, is reported again.
void ownScreenResized();
// The own window that has the X input focus, or 0.
HWND ownFocusedWindow();
// The program waits for events: a focus given back by a pop-up menu that just ended is no longer
// given straight back.
void ownForgetFocusToReturn();
// All own windows go (the display closes).
void ownCloseAll();

}  // namespace pmx::x11
