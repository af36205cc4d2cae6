// The platform's one clock for time-outs and message times: milliseconds that only go forward
// (CLOCK_MONOTONIC), whatever is done to the wall clock.
#pragma once

#include <cstdint>

namespace pmx {

int64_t monotonicMs();

}  // namespace pmx
