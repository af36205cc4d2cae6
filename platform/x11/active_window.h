// The desktop's active window as the window manager publishes it (_NET_ACTIVE_WINDOW on the
// root), followed from the root's PropertyNotify: each change to another window gets the next
// number of a count, and that window is stamped with it, for the most-recently-used order.
#pragma once

#include <xcb/xcb.h>

#include "pm/pm.h"

namespace pmx::x11 {

// Forgets every activation (with the display).
void activeWindowReset();
// The root's _NET_ACTIVE_WINDOW changed (read after the batch).
void activeWindowChanged(const xcb_property_notify_event_t& e);
// After a batch of events: reads the property when the root reported a change in it.
void activeWindowAfterEvents();
// The latest activation's number (reading the property once after it changed), 0 when the
// window manager does not publish the active window.
ULONG activationSerial();
// The number of the window's latest activation, 0 when it was never seen active.
ULONG activationStamp(HWND hwnd);

}  // namespace pmx::x11
