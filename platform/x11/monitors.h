// The monitors of the screen and the virtual desktops, for the driver table.
#pragma once

#include "pm/pm.h"

namespace pmx::x11 {

// The RandR monitors in platform coordinates; the whole screen when RandR has none.
ULONG queryMonitors(RECTL* out, ULONG max);
// _NET_WM_DESKTOP of a switch-list window as the desktop cache has it (0xFFFFFFFF: every
// desktop), DESKTOP_UNKNOWN for a window it does not know.
ULONG windowDesktop(HWND hwnd);
// _NET_CURRENT_DESKTOP, kept current from PropertyNotify; DESKTOP_UNKNOWN without one.
ULONG currentDesktopShown();

}  // namespace pmx::x11
