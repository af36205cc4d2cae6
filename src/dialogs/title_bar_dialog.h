// The title bar setup dialog (540): which pieces follow the status text in the frame title.
#pragma once

#include "pm/pm.h"

MRESULT EXPENTRY titleBarDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
