// DosKillProcess: checks the request, then leaves the ending of the process to the driver,
// which knows which processes belong to this user's desktop.
//
// Only pids that name one process are passed on: 0 and pids that are negative as signed 32-bit
// values mean a process group or every process to kill(), never what a caller asking to end one
// program meant, so they are refused before anything is signalled.
#include <cstdint>

#include "driver.h"
#include "pm/dos.h"

extern "C" APIRET APIENTRY DosKillProcess(ULONG action, PID pid) {
  if (action != DKP_PROCESS && action != DKP_PROCESSTREE) return ERROR_INVALID_PARAMETER;
  if (pid == 0 || static_cast<int32_t>(pid) < 0) return ERROR_INVALID_PROCID;
  const auto& driver = pmx::driver();
  return driver.killProcess ? driver.killProcess(pid) : ERROR_INVALID_PROCID;
}
