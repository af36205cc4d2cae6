// Bringing the selected session in front of the user: switch to it, show it, give its window
// the focus; and the container's subclass procedure that runs these on a click.
#pragma once

#include "pm/pm.h"

// Private messages posted to the container (both parameters 0).
#define UM_FOCUSSESSION (WM_USER + 1)
#define UM_SHOWSESSION (WM_USER + 2)
#define UM_SWITCHTOSESSION (WM_USER + 3)

void switchToSelectedSession();
void showSelectedSession();
void focusSelectedSession();
// Minimises the program's own frame.
void hideMainWindow();
MRESULT EXPENTRY containerSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
