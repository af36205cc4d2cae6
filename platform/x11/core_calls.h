// Calls from the driver into the core that the core may not provide yet: each is declared weak
// and checked before use, so the driver links and runs on its own.
#pragma once

#include "driver.h"

namespace pmx {
HPOINTER createIcon(ULONG cx, ULONG cy, const ULONG* argb) __attribute__((weak));
}  // namespace pmx
