// The column setup dialog's procedure; filled in with the dialog's template.
#include "dialogs/column_setup_dialog.h"

MRESULT EXPENTRY columnSetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 527; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
