// Which process made a window, as the X server knows it (X Resource extension 1.2, client ids):
// the pid of the local process behind the connection that created the window. Unlike
// _NET_WM_PID, which any client may write on any window, a program cannot choose it.
#pragma once

#include <xcb/res.h>
#include <xcb/xcb.h>

#include "pm/pm.h"

namespace pmx::x11 {

struct ClientPidQuery {
  bool sent = false;
  xcb_res_query_client_ids_cookie_t cookie{};
};

// Sends the question for the client that created `window` (any id of a client names it); sends
// nothing when the server lacks the extension.
ClientPidQuery askClientPid(xcb_window_t window);
// The pid, or 0 when the server cannot tell (the client came over the network or is gone) or
// the server's pids are not this machine's (see serverPidsAreOurs).
PID takeClientPid(const ClientPidQuery& query, xcb_window_t window);

// Both at once: one round trip.
PID serverPidOf(xcb_window_t window);

// Whether the server's pids name the processes of this machine: it reports our own connection
// with our own pid (a server in another pid namespace or on another host does not). Asked once
// per display; without it no pid of the server is believed.
bool serverPidsAreOurs();
// Forgets the answer (the display closed).
void forgetServerPids();

}  // namespace pmx::x11
