// The Hot Key dialog and the hot key reset; both are filled in with the dialog's template.
#include "activation/hot_key_dialog.h"

UCHAR mouseButton1Flag;
UCHAR mouseButton2Flag;
UCHAR mouseButton3Flag;

MRESULT EXPENTRY hotKeyDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 506; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void resetHotKey() {
  // Filled in with the Hot Key dialog, whose hot key it clears.
}
