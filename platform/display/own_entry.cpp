// The switch entry of an own window.
#include "own_entry.h"

#include <unistd.h>

#include "titles.h"

namespace pmx::text {

SWENTRY ownSwitchEntry(HSWITCH hswitch, HWND hwnd, std::string_view title) {
  SWENTRY e{};
  e.hswitch = hswitch;
  e.swctl.hwnd = hwnd;
  e.swctl.idProcess = PID(getpid());
  const pid_t sid = getsid(0);
  e.swctl.idSession = sid > 0 ? ULONG(sid) : 0;
  e.swctl.uchVisibility = SWL_VISIBLE;
  e.swctl.fbJump = SWL_JUMPABLE;
  e.swctl.bProgType = PROG_PM;
  copyTitle(e.swctl.szSwtitle, sizeof e.swctl.szSwtitle, title);
  return e;
}

}  // namespace pmx::text
