// The stacking order of the root's children (the window manager's frames, override-redirect
// windows), kept from the structure events the root already reports, so that a raise of a window
// that is already above every other can be left out: a window raised on every refresh tick (a
// flagged entry, a list that floats on top) then costs no request while it stays on top.
//
// The order is read from the server once, when first asked for, and then follows CreateNotify,
// DestroyNotify, MapNotify, UnmapNotify, ConfigureNotify, CirculateNotify, GravityNotify and
// ReparentNotify of the root's children, with no request. The top-level frame that holds a
// client is asked once per client (QueryTree up to the root) and forgotten when the client is
// reparented.
#pragma once

#include <xcb/xcb.h>

namespace pmx::x11 {

// Forgets everything (the display opens or closes).
void stackingReset();

// One handler per event the order follows (rows of the event table); each ignores events that are not about a child of
// the root (or, for the reparent, about a client whose frame is known).
void stackingCreated(const xcb_create_notify_event_t& e);
void stackingDestroyed(const xcb_destroy_notify_event_t& e);
void stackingMapped(const xcb_map_notify_event_t& e);
void stackingUnmapped(const xcb_unmap_notify_event_t& e);
void stackingConfigured(const xcb_configure_notify_event_t& e);
void stackingCirculated(const xcb_circulate_notify_event_t& e);
void stackingGravity(const xcb_gravity_notify_event_t& e);
void stackingReparented(const xcb_reparent_notify_event_t& e);

// What the window manager does about a request of ours (activate a window, map, iconify or
// restack one, of ours or of another program) shows in the order only once it has done it: until
// then the order may still say a window is on top that will not be. So each request of ours that
// may change what shows on top is noted here, and a raise of a window right after one is sent
// whatever the order says (the list raised over the window it has just switched to).
void stackingWillChange();
// A raise of `window` was sent: it ends on top, so the order is believed for it again (and for
// no other window) until the next request that may change it.
void stackingRaised(xcb_window_t window);

// True when the top-level window holding `window` is mapped and above every other mapped window
// that shows on the screen (input-only windows, the corners among them, and windows placed off
// the screen do not count). False when that is not known, and when a request of ours that may
// change the order has gone out since `window` was last raised. The first call reads the order
// from the server; later calls send nothing, except once for a client whose frame is not known
// yet.
bool stackingOnTop(xcb_window_t window);

}  // namespace pmx::x11
