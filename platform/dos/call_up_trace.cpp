// The call-up trace file (PORLEN_TRACE_CALLUP).
#include "call_up_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pmx {
namespace {

// The trace file's descriptor, or -1 when there is none. Opened once per process; a file that
// cannot be opened is said on stderr then and the trace stays off.
int openTraceFile() {
  const char* path = std::getenv("PORLEN_TRACE_CALLUP");
  if (path == nullptr || *path == '\0') return -1;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) std::fprintf(stderr, "porlen: cannot open the call-up trace file %s: %s\n", path, std::strerror(errno));
  return fd;
}

}  // namespace

void traceCallUp(const char* step) {
  static const int fd = openTraceFile();
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[96];
  const int length = std::snprintf(line, sizeof line, "%s %lld.%09ld\n", step, static_cast<long long>(now.tv_sec),
                                   static_cast<long>(now.tv_nsec));
  if (length <= 0 || size_t(length) >= sizeof line) return;
  // One write per line: with O_APPEND, lines of several threads never interleave.
  if (write(fd, line, size_t(length)) < 0) return;
}

}  // namespace pmx
