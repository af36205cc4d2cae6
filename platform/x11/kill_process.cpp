// Ending a process on request: only a process of this user on this machine, and only one that
// shows a window on the desktop, gets a termination signal it can catch. The pid a window
// announces (_NET_WM_PID) is whatever its program wrote; only the X server's own record of the
// process behind the connection that made the window is believed.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/res.h>

#include "connection.h"
#include "desktop.h"
#include "foreign.h"

namespace pmx::x11 {
namespace {

// The real user id of a process from /proc, or -1 when it cannot be read.
long realUidOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return -1;
  long uid = -1;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Uid:", 4) == 0) {
      uid = std::strtol(line + 4, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return uid;
}

// Asks the X Resource extension about one client with one mask; the pair's type is the one the
// request takes.
template <typename Cookie, typename Pair>
Cookie queryClientIds(Cookie (*send)(xcb_connection_t*, uint32_t, const Pair*), xcb_connection_t* c,
                      uint32_t client, uint32_t mask) {
  const Pair pair{client, mask};
  return request(send, c, uint32_t(1), &pair);
}

// The pid of the local process whose connection created `window`, as the X server knows it
// (X Resource extension 1.2, client ids), or 0 when the server cannot say: no such extension,
// the window is gone, or the client came over the network.
PID serverConfirmedPid(xcb_window_t window) {
  Display& d = display();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(d.c, &xcb_res_id);
  if (!ext || !ext->present) return 0;
  const auto cookie = queryClientIds(xcb_res_query_client_ids, d.c, window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID);
  xcb_generic_error_t* error = nullptr;
  std::unique_ptr<xcb_res_query_client_ids_reply_t, decltype(&std::free)> reply(
      xcb_res_query_client_ids_reply(d.c, cookie, &error), &std::free);
  std::free(error);
  if (!reply) return 0;
  PID pid = 0;
  for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
       xcb_res_client_id_value_next(&it)) {
    const xcb_res_client_id_value_t* value = it.data;
    // Only the pid was asked for: a value of one word is the pid.
    if (xcb_res_client_id_value_value_length(value) != 1) continue;
    const uint32_t reported = *xcb_res_client_id_value_value(value);
    if (reported > 0 && reported <= 0x7FFFFFFFu) pid = PID(reported);
  }
  return pid;
}

APIRET fromErrno(int error) {
  return error == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PROCID;
}

}  // namespace

APIRET killProcess(PID pid) {
  if (LONG(pid) <= 0) return ERROR_INVALID_PROCID;
  // The pid must be that of a listed window of this machine: a pid written by a program on
  // another host names an unrelated process here.
  if (connected()) {
    pumpEvents();
    desktopUpdate();
  }
  // ... and the server must confirm that the process behind the window's connection is that
  // pid: a window may name any process at all, another program of the user, Porlen itself or
  // pid 1.
  bool shownHere = false;
  for (const Client* c : liveClients())
    if (c->pid == pid && c->local() && serverConfirmedPid(c->window) == pid) {
      shownHere = true;
      break;
    }
  if (!shownHere) return ERROR_INVALID_PROCID;

  // Hold the process through a pidfd, so that the checks and the signal concern one process
  // even if the pid is reused meanwhile.
  const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd < 0 && errno != ENOSYS) return fromErrno(errno);
  const long uid = realUidOf(pid_t(pid));
  if (fd >= 0 && syscall(SYS_pidfd_send_signal, fd, 0, nullptr, 0) != 0) {  // still that one?
    const int error = errno;
    close(fd);
    return fromErrno(error);
  }
  if (uid < 0 || uid_t(uid) != getuid()) {
    if (fd >= 0) close(fd);
    return uid < 0 ? ERROR_INVALID_PROCID : ERROR_ACCESS_DENIED;
  }
  const int rc = fd >= 0 ? int(syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0))
                         : kill(pid_t(pid), SIGTERM);
  const int error = errno;
  if (fd >= 0) close(fd);
  return rc == 0 ? NO_ERROR : fromErrno(error);
}

}  // namespace pmx::x11
