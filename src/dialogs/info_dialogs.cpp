// The Statistics and About dialogs. Both close only through their button or a WM_CLOSE: every
// other command, the Esc key's cancel among them, is ignored.
#include "dialogs/info_dialogs.h"

#include <cstdio>

#include "base/app_state.h"
#include "base/close_dialog.h"
#include "dialogs/dialog_ids.h"
#include "dos/display_name.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"

ULONG formatStatistics(PSZ buffer, ULONG size, ULONG sessions, LONG invisible) {
  int length = snprintf(
      buffer, size, "Statistics on sessions.\n   sessions opened: %d\n   invisible: %d\n<stats are under development>",
      (int)sessions, (int)invisible);
  if (length < 0) return 0;
  return (ULONG)length < size ? (ULONG)length : size - 1;
}

void fillStatistics(HWND dialog) {
  CHAR text[STATISTICS_BUFFER_SIZE];
  WinSendDlgItemMsg(dialog, ID_STATS_TEXT, MLM_SETIMPORTEXPORT, MPFROMP(text), MPFROMLONG(sizeof(text)));
  ULONG length = formatStatistics(text, sizeof(text), currentSnapshot.count, invisibleCount);
  IPT insertionPoint = 0;
  WinSendDlgItemMsg(dialog, ID_STATS_TEXT, MLM_IMPORT, MPFROMP(&insertionPoint), MPFROMLONG(length));
}

MRESULT EXPENTRY statsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      statsDialogOpen = 1;
      fillStatistics(hwnd);
      return 0;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_STATS_CLOSE) return closeModelessDialog(hwnd, &statsDialogOpen);
      return 0;
    case WM_CLOSE: return closeModelessDialog(hwnd, &statsDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      aboutDialogOpen = 1;
      // The template names X11; the line names the display the program really runs on.
      if (pmx::displayKind() == pmx::DisplayKind::Wayland) {
        WinSetDlgItemText(hwnd, ID_ABOUT_SYSTEM_LINE, ABOUT_SYSTEM_LINE_WAYLAND);
      }
      return 0;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_ABOUT_OK) return closeModelessDialog(hwnd, &aboutDialogOpen);
      return 0;
    case WM_CLOSE: return closeModelessDialog(hwnd, &aboutDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
