// The column setup dialog (527): which details columns are shown, in which order, and where the
// split bar stands.
#pragma once

#include "pm/pm.h"

MRESULT EXPENTRY columnSetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
