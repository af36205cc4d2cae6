// The Activation dialog (516): the hot corner, its pause, "Hot key in corner" and "Lock in place".
#pragma once

#include "pm/pm.h"

MRESULT EXPENTRY activationDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
