// Ending a process of this user on request, for the drivers' killProcess: a termination signal
// it can catch, sent through a pidfd so that the checks and the signal concern one process even
// if its pid is reused meanwhile.
#pragma once

#include <sys/types.h>

#include "pm/pm.h"

namespace pmx::text {

// Holds `pid`, asks `shown` whether the display still names it as a listed window's process,
// then sends SIGTERM if its real user is ours. Refuses pids of 0 or below and this program's own
// (ERROR_INVALID_PROCID), one the display does not name (ERROR_INVALID_PROCID) and another
// user's (ERROR_ACCESS_DENIED).
APIRET endShownProcess(pid_t pid, bool (*shown)(pid_t pid));

}  // namespace pmx::text
