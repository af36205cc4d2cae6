// The title bar setup dialog (540): which pieces follow the status text in the frame title.
#pragma once

#include "pm/pm.h"

MRESULT EXPENTRY titleBarDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Turns the dialog's "Shown" list into the title layout and writes the title anew.
void applyTitleLayout(HWND dialog);
