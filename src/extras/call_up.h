// The call-up of the main window (the hot key, the hot corner): brought forward, and as the
// extras ask, moved onto the pointer's monitor and given the keyboard. Also the desktops
// extra, which leaves the windows of other desktops out of the switch list's snapshot.
#pragma once

#include "pm/pm.h"

// Restores, shows and raises the frame; with followPointer first moves it, at its size, onto
// the monitor under the pointer when it is on another; with activateOnCallUp activates it, so
// typing goes to the list.
void callUpMainWindow();

// With desktops = current: drops the entries of windows on another desktop (and not on all of
// them) from the block, in place, keeping the order. Nothing while the display does not say
// which desktop is shown.
void leaveOutOtherDesktops(PSWBLOCK block);
