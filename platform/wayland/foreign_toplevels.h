// The desktop of a wlroots compositor: other clients' windows through foreign-toplevel
// management, kept in a ToplevelList from the compositor's events (asking for the list costs
// no request), and the commands the protocol offers on them.
#pragma once

#include <wayland-client-core.h>

#include "toplevel_list.h"

struct wl_registry;
struct wl_seat;

namespace pmx::wl {

// The protocol's version this code speaks (the compositor may offer less).
inline constexpr uint32_t kForeignToplevelVersion = 3;

// Binds the manager global announced as `name`: the windows arrive as events from then on.
void foreignToplevelsBind(wl_registry* registry, uint32_t name, uint32_t version);
bool foreignToplevelsBound();
// Ends the subscription and forgets every handle (the connection is closing).
void foreignToplevelsClose();

const ToplevelList& foreignToplevels();

// Commands on a listed window; false for a name that is not (or no longer) listed.
bool foreignActivate(HWND hwnd, wl_seat* seat);
bool foreignMinimize(HWND hwnd);
bool foreignMaximize(HWND hwnd);
bool foreignRestore(HWND hwnd);  // undoes minimised and maximised
bool foreignClose(HWND hwnd);    // asks the window's client to close it

}  // namespace pmx::wl
