// Ending a listed window's process: held through a pidfd, checked, then signalled.
#include "end_process.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pmx::text {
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

APIRET fromErrno(int error) { return error == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PROCID; }

}  // namespace

APIRET endShownProcess(pid_t pid, bool (*shown)(pid_t pid)) {
  if (pid <= 0 || pid == getpid()) return ERROR_INVALID_PROCID;
  // Held first: if the process ends and its pid goes to another after the display named it,
  // the signal below fails instead of reaching the other.
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0 && errno != ENOSYS) return fromErrno(errno);
  auto done = [fd](APIRET rc) {
    if (fd >= 0) close(fd);
    return rc;
  };
  if (!shown(pid)) return done(ERROR_INVALID_PROCID);
  const long uid = realUidOf(pid);
  if (fd >= 0 && syscall(SYS_pidfd_send_signal, fd, 0, nullptr, 0) != 0)
    return done(fromErrno(errno));  // still that one?
  if (uid < 0) return done(ERROR_INVALID_PROCID);
  if (uid_t(uid) != getuid()) return done(ERROR_ACCESS_DENIED);
  const int rc = fd >= 0 ? int(syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0)) : kill(pid, SIGTERM);
  return done(rc == 0 ? NO_ERROR : fromErrno(errno));
}

}  // namespace pmx::text
