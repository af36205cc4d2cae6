// The title bar setup dialog: "Available" and "Shown" lists of the title pieces; apply writes
// the title layout from "Shown" and rebuilds the title at once.
#include "dialogs/title_bar_dialog.h"

#include <cstring>

#include "base/app_state.h"
#include "base/close_dialog.h"
#include "base/options.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/list_moves.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"
#include "switchlist/title_text.h"

// The item texts of the title pieces and the slot values they stand for.
static const struct {
  PCSZ text;
  UCHAR item;
} titlePieces[] = {
    {"Time", TitleTime},
    {"Date", TitleDate},
    {"Sessions count", TitleSessionsCount},
    {"All Sessions count", TitleAllSessionsCount},
};

static UCHAR titleItemOf(PCSZ text) {
  for (const auto& piece : titlePieces) {
    if (strcmp(piece.text, text) == 0) return piece.item;
  }
  return TitleNone;
}

void applyTitleLayout(HWND dialog) {
  HWND shown = WinWindowFromID(dialog, ID_TITLE_SHOWN);
  memset(options.titleLayout, TitleNone, sizeof(options.titleLayout));
  SHORT count = listItemCount(shown);
  for (SHORT slot = 0; slot < count && slot < TITLE_SLOTS; slot++) {
    CHAR text[LIST_ITEM_TEXT_MAX + 1];
    readListItem(shown, slot, text, sizeof(text));
    options.titleLayout[slot] = titleItemOf(text);
  }
  setStatusTitle(currentSnapshot.count, invisibleCount);
  updateTitlePieces();
}

static void onInitDialog(HWND hwnd) {
  HWND available = WinWindowFromID(hwnd, ID_TITLE_AVAILABLE);
  WinSendMsg(available, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("Time"));
  WinSendMsg(available, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("Date"));
  titleDialogOpen = 1;
}

MRESULT EXPENTRY titleBarDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND available = WinWindowFromID(hwnd, ID_TITLE_AVAILABLE);
  HWND shown = WinWindowFromID(hwnd, ID_TITLE_SHOWN);
  switch (msg) {
    case WM_INITDLG: onInitDialog(hwnd); return 0;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_TITLE_ADD: moveSelectedItems(available, shown); break;
        case ID_TITLE_REMOVE: moveSelectedItems(shown, available); break;
        case ID_TITLE_EXCHANGE:
          moveSelectedItems(shown, available);
          moveSelectedItems(available, shown);
          break;
        case ID_TITLE_ADD_ALL: moveAllItems(available, shown); break;
        case ID_TITLE_LEFT: moveItemUp(shown, firstSelectedItem(shown)); break;
        case ID_TITLE_RIGHT: moveItemDown(shown, firstSelectedItem(shown)); break;
        case ID_TITLE_APPLY: applyTitleLayout(hwnd); break;
        case ID_TITLE_OK: applyTitleLayout(hwnd); return closeModelessDialog(hwnd, &titleDialogOpen);
        case ID_TITLE_CANCEL: return closeModelessDialog(hwnd, &titleDialogOpen);
      }
      return 0;
    case WM_CLOSE: return closeModelessDialog(hwnd, &titleDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
