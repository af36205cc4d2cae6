// The title trace: read only when a title changes, so it costs nothing while the list is idle.
#include "switchlist/title_trace.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void traceTitleTaken(PCSZ title) {
  const char* path = getenv("PORLEN_TRACE_TITLES");
  if (path == NULL || *path == 0) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64 + MAXNAMEL + 4];
  const int length =
      snprintf(line, sizeof line, "%lld %s\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, title);
  if (length <= 0) return;
  // One append per line: a reader sees whole lines.
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const size_t size = (size_t)length < sizeof line ? (size_t)length : sizeof line - 1;
  if (write(fd, line, size) < 0) {
    // A trace that cannot be written is dropped: it must never change what the program does.
  }
  close(fd);
}
