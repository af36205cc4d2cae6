// Giving the keyboard focus away after minimising our own focused window.
//
// When the window that has the focus is iconified, the window manager gives the focus to a window
// of its choice (its fallback), some time after we asked. A focus that the driver then gives
// another program's window (an activation, or the focus alone) must come after that fallback and
// carry a newer timestamp: sent earlier, the fallback takes the focus away again; sent with the
// time of the user's click, the server ignores it as older than the fallback's.
#pragma once

#include <xcb/xcb.h>

namespace pmx::x11 {

// Our window `window`, which has the X input focus, is being iconified by the window manager.
void focusHandOverBegin(xcb_window_t window);
// What the hand-over waits for: the window's WM_STATE, then the root's _NET_ACTIVE_WINDOW; it
// ends when the window is destroyed.
void focusHandOverStateChanged(const xcb_property_notify_event_t& e);
void focusHandOverActiveChanged(const xcb_property_notify_event_t& e);
void focusHandOverWindowDestroyed(const xcb_destroy_notify_event_t& e);
// Called before the focus is given to a window of another program. After such a minimise (the
// hand-over then ends), waits at most until kFocusHandOverMs after it for the manager to give
// the focus away from our window, and returns a server timestamp newer than that; without one,
// returns XCB_CURRENT_TIME and the caller uses its usual timestamp.
xcb_timestamp_t focusHandOverSettle();

// How long a manager may take over the iconify and its fallback. openbox takes milliseconds;
// a manager that falls back to no window at all costs this wait once.
inline constexpr int kFocusHandOverMs = 300;

}  // namespace pmx::x11
