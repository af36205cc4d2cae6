// Commands on the windows and processes of the selected entries: minimise, maximise, close,
// kill; and the one-window raise of the keep-on-top pass.
#pragma once

#include "pm/pm.h"

void minimizeSelectedSessions();
void maximizeSelectedSessions();
void closeSelectedWindows();
void killSelectedProcesses();
void killSelectedProcess();
// Restores, shows and raises one window.
void raiseSessionWindow(HWND window);
// Restores, shows and raises the window of every flagged record, in item order.
void raiseFlaggedWindows();
