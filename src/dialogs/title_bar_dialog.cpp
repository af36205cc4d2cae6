// The title bar setup dialog's procedure; filled in with the dialog's template.
#include "dialogs/title_bar_dialog.h"

MRESULT EXPENTRY titleBarDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 540; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
