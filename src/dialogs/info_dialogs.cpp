// The Statistics and About dialogs' procedures; filled in with the dialogs' templates.
#include "dialogs/info_dialogs.h"

MRESULT EXPENTRY statsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 525; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 504; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
