// The Hot Key dialog (506): records the scan codes of the keys pressed as the hot key and hands
// them to the hook library; and the reset of the hot key.
#pragma once

#include "pm/pm.h"

// Flags of the dialog's three mouse-button check boxes, 0 at every start.
extern UCHAR mouseButton1Flag;
extern UCHAR mouseButton2Flag;
extern UCHAR mouseButton3Flag;

MRESULT EXPENTRY hotKeyDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Menu command 1021.
void resetHotKey();
