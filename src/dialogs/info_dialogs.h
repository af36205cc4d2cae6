// The Statistics (525) and About (504) dialogs, which show information and change nothing.
#pragma once

#include "pm/pm.h"

MRESULT EXPENTRY statsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
