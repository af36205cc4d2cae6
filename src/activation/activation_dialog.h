// The Activation dialog (516): the hot corner, its pause, "Hot key in corner" and "Lock in place".
// Every change goes straight into Options; a corner click reaches the hook library at once.
#pragma once

#include "pm/pm.h"

#define ID_CORNER_SW 517
#define ID_CORNER_NW 518
#define ID_CORNER_SE 519
#define ID_CORNER_NE 520
#define ID_CORNER_NONE 521
#define ID_PAUSE_SPIN 522
#define ID_LOCK_IN_PLACE_BOX 523
#define ID_KEY_IN_CORNER_BOX 524

#define CORNER_PAUSE_MAX 99

MRESULT EXPENTRY activationDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Stores the spin button's value as the corner pause.
void readPauseSpin(HWND hwndDlg);
