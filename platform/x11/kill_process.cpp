// Ending a process on request: a termination signal it can catch goes only to the process that
// the X server says created a listed window (see client_pids.h), and only when that process is
// this user's and not this program (display/end_process.h). The pid a window announces
// (_NET_WM_PID) is whatever its program wrote and is never acted on.
#include "client_pids.h"
#include "connection.h"
#include "desktop.h"
#include "display/end_process.h"
#include "foreign.h"

namespace pmx::x11 {
namespace {

// The pid must be the one the server gave for a listed window, and the server must still say
// so now (the list was read a moment ago; the window may have gone since).
bool shownHere(pid_t pid) {
  for (const Client* c : liveClients())
    if (c->serverPid == PID(pid) && serverPidOf(c->window) == PID(pid)) return true;
  return false;
}

}  // namespace

APIRET killProcess(PID pid) {
  if (LONG(pid) <= 0) return ERROR_INVALID_PROCID;
  if (connected()) {
    pumpEvents();
    desktopUpdate();
  }
  return pmx::text::endShownProcess(pid_t(pid), shownHere);
}

}  // namespace pmx::x11
