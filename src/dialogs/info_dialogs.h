// The Statistics (525) and About (504) dialogs, which show information and change nothing.
#pragma once

#include "pm/pm.h"

// Size of the statistics text's import buffer, terminating zero included.
#define STATISTICS_BUFFER_SIZE 99

MRESULT EXPENTRY statsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Formats the statistics text into `buffer`; returns its length, the terminating zero not counted.
ULONG formatStatistics(PSZ buffer, ULONG size, ULONG sessions, LONG invisible);
// Writes the entry counts of the last refresh into the dialog's MLE.
void fillStatistics(HWND dialog);
// The About dialog's line that names the display system: the template's, and the one it shows
// on a Wayland compositor.
#define ABOUT_SYSTEM_LINE_X11 "A window list switcher for X11"
#define ABOUT_SYSTEM_LINE_WAYLAND "A window list switcher for Wayland"

MRESULT EXPENTRY aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
