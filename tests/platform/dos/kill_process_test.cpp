// DosKillProcess checks the request and hands acceptable pids to the driver, which decides.
// The driver here is a recording stand-in, so nothing is ever signalled.
#include <gtest/gtest.h>

#include <vector>

#include "driver.h"
#include "pm/dos.h"

namespace {

std::vector<PID> askedToKill;
APIRET driverAnswer = NO_ERROR;
APIRET recordKill(PID pid) {
  askedToKill.push_back(pid);
  return driverAnswer;
}

pmx::Driver recordingDriver() {
  pmx::Driver d;
  d.name = "recording";
  d.killProcess = recordKill;
  return d;
}
pmx::Driver currentDriver = recordingDriver();

}  // namespace

// The core's driver() is replaced by this test's own.
const pmx::Driver& pmx::driver() { return currentDriver; }

namespace {

TEST(KillProcessTest, OnlySinglePositivePidsReachTheDriver) {
  struct {
    const char* what;
    ULONG action;
    PID pid;
    APIRET driverRc;
    APIRET rc;
    bool reachesDriver;
  } cases[] = {
      {"a process", DKP_PROCESS, 4321, NO_ERROR, NO_ERROR, true},
      {"a process tree", DKP_PROCESSTREE, 4321, NO_ERROR, NO_ERROR, true},
      {"largest pid", DKP_PROCESS, 0x7FFFFFFF, NO_ERROR, NO_ERROR, true},
      {"the driver refuses", DKP_PROCESS, 4321, ERROR_INVALID_PROCID, ERROR_INVALID_PROCID, true},
      {"pid 0, the caller's process group", DKP_PROCESS, 0, NO_ERROR, ERROR_INVALID_PROCID, false},
      {"pid -1, every process", DKP_PROCESS, 0xFFFFFFFF, NO_ERROR, ERROR_INVALID_PROCID, false},
      {"a negative pid, a process group", DKP_PROCESSTREE, PID(-4321), NO_ERROR, ERROR_INVALID_PROCID, false},
      {"smallest negative", DKP_PROCESS, 0x80000000, NO_ERROR, ERROR_INVALID_PROCID, false},
      {"unknown action", 2, 4321, NO_ERROR, ERROR_INVALID_PARAMETER, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    askedToKill.clear();
    driverAnswer = c.driverRc;
    EXPECT_EQ(DosKillProcess(c.action, c.pid), c.rc);
    if (c.reachesDriver) {
      EXPECT_EQ(askedToKill, std::vector<PID>{c.pid});
    } else {
      EXPECT_TRUE(askedToKill.empty());
    }
  }
}

TEST(KillProcessTest, ADriverThatCannotKillRefuses) {
  currentDriver.killProcess = nullptr;
  EXPECT_EQ(DosKillProcess(DKP_PROCESS, 4321), ERROR_INVALID_PROCID);
  currentDriver = recordingDriver();
}

}  // namespace
