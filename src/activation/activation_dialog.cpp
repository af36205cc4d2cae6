// The Activation dialog's procedure; filled in with the dialog's template.
#include "activation/activation_dialog.h"

MRESULT EXPENTRY activationDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Filled in with dialog 516; until then every message gets the default dialog processing.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
