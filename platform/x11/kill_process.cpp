// Ending a process on request: a termination signal it can catch goes only to the process that
// the X server says created a listed window (see client_pids.h), and only when that process is
// this user's and not this program. The pid a window announces (_NET_WM_PID) is whatever its
// program wrote and is never acted on.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client_pids.h"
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

APIRET fromErrno(int error) {
  return error == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PROCID;
}

}  // namespace

APIRET killProcess(PID pid) {
  if (LONG(pid) <= 0 || pid_t(pid) == getpid()) return ERROR_INVALID_PROCID;
  if (connected()) {
    pumpEvents();
    desktopUpdate();
  }
  // The pid must be the one the server gave for a listed window, and the server must still
  // say so now (the list was read a moment ago; the window may have gone since).
  bool shownHere = false;
  for (const Client* c : liveClients())
    if (c->serverPid == pid && serverPidOf(c->window) == pid) {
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
