// Closing a modeless dialog: its open flag cleared, the dialog destroyed.
#include "base/close_dialog.h"

MRESULT closeModelessDialog(HWND dialog, ULONG* open) {
  *open = 0;
  WinDestroyWindow(dialog);
  return 0;
}
