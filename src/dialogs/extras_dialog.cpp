// The Extras dialog's procedure. The controls hold the choices until OK or Apply takes them.
#include "dialogs/extras_dialog.h"

#include "base/close_dialog.h"
#include "base/program_state.h"
#include "extras/extras.h"
#include "switchlist/refresh.h"

ULONG extrasDialogOpen = 0;

static void resetExtrasDialogState(void) { extrasDialogOpen = 0; }
PROGRAM_STATE_RESET(resetExtrasDialogState)

static void setCheck(HWND hwnd, USHORT id, BOOL on) {
  WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), MPVOID);
}

static BOOL isChecked(HWND hwnd, USHORT id) {
  return LONGFROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

static void showExtras(HWND hwnd) {
  setCheck(hwnd, ID_EXTRAS_FIND_AS_YOU_TYPE, extras.findAsYouType != 0);
  setCheck(hwnd, extras.order == LIST_ORDER_MRU ? ID_EXTRAS_ORDER_MRU : ID_EXTRAS_ORDER_SWITCHLIST, TRUE);
  setCheck(hwnd, extras.desktops == DESKTOPS_CURRENT ? ID_EXTRAS_DESKTOPS_CURRENT : ID_EXTRAS_DESKTOPS_ALL, TRUE);
  setCheck(hwnd, ID_EXTRAS_ACTIVATE_ON_CALL_UP, extras.activateOnCallUp != 0);
  setCheck(hwnd, ID_EXTRAS_FOLLOW_POINTER, extras.followPointer != 0);
}

// The choices into `extras`; the list is refreshed at once, so a changed order or desktop scope
// shows without waiting for the next tick.
static void applyExtras(HWND hwnd) {
  extras.findAsYouType = isChecked(hwnd, ID_EXTRAS_FIND_AS_YOU_TYPE) ? 1 : 0;
  extras.order = isChecked(hwnd, ID_EXTRAS_ORDER_MRU) ? LIST_ORDER_MRU : LIST_ORDER_SWITCHLIST;
  extras.desktops = isChecked(hwnd, ID_EXTRAS_DESKTOPS_CURRENT) ? DESKTOPS_CURRENT : DESKTOPS_ALL;
  extras.activateOnCallUp = isChecked(hwnd, ID_EXTRAS_ACTIVATE_ON_CALL_UP) ? 1 : 0;
  extras.followPointer = isChecked(hwnd, ID_EXTRAS_FOLLOW_POINTER) ? 1 : 0;
  refreshSessionRecords();
}

MRESULT EXPENTRY extrasDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      extrasDialogOpen = 1;
      showExtras(hwnd);
      break;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_EXTRAS_APPLY: applyExtras(hwnd); return 0;
        case ID_EXTRAS_OK: applyExtras(hwnd); return closeModelessDialog(hwnd, &extrasDialogOpen);
        case ID_EXTRAS_CANCEL:
        case DID_CANCEL:  // Esc
          return closeModelessDialog(hwnd, &extrasDialogOpen);
      }
      return 0;
    case WM_CLOSE: return closeModelessDialog(hwnd, &extrasDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
