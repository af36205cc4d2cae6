// The platform's monotonic clock: see clock.h.
#include "dos/clock.h"

#include <time.h>

namespace pmx {

int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace pmx
